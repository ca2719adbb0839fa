// Every level the configuration can send the player to ships, stands, is closed at both ends and frames its
// finish; a hero who falls out of a level dies and the level goes on as after any death.
#include "hero/HeroFixture.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "core/ConfigLoader.h"
#include "level/LevelBorders.h"
#include "platform/log/Log.h"
#include "platform/physics/Collider2D.h"
#include "platform/scene/Transform.h"
#include "support/TestPaths.h"

using namespace platform;

namespace {
// Half the view at the resting zoom on a 16:9 screen (metres): the camera can centre on a point this far
// inside a border.
constexpr float HALF_VIEW_HEIGHT = 5.4f;
constexpr float HALF_VIEW_WIDTH = HALF_VIEW_HEIGHT * 16.f / 9.f;

bool InsideShrunk(const Rect& box, Vec2 p) {
    return p.x >= box.x + HALF_VIEW_WIDTH && p.x <= box.x + box.width - HALF_VIEW_WIDTH &&
           p.y >= box.y + HALF_VIEW_HEIGHT && p.y <= box.y + box.height - HALF_VIEW_HEIGHT;
}
} // namespace

class ShippedLevelsScenarioTest : public HeroFixture {
protected:
    // Every path the configuration names, then every other level file that ships.
    std::vector<std::string> LevelPaths() {
        std::vector<std::string> paths;
        ConfigLoader* config = CreateObject("config")->AddComponent<ConfigLoader>();
        EXPECT_TRUE(config->LoadFromFolder(SourceContentDir()));
        for (const WorldLevelConfig& world : config->config.worlds)
            for (const LevelConfig& level : world.levels)
                paths.push_back(level.levelPath);
        for (const BossConfig& boss : config->config.bossLevels)
            paths.push_back(boss.levelPath);
        configured = paths.size();
        for (const auto& entry :
             std::filesystem::directory_iterator(emberfalltest::SourceDir() / "content" / "levels")) {
            const std::string stem = entry.path().stem().string();
            const std::string path = stem.substr(std::string("level-").size());
            if (std::find(paths.begin(), paths.end(), path) == paths.end())
                paths.push_back(path);
        }
        return paths;
    }
    size_t configured = 0;
};

TEST_F(ShippedLevelsScenarioTest, EveryLevelStandsClosedWithItsFinishInViewInsideItsBorders) {
    const std::vector<std::string> paths = LevelPaths();
    ASSERT_GT(paths.size(), 20u);
    for (const std::string& path : paths) {
        SCOPED_TRACE("level-" + path);
        const GameObject* source = Templates::Get("level-" + path);
        ASSERT_NE(source, nullptr) << "no level file";
        GameObject* level = Instantiate(*source);
        Step(2);
        LevelBorders* borders = level->GetComponentInChildren<LevelBorders>();
        ASSERT_NE(borders, nullptr);
        const std::vector<Rect> boxes = borders->Boxes();
        ASSERT_FALSE(boxes.empty());
        for (const Rect& box : boxes) {
            EXPECT_GE(box.width, 2 * HALF_VIEW_WIDTH);
            EXPECT_GE(box.height, 2 * HALF_VIEW_HEIGHT);
        }
        auto framed = [&](Vec2 p) {
            for (const Rect& box : boxes)
                if (InsideShrunk(box, p))
                    return true;
            return false;
        };
        if (GameObject* finish = level->Find("finish")) {
            EXPECT_TRUE(framed(finish->transform().position().xy())) << "the finish";
            GameObject* flag = finish->Find("flag");
            ASSERT_NE(flag, nullptr);
            EXPECT_TRUE(framed(flag->transform().position().xy())) << "the flag";
        } else {
            EXPECT_GE(size_t(&path - paths.data()), configured) << "a level of the worlds has its finish";
        }

        // Closed at both ends: from the start, solid ground lies under the hero and a wall on either side,
        // all within the base border.
        const Vec2 start = level->Find("start-point")->transform().position().xy() + Vec2(0, 0.5f);
        const Rect& base = boxes.front();
        ContactFilter2D solids;
        solids.useTriggers = false;
        for (Vec2 dir : {Vec2(-1, 0), Vec2(1, 0), Vec2(0, -1)}) {
            const RaycastHit2D hit = Physics2D::Raycast(start, dir, solids, 500);
            ASSERT_TRUE(hit) << "nothing solid towards (" << dir.x << ", " << dir.y << ")";
            EXPECT_TRUE(base.Contains(hit.point)) << "the wall lies outside the border";
        }
        Destroy(level);
        Step();
    }
}

TEST_F(ShippedLevelsScenarioTest, AHeroWhoFallsOutOfTheLevelDiesEvenWhileImmune) {
    LoadTraining();
    Frames(5);
    LevelBorders* borders = level->GetComponentInChildren<LevelBorders>();
    ASSERT_NE(borders, nullptr);
    const float limit = borders->FallLimit().value();
    MainModel::totalHeart = 3;
    int restarts = 0;
    Listen(GameController::quitEvent,
           [&](QuitGameReason reason, bool) { restarts += reason == QuitGameReason::Restart; });
    STGameController::UpdatePlayerImmunity(true, false);

    // A screen below the lowest border is still the level; below that the hero is gone.
    Place(Vec2(0, limit + 0.5f));
    body->SetGravityScale(0);
    Frames(3);
    EXPECT_GT(STGameModel::m_hp, 0);
    LogCapture log;
    Place(Vec2(0, limit - 0.5f));
    Frames(3);
    EXPECT_EQ(STGameModel::m_hp, 0);
    EXPECT_TRUE(log.Contains(LogLevel::Info, "fell out of the level"));
    // The death runs its course: with no save point the level starts again.
    EXPECT_TRUE(FramesUntil([&] { return restarts > 0; }, 600));
}

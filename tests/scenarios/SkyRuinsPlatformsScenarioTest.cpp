// The Sky Ruins level of scales, island chains, spreading blocks and one-way ground, played by its own hero:
// the hero rides an island without sliding off it, his weight tips the scale, the spreading block carries
// him while it folds, and he stands on the one-way ledge.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/ConfigLoader.h"
#include "core/MainModel.h"
#include "level_objects/ObjectIslandScale.h"
#include "level_objects/ObjectPlatformScaleUpDown.h"
#include "platform/physics/EdgeCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "support/GameSceneFixture.h"

using namespace platform;

class SkyRuinsPlatformsScenarioTest : public GameSceneFixture {
protected:
    void SetUp() override {}
    void Open() {
        ASSERT_NO_FATAL_FAILURE(StartGame());
        // The level's place in the third world's list, as the configuration gives it.
        int index = -1;
        const auto& levels = config->config.worlds.at(2).levels;
        for (size_t i = 0; i < levels.size(); ++i)
            if (levels[i].levelPath == "3-9")
                index = int(i);
        ASSERT_GE(index, 0) << "3-9 is in the third world";
        MainModel::InitGameInfo(index, 2, PlayMode::Normal);
        OpenGameScene();
        ASSERT_TRUE(RunUntil([&] { return Level() && Level()->Find("hero"); }, 300));
        ASSERT_EQ(Level()->name(), "level-3-9");
        MainModel::totalHeart = 5;
        m_hero = Level()->Find("hero");
    }
    GameObject* Hero() const { return m_hero.Get(); }
    void StandOn(GameObject* g, float dy) {
        const Vec3 p = g->transform().position();
        auto* body = Hero()->GetComponent<Rigidbody2D>();
        body->SetPosition({p.x, p.y + dy});
        body->SetVelocity({0, 0});
    }
    Ref<GameObject> m_hero;
};

TEST_F(SkyRuinsPlatformsScenarioTest, TheHeroRidesTheIslandsTipsTheScaleRidesTheBlockAndStandsOnTheLedge) {
    ASSERT_NO_FATAL_FAILURE(Open());

    // An island: the hero keeps his place on it while it travels.
    GameObject* island = Level()->Find("islands/islands/island-0");
    ASSERT_NE(island, nullptr);
    StandOn(island, 0.55f);
    Step(20, 1.f / 60);
    const float offset = Hero()->transform().position().x - island->transform().position().x;
    const float islandFrom = island->transform().position().x;
    Step(60, 1.f / 60);
    EXPECT_GT(island->transform().position().x - islandFrom, 1.f) << "the island travels";
    EXPECT_NEAR(Hero()->transform().position().x - island->transform().position().x, offset, 0.1f)
        << "the hero rides it without sliding";

    // The scale: with the hero on the right floor, the right side is the heavier one.
    GameObject* scale = Level()->Find("scale");
    GameObject* right = scale->Find("right-floor");
    StandOn(right, 0.6f);
    Step(40, 1.f / 60);
    EXPECT_LT(scale->GetComponent<ObjectIslandScale>()->weightRate(), 0);
    const float rightY = right->transform().position().y;
    Step(30, 1.f / 60);
    EXPECT_LT(right->transform().position().y, rightY - 0.1f) << "it sinks under him";

    // The spreading block carries him along its leg while it folds or spreads under him.
    GameObject* spreader = Level()->Find("spreader");
    auto* box = spreader->GetComponent<BoxCollider2D>();
    ASSERT_TRUE(RunUntil([&] { return box->size().x > 2.9f; }, 60 * 8));
    ASSERT_TRUE(RunUntil([&] { return box->size().x < 2.9f; }, 60 * 8)) << "it starts to fold and move";
    StandOn(spreader, 0.55f);
    Step(5, 1.f / 60);
    const float rideOffset = Hero()->transform().position().x - spreader->transform().position().x;
    const float blockFrom = spreader->transform().position().x;
    Step(20, 1.f / 60);
    EXPECT_GT(std::fabs(spreader->transform().position().x - blockFrom), 1.f) << "the block travels";
    EXPECT_NEAR(Hero()->transform().position().x - spreader->transform().position().x, rideOffset, 0.1f)
        << "the hero rides it";

    // The ledge has its one-way edges and holds the hero up.
    GameObject* ledge = Level()->Find("ledge");
    ASSERT_NE(ledge->GetComponent<EdgeCollider2D>(), nullptr);
    StandOn(ledge, 0.9f);
    Step(60, 1.f / 60);
    EXPECT_GT(Hero()->transform().position().y, ledge->transform().position().y) << "standing on the ledge";
}

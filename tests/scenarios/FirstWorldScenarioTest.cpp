// The first world played by its own hero in the game scene, with the controls a player holds: the hero
// runs right and jumps whatever stops it. On the first level the floor button opens the door, the
// checkpoint saves, a death revives the hero there at the price of a heart, and the finish house wins and
// credits the level's coins and stars; then the next level stands.
#include <gtest/gtest.h>

#include <cmath>

#include "GameRegistration.h"
#include "core/ConfigLoader.h"
#include "core/CoreHooks.h"
#include "core/MainModel.h"
#include "hero/STGameController.h"
#include "hero/STGameModel.h"
#include "hero/STPlayerStats.h"
#include "level/DamageDealerInfo.h"
#include "level/GameController.h"
#include "level/InputController.h"
#include "level/LevelManager.h"
#include "level_objects/ObjectDoor.h"
#include "level_objects/ObjectHome.h"
#include "level_objects/ObjectSavePoint.h"
#include "platform/app/EngineRegistration.h"
#include "platform/asset/Assets.h"
#include "platform/asset/TemplateAssets.h"
#include "platform/device/Device.h"
#include "platform/input/Input.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/storage/SqliteKvStore.h"
#include "platform/storage/Storage.h"
#include "platform/util/ContentPaths.h"
#include "support/GameSceneFixture.h"

using namespace platform;

class FirstWorldScenarioTest : public GameSceneFixture {
protected:
    void SetUp() override { Open(0); }
    // The game scene opening the first world's level `index`.
    void Open(int index) { OpenLevel(index, 0); }
    // Holds right. On the ground the hero jumps when something stops it or the ground ends ahead; in the
    // air it jumps once more at the top when it took off at an edge or is still stopped.
    bool RunRightUntil(const std::function<bool()>& done, int maxFrames) {
        bool fromEdge = false, airJumped = false;
        return RunUntil(
            [&] {
                if (done())
                    return true;
                GameObject* hero = Level() ? Level()->Find("hero") : nullptr;
                if (!hero)
                    return false;
                auto* body = hero->GetComponent<Rigidbody2D>();
                auto* stats = hero->GetComponent<STPlayerStats>();
                InputController::rightAction.Raise();
                const bool stopped = std::abs(body->velocity().x) < 0.5f;
                if (stats->isGround() && body->velocity().y <= 0.01f) {
                    ContactFilter2D solids;
                    solids.useTriggers = false;
                    const Vec2 ahead = body->position() + Vec2(1.2f, 0.3f);
                    const bool edge = !Physics2D::Raycast(ahead, Vec2(0, -1), solids, 1.5f);
                    airJumped = false;
                    fromEdge = edge;
                    if (stopped || edge)
                        InputController::jumpAction.Raise();
                } else if (!airJumped && body->velocity().y <= 0 && (fromEdge || stopped)) {
                    InputController::jumpAction.Raise();
                    airJumped = true;
                }
                return false;
            },
            maxFrames);
    }
};

TEST_F(FirstWorldScenarioTest, TheFirstLevelOpensItsDoorSavesRevivesAtTheCheckpointAndWinsAtTheHouse) {
    ASSERT_TRUE(RunUntil([&] { return Level() && Level()->Find("hero"); }, 300));
    GameObject* level = Level();
    EXPECT_EQ(level->name(), "level-1-0");
    MainModel::totalHeart = 3;
    const int coinsBefore = MainModel::totalCoin;
    auto* checkpoint = level->Find("checkpoint-1")->GetComponent<ObjectSavePoint>();
    auto* door = level->Find("gate")->GetComponent<ObjectDoor>();
    auto* home = level->Find("finish")->GetComponent<ObjectHome>();
    ASSERT_TRUE(checkpoint && door && home);

    ASSERT_TRUE(RunRightUntil([&] { return checkpoint->active(); }, 60 * 20))
        << "the hero reaches the checkpoint; it stands at " << level->Find("hero")->transform().position().x;
    ASSERT_TRUE(MainModel::gameInfo->savePoint.has_value());
    EXPECT_GT(MainModel::gameInfo->levelCoin, 0) << "the coins on the way count";

    // A fatal hit: the hero dies, a heart is spent and it stands again at the checkpoint.
    GameObject* hero = level->Find("hero");
    auto hit = std::make_shared<DamageDealerInfo>();
    hit->damage = 100000;
    hit->attacker = &level->transform();
    STGameController::UpdatePlayerImmunity(false, false);
    STGameController::HitPlayer(hit);
    EXPECT_EQ(STGameModel::m_hp, 0);
    ASSERT_TRUE(RunUntil([&] { return STGameModel::m_hp > 0; }, 60 * 10)) << "the hero revives";
    EXPECT_EQ(MainModel::totalHeart, 2);
    const Vec3 at = hero->transform().position();
    EXPECT_NEAR(at.x, checkpoint->transform().position().x, 1.5f) << "at the checkpoint";

    ASSERT_TRUE(RunRightUntil([&] { return home->finished(); }, 60 * 30)) << "the hero reaches the house";
    EXPECT_TRUE(door->isOpen()) << "the floor button opened the way";
    ASSERT_TRUE(RunUntil([&] { return GameController::lastResult == "won"; }, 60 * 10));
    EXPECT_GT(MainModel::totalCoin, coinsBefore) << "the level's coins reach the profile";
    ASSERT_TRUE(RunUntil([&] { return Level() && Level()->name() == "level-1-1"; }, 60 * 10))
        << "the next level follows";
}

// Every level of the first world can be finished from its start by running right and jumping over what
// stands in the way: doors open, keys reach their locks, bridges appear, nothing shuts the road.
TEST_F(FirstWorldScenarioTest, EveryLevelOfTheFirstWorldCanBeRunToItsFinishHouse) {
    for (int index = 0; index < 9; ++index) {
        SCOPED_TRACE("level 1-" + std::to_string(index));
        if (index > 0) {
            TearDown();
            Open(index);
        }
        MainModel::totalHeart = 5;
        ASSERT_TRUE(RunUntil([&] { return Level() && Level()->Find("hero"); }, 300));
        EXPECT_EQ(Level()->name(), "level-1-" + std::to_string(index));
        auto* home = Level()->Find("finish")->GetComponent<ObjectHome>();
        ASSERT_NE(home, nullptr);
        Ref<ObjectHome> house = home;
        const bool reached = RunRightUntil([&] { return house && house->finished(); }, 60 * 90);
        if (!reached) {
            GameObject* hero = Level() ? Level()->Find("hero") : nullptr;
            if (!hero)
                FAIL() << "the level started again";
            const Vec3 at = hero->transform().position();
            FAIL() << "stuck at x = " << at.x << ", y = " << at.y;
        }
        EXPECT_TRUE(RunUntil([&] { return GameController::lastResult == "won"; }, 60 * 10));
    }
}

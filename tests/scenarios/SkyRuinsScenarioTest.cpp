// The third world played by its own hero in the game scene: the hero rides the ferry slab and the lift
// without sliding or shaking on them, a cloud gives way under him and comes back, the lift stops at the
// node of its key, and the bridge of 3-1 waits at its start again after a revival at the checkpoint.
#include <gtest/gtest.h>

#include <cmath>

#include "core/MainModel.h"
#include "hero/STGameController.h"
#include "hero/STGameModel.h"
#include "level/DamageDealerInfo.h"
#include "level/GameController.h"
#include "level/InputController.h"
#include "level_objects/MovingPlatform.h"
#include "level_objects/ObjectPlatformCollapsible.h"
#include "level_objects/ObjectSavePoint.h"
#include "level_objects/STPlatformCatcher.h"
#include "platform/physics/Rigidbody2D.h"
#include "support/SkyRuinsFixture.h"

using namespace platform;

class SkyRuinsScenarioTest : public SkyRuinsFixture {};

// While the ferry slab runs between its nodes the hero stays where he stood on it: he neither slides along
// it nor bobs up and down, and he crosses the gap with it.
TEST_F(SkyRuinsScenarioTest, TheHeroRidesTheFerryWithoutSlidingOrShaking) {
    ASSERT_NO_FATAL_FAILURE(Open(0));
    GameObject* ferry = Level()->Find("ferry");
    auto* mover = ferry->GetComponent<MovingPlatform>();
    auto* catcher = ferry->GetComponent<STPlatformCatcher>();
    ASSERT_TRUE(mover && catcher);
    StandOn(ferry, 0.3f);
    ASSERT_TRUE(RunUntil([&] { return catcher->riders().Holds(*Hero()->GetComponent<Rigidbody2D>()); }, 60));
    EXPECT_EQ(Hero()->transform().parent(), &ferry->transform()) << "a rider travels as the slab's child";
    Step(10);
    const float startX = ferry->transform().position().x;
    const Vec2 offset = HeroPos() - Vec2(startX, ferry->transform().position().y);
    float worstSlide = 0, worstBob = 0;
    bool moved = false;
    for (int i = 0; i < 60 * 5; ++i) {
        Step(1, 1.f / 60);
        const Vec3 f = ferry->transform().position();
        const Vec2 rel = HeroPos() - Vec2(f.x, f.y);
        worstSlide = std::max(worstSlide, std::abs(rel.x - offset.x));
        worstBob = std::max(worstBob, std::abs(rel.y - offset.y));
        moved = moved || std::abs(f.x - startX) > 0.1f;
    }
    EXPECT_TRUE(moved) << "the ferry set off";
    EXPECT_GT(HeroPos().x, 15) << "the hero was carried over the gap";
    EXPECT_LT(worstSlide, 0.05f) << "no sliding along the slab";
    EXPECT_LT(worstBob, 0.03f) << "no bobbing on the slab";

    // Off the slab he is handed back to the level, where he stands in the world.
    InputController::jumpAction.Raise();
    ASSERT_TRUE(RunUntil([&] { return Hero()->transform().parent() != &ferry->transform(); }, 30));
    EXPECT_EQ(Hero()->transform().parent(), &Level()->transform());
}

// Stepping on the lift sends its key: the lift rises to the keyed node exactly, carrying the hero level with
// the high ledge, and stops there.
TEST_F(SkyRuinsScenarioTest, TheLiftRisesToTheNodeOfItsKeyWithTheHeroOnBoard) {
    ASSERT_NO_FATAL_FAILURE(Open(0));
    GameObject* lift = Level()->Find("lift");
    auto* mover = lift->GetComponent<MovingPlatformByKey>();
    ASSERT_NE(mover, nullptr);
    SetHeroAt({29.6f, -2.98f}); // on the island before the lift
    ASSERT_TRUE(WalkRightPast(31.5f));
    ASSERT_TRUE(RunUntil([&] { return !mover->Started() && mover->current() == 1; }, 60 * 5))
        << "the lift reaches its key's node; it stands at " << lift->transform().position().y << " next "
        << mover->next() << " current " << mover->current() << " hero " << HeroPos().x << "," << HeroPos().y;
    const Vec3 top = mover->worldNode()[1];
    EXPECT_FLOAT_EQ(lift->transform().position().y, top.y) << "it stops on the node, no overshoot";
    float lowest = 1e9f, highest = -1e9f;
    for (int i = 0; i < 30; ++i) {
        Step(1, 1.f / 60);
        lowest = std::min(lowest, HeroPos().y);
        highest = std::max(highest, HeroPos().y);
    }
    EXPECT_NEAR(lowest, top.y + 0.25f, 0.05f) << "the hero stands on the lift at the top";
    EXPECT_LT(highest - lowest, 0.02f) << "and stands still there";
    ASSERT_TRUE(WalkRightPast(35));
    EXPECT_GT(HeroPos().y, 0.9f) << "he walks off onto the high ledge";
}

// A cloud shakes under the hero, vanishes a second after the first touch so that he falls through, and
// is back and solid once its time away is over.
TEST_F(SkyRuinsScenarioTest, ACloudGivesWayUnderTheHeroAndComesBack) {
    ASSERT_NO_FATAL_FAILURE(Open(0));
    GameObject* cloud = Level()->Find("cloud-1");
    auto* collapsible = cloud->GetComponent<ObjectPlatformCollapsible>();
    ASSERT_NE(collapsible, nullptr);
    ASSERT_TRUE(collapsible->solid());
    StandOn(cloud);
    ASSERT_TRUE(
        RunUntil([&] { return collapsible->state() == ObjectPlatformCollapsible::State::Awake; }, 30));
    EXPECT_NE(Hero()->transform().parent(), &cloud->transform()) << "a cloud carries nobody";
    ASSERT_TRUE(RunUntil([&] { return !collapsible->solid(); }, 75)) << "gone after its shaking time";
    const float y = HeroPos().y;
    Step(30);
    EXPECT_LT(HeroPos().y, y - 0.5f) << "the hero falls through";
    ASSERT_TRUE(RunUntil([&] { return collapsible->solid(); }, 60 * 3)) << "back after its time away";
    EXPECT_EQ(collapsible->state(), ObjectPlatformCollapsible::State::Idle) << "and waits for the next rider";
}

// The bridge of 3-1 carries the hero over when he steps on it. After a revival at the checkpoint that lists
// it, it stands at its start again, waits for the plate, and the plate fires anew.
TEST_F(SkyRuinsScenarioTest, TheBridgeGoesBackToItsStartOnRevivalAndRunsAgain) {
    ASSERT_NO_FATAL_FAILURE(Open(1));
    GameObject* bridge = Level()->Find("bridge");
    auto* mover = bridge->GetComponent<MovingPlatform>();
    auto* ground = bridge->GetComponent<ObjectMoveableGround>();
    auto* checkpoint = Level()->Find("checkpoint-1")->GetComponent<ObjectSavePoint>();
    ASSERT_TRUE(mover && ground && checkpoint);
    const Vec3 start = mover->worldNode()[0];
    const Vec3 end = mover->worldNode()[1];
    StandOn(bridge);
    ASSERT_TRUE(RunUntil([&] { return !mover->Started() && mover->current() == 1; }, 60 * 10))
        << "the plate sends the bridge over";
    EXPECT_FLOAT_EQ(bridge->transform().position().x, end.x);
    EXPECT_NEAR(HeroPos().x, end.x, 0.3f) << "with the hero on it";

    ASSERT_TRUE(RunUntil(
        [&] {
            InputController::rightAction.Raise();
            return checkpoint->active();
        },
        60 * 5))
        << "the hero stands at " << HeroPos().x << ", " << HeroPos().y;
    ASSERT_TRUE(ground->canReset) << "the checkpoint lists the bridge";
    auto hit = std::make_shared<DamageDealerInfo>();
    hit->damage = 100000;
    hit->attacker = &Level()->transform();
    STGameController::UpdatePlayerImmunity(false, false);
    STGameController::HitPlayer(hit);
    ASSERT_TRUE(RunUntil([&] { return STGameModel::m_hp > 0; }, 60 * 10)) << "the hero revives";
    Step(5);
    EXPECT_NEAR(bridge->transform().position().x, start.x, 1e-3f) << "the bridge is back at its start";
    EXPECT_FALSE(ground->state());
    EXPECT_FALSE(mover->Started()) << "and waits for the plate";
    EXPECT_TRUE(Level()->Find("bridge-plate")->activeSelf()) << "the plate is armed again";

    StandOn(bridge);
    ASSERT_TRUE(RunUntil([&] { return mover->Started(); }, 60)) << "the plate fires anew";
}

// The glass slab of 3-2 holds the hero while he stands on it and breaks as he jumps off; it is whole again
// once its time away is over.
TEST_F(SkyRuinsScenarioTest, TheGlassSlabBreaksBehindTheHeroAndComesBack) {
    ASSERT_NO_FATAL_FAILURE(Open(2));
    GameObject* slab = Level()->Find("glass-1");
    auto* glass = slab->GetComponent<ObjectPlatformJumpDeactive>();
    ASSERT_NE(glass, nullptr);
    StandOn(slab);
    ASSERT_TRUE(RunUntil([&] { return glass->riders().size() == 1; }, 30));
    Step(60);
    EXPECT_TRUE(glass->solid()) << "it holds while he stands";
    EXPECT_NEAR(HeroPos().y, slab->transform().position().y + 0.25f, 0.05f);
    InputController::jumpAction.Raise();
    ASSERT_TRUE(RunUntil([&] { return !glass->solid(); }, 30)) << "broken as he leaves";
    SetHeroAt({13, 1.02f}); // back on the ledge rather than down the gap
    ASSERT_TRUE(RunUntil([&] { return glass->solid(); }, int(60 * (glass->m_duration + 1)))) << "whole again";
}

// The riser of 3-2 answers its key both ways: the plate on board takes the hero up to the ledge, and the
// plate on the ledge sends the riser back down once he has walked off.
TEST_F(SkyRuinsScenarioTest, TheRiserTakesTheHeroUpAndGoesBackDownWhenHeLeaves) {
    ASSERT_NO_FATAL_FAILURE(Open(2));
    GameObject* riser = Level()->Find("riser");
    auto* mover = riser->GetComponent<MovingPlatform>();
    auto* path = riser->GetComponent<ObjectElevatorPath>();
    ASSERT_TRUE(mover && path);
    const Vec3 bottom = mover->worldNode()[0];
    const Vec3 top = mover->worldNode()[1];
    StandOn(riser);
    ASSERT_TRUE(RunUntil([&] { return !mover->Started() && mover->current() == 1; }, 60 * 5)) << "up";
    EXPECT_TRUE(path->state());
    EXPECT_FLOAT_EQ(riser->transform().position().y, top.y);
    EXPECT_NEAR(HeroPos().y, top.y + 0.25f, 0.05f) << "with the hero on board";
    ASSERT_TRUE(WalkRightPast(13.5f));
    ASSERT_TRUE(RunUntil([&] { return !mover->Started() && mover->current() == 0; }, 60 * 5)) << "back down";
    EXPECT_FALSE(path->state());
    EXPECT_FLOAT_EQ(riser->transform().position().y, bottom.y);
    EXPECT_GT(HeroPos().y, 0.9f) << "the hero stays on the ledge";
}

// The tweened movers of the third world played by its own hero: he rides the raft of 3-2 without sliding or
// bobbing, the arrow elevator takes him up and shows its way, the cage lift of 3-3 reaches its last node and
// after a revival at the checkpoint waits at its start for the plate again, the drifting rock carries its
// spike monster, and a storm cloud gives way and comes back.
#include <gtest/gtest.h>

#include <cmath>

#include "core/MainModel.h"
#include "hero/STGameController.h"
#include "hero/STGameModel.h"
#include "level/DamageDealerInfo.h"
#include "level/InputController.h"
#include "level_objects/MovingPlatform.h"
#include "level_objects/ObjectPlatformCollapsible.h"
#include "level_objects/ObjectSavePoint.h"
#include "level_objects/STMovingPlatform.h"
#include "level_objects/STPlatformCatcher.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/LineRenderer.h"
#include "support/SkyRuinsFixture.h"

using namespace platform;

class SkyRuinsMoversScenarioTest : public SkyRuinsFixture {
protected:
    static Vec2 At(const GameObject* g) {
        const Vec3 p = g->transform().position();
        return {p.x, p.y};
    }
    bool Rides(GameObject* platform) const {
        return platform->GetComponent<STPlatformCatcher>()->riders().Holds(
            *Hero()->GetComponent<Rigidbody2D>());
    }
    // Runs `frames` steps and returns how far the hero strayed from where he stood on `platform` (along it
    // and up and down), and whether the platform moved at all.
    struct Ride {
        float slide = 0, bob = 0;
        bool moved = false;
    };
    Ride RideFor(GameObject* platform, int frames) {
        Ride r;
        const Vec2 start = At(platform);
        const Vec2 offset = HeroPos() - start;
        for (int i = 0; i < frames; ++i) {
            Step(1, 1.f / 60);
            const Vec2 rel = HeroPos() - At(platform);
            r.slide = std::max(r.slide, std::abs(rel.x - offset.x));
            r.bob = std::max(r.bob, std::abs(rel.y - offset.y));
            r.moved =
                r.moved || std::abs(At(platform).x - start.x) + std::abs(At(platform).y - start.y) > 0.5f;
        }
        return r;
    }
};

// The raft swings between its nodes with the hero aboard; he stays where he stood on it, and its path is
// drawn beside it.
TEST_F(SkyRuinsMoversScenarioTest, TheHeroRidesTheRaftWithoutSlidingOrBobbing) {
    ASSERT_NO_FATAL_FAILURE(Open(2));
    GameObject* raft = Level()->Find("sky-ferry");
    ASSERT_NE(raft, nullptr);
    auto* mover = raft->GetComponent<STMovingPlatform>();
    ASSERT_TRUE(mover && mover->Started());
    auto* line = Level()->Find("path-line");
    ASSERT_NE(line, nullptr) << "the raft's path is drawn in the level";
    EXPECT_EQ(line->GetComponent<LineRenderer>()->positionCount(), 2);

    StandOn(raft, -0.4f);
    ASSERT_TRUE(RunUntil([&] { return Rides(raft); }, 60));
    EXPECT_EQ(Hero()->transform().parent(), &raft->transform());
    Step(10);
    const Ride r = RideFor(raft, 60 * 6);
    EXPECT_TRUE(r.moved);
    EXPECT_LT(r.slide, 0.05f) << "no sliding along the raft";
    EXPECT_LT(r.bob, 0.03f) << "no bobbing on the raft";
    InputController::jumpAction.Raise();
    ASSERT_TRUE(RunUntil([&] { return Hero()->transform().parent() != &raft->transform(); }, 30));
    EXPECT_EQ(Hero()->transform().parent(), &Level()->transform()) << "handed back to the level";
}

// Standing on the arrow elevator sends it up to its top node with the arrow pointing up; once the hero has
// walked off onto the high ground it drifts back down, slowly, with the arrow pointing down, and points up
// again when it is back.
TEST_F(SkyRuinsMoversScenarioTest, TheArrowElevatorTakesTheHeroUpAndDriftsBackWhenHeLeaves) {
    ASSERT_NO_FATAL_FAILURE(Open(2));
    GameObject* lift = Level()->Find("arrow-elevator");
    ASSERT_NE(lift, nullptr);
    auto* arrow = lift->GetComponent<ObjectElevatorArrow>();
    auto* mover = lift->GetComponent<STMovingPlatform>();
    ASSERT_TRUE(arrow && mover);
    const Vec2 bottom = mover->worldNodes()[0];
    const Vec2 top = mover->worldNodes()[1];
    EXPECT_NEAR(arrow->arrowAngle(), 90, 0.01f);

    StandOn(lift);
    ASSERT_TRUE(RunUntil([&] { return arrow->state(); }, 30)) << "the plate on board fires";
    Step(5);
    const Ride r = RideFor(lift, 60);
    EXPECT_TRUE(r.moved);
    EXPECT_LT(r.slide, 0.05f) << "no sliding on the elevator";
    EXPECT_LT(r.bob, 0.03f) << "no bobbing on the elevator";
    ASSERT_TRUE(RunUntil([&] { return std::abs(At(lift).y - top.y) < 1e-4f; }, 60 * 6)) << "up";
    EXPECT_FLOAT_EQ(At(lift).y, top.y) << "exactly on its node";
    Step(5);
    EXPECT_NEAR(HeroPos().y, top.y + 0.25f, 0.05f) << "with the hero on board";
    ASSERT_TRUE(WalkRightPast(73));
    ASSERT_TRUE(RunUntil([&] { return !arrow->state(); }, 60)) << "empty: the plate lets go";
    Step(2);
    EXPECT_NEAR(std::fmod(arrow->arrowAngle() + 360, 360), 270, 0.01f) << "the arrow points down";
    EXPECT_GT(HeroPos().y, top.y) << "the hero stays on the high ground";
    ASSERT_TRUE(RunUntil([&] { return std::abs(At(lift).y - bottom.y) < 1e-4f; }, 60 * 15)) << "back down";
    Step(2);
    EXPECT_NEAR(arrow->arrowAngle(), 90, 0.01f) << "and points up again";
}

// The plate beside the cage lift sends it along its path to the last node with the hero aboard. After a
// revival at the checkpoint it is back at its start, waiting, and the plate fires again.
TEST_F(SkyRuinsMoversScenarioTest, TheCageLiftReachesItsLastNodeAndWaitsAtItsStartAfterARevival) {
    ASSERT_NO_FATAL_FAILURE(Open(3));
    GameObject* lift = Level()->Find("sky-lift");
    auto* mover = lift->GetComponent<STMovingPlatform>();
    auto* path = lift->GetComponent<STObjectElevatorPath>();
    auto* checkpoint = Level()->Find("checkpoint-1")->GetComponent<ObjectSavePoint>();
    ASSERT_TRUE(mover && path && checkpoint);
    const Vec2 start = mover->worldNodes().front();
    const Vec2 end = mover->worldNodes().back();

    SetHeroAt({62, 1.02f});
    ASSERT_TRUE(RunUntil(
        [&] {
            InputController::rightAction.Raise();
            return checkpoint->active();
        },
        60 * 3));
    ASSERT_TRUE(RunUntil(
        [&] {
            InputController::rightAction.Raise();
            return Rides(lift);
        },
        60 * 4))
        << "the hero walks onto the lift; he is at " << HeroPos().x << ", " << HeroPos().y;
    ASSERT_TRUE(RunUntil([&] { return path->state(); }, 30)) << "the plate fires";
    Step(10); // his walk dies down while the lift waits at its start
    const Ride r = RideFor(lift, 60);
    EXPECT_LT(r.slide, 0.05f);
    EXPECT_LT(r.bob, 0.03f);
    ASSERT_TRUE(RunUntil([&] { return std::abs(At(lift).x - end.x) + std::abs(At(lift).y - end.y) < 1e-4f; },
                         60 * 8));
    Step(30);
    EXPECT_FLOAT_EQ(At(lift).x, end.x) << "it stays on its last node";
    EXPECT_FLOAT_EQ(At(lift).y, end.y);
    EXPECT_NEAR(HeroPos().y, end.y + 0.25f, 0.05f) << "with the hero on board";

    auto hit = std::make_shared<DamageDealerInfo>();
    hit->damage = 100000;
    hit->attacker = &Level()->transform();
    STGameController::UpdatePlayerImmunity(false, false);
    STGameController::HitPlayer(hit);
    ASSERT_TRUE(RunUntil([&] { return STGameModel::m_hp > 0; }, 60 * 10)) << "the hero revives";
    ASSERT_TRUE(RunUntil([&] { return std::abs(At(lift).x - start.x) < 1e-3f; }, 60 * 4))
        << "the checkpoint puts the lift back at its start";
    EXPECT_FALSE(path->state());
    EXPECT_TRUE(Level()->Find("sky-lift-plate")->activeSelf()) << "the plate is armed again";
    Step(60);
    EXPECT_NEAR(At(lift).x, start.x, 1e-3f) << "it waits there";
    EXPECT_NEAR(At(lift).y, start.y, 1e-3f);

    StandOn(lift);
    ASSERT_TRUE(RunUntil([&] { return path->state(); }, 60)) << "the plate fires anew";
    ASSERT_TRUE(RunUntil([&] { return std::abs(At(lift).x - end.x) + std::abs(At(lift).y - end.y) < 1e-4f; },
                         60 * 10))
        << "and the lift runs its path again";
}

// The drifting rock over the high ground of 3-3 carries the spike monster standing on it, and a storm cloud
// further on gives way under the hero and comes back.
TEST_F(SkyRuinsMoversScenarioTest, TheDriftingRockCarriesItsMonsterAndAStormCloudComesBack) {
    ASSERT_NO_FATAL_FAILURE(Open(3));
    GameObject* rock = Level()->Find("drift-island");
    Ref<GameObject> spike = Level()->Find("island-spike");
    ASSERT_TRUE(rock && spike);
    ASSERT_TRUE(RunUntil([&] { return spike && spike->transform().parent() == &rock->transform(); }, 120))
        << "the monster rides the rock";
    // It patrols along the rock on its own, so only its height above the rock must hold, and it must stay
    // on the rock while the rock rises and then slides sideways.
    const float above = At(spike.Get()).y - At(rock).y;
    float worstBob = 0, worstOff = 0;
    const Vec2 from = At(rock);
    for (int i = 0; i < 60 * 6; ++i) {
        Step(1, 1.f / 60);
        worstBob = std::max(worstBob, std::abs(At(spike.Get()).y - At(rock).y - above));
        worstOff = std::max(worstOff, std::abs(At(spike.Get()).x - At(rock).x));
    }
    EXPECT_GT(At(rock).y - from.y, 2) << "the rock rose";
    EXPECT_GT(At(rock).x - from.x, 2) << "and slid sideways";
    EXPECT_LT(worstBob, 0.03f) << "the monster stands on it all the way";
    EXPECT_LT(worstOff, 1.2f) << "and never leaves it";

    GameObject* cloud = Level()->Find("storm-cloud-1");
    auto* storm = cloud->GetComponent<ObjectPlatformCollapsible>();
    ASSERT_NE(storm, nullptr);
    EXPECT_EQ(storm->TypeName(), "STObjectCloud");
    StandOn(cloud);
    ASSERT_TRUE(RunUntil([&] { return !storm->solid(); }, 90)) << "gone after its shaking time";
    const float y = HeroPos().y;
    Step(20);
    EXPECT_LT(HeroPos().y, y - 0.3f) << "the hero falls through";
    SetHeroAt({86, 5.02f}); // back on the ledge rather than down the gap
    ASSERT_TRUE(RunUntil([&] { return storm->solid(); }, 60 * 4)) << "back after its time away";
}

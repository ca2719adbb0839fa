// The hero on the training level with scripted controls on the fixed 60 Hz clock: jump heights and
// distances, the wall kick, the dash, hurt immunity, hit points down to death, and the revival at the save
// point. Expected values come from the hero's tuning and the world's gravity; the tolerances are what a
// 60 Hz integration can differ from the continuous motion.
#include "hero/HeroFixture.h"

#include <cmath>

using namespace platform;

class HeroTrainingScenarioTest : public HeroFixture {
protected:
    static constexpr float DT = 1.f / 60.f;

    float Gravity() const { return -Physics2D::gravity().y * body->gravityScale(); }
    float JumpSpeed() const { return controller->m_jumpSpeed; }
    float RunSpeed() const { return controller->m_moveSpeed; }

    struct Flight {
        float height = 0;   // highest feet height above the take-off
        float distance = 0; // horizontal distance to the landing
    };
    // Presses jump now (and again at the apex when `doubleJump`), holding right all along, until landing.
    Flight JumpRight(bool doubleJump) {
        held = MoveDirection::Right;
        const Vec2 start = Pos();
        InputController::jumpAction.Raise();
        float top = start.y;
        bool second = !doubleJump;
        for (int i = 0; i < 600; ++i) {
            Frame();
            top = std::max(top, Pos().y);
            if (!second && body->velocity().y <= 0) {
                InputController::jumpAction.Raise();
                second = true;
            }
            if (i > 3 && stats->isGround())
                break;
        }
        held = MoveDirection::None;
        return {top - start.y, Pos().x - start.x};
    }
};

TEST_F(HeroTrainingScenarioTest, ASingleAndADoubleJumpReachTheirHeightsAndDistances) {
    LoadTraining();
    held = MoveDirection::Right;
    Frames(10); // at full speed
    const float v = JumpSpeed();
    const float g = Gravity();
    const float h = v * v / (2 * g);
    const Flight single = JumpRight(false);
    EXPECT_NEAR(single.height, h, v * DT);
    EXPECT_NEAR(single.distance, RunSpeed() * 2 * v / g, 2 * RunSpeed() * DT);
    EXPECT_LT(single.height, 3.2f) << "the high block needs the double jump";

    Place(Vec2(-8, 0.02f));
    Settle();
    held = MoveDirection::Right;
    Frames(10);
    const Flight twice = JumpRight(true);
    EXPECT_NEAR(twice.height, 2 * h, 2 * v * DT);
    const float flight = 2 * v / g + std::sqrt(2 * (2 * h) / g);
    EXPECT_NEAR(twice.distance, RunSpeed() * flight, 3 * RunSpeed() * DT);
    EXPECT_GT(twice.height, 3.2f);
}

TEST_F(HeroTrainingScenarioTest, TheDoubleJumpClimbsFromTheLowBlockOntoTheHighOne) {
    LoadTraining();
    Place(Vec2(19, 0.02f));
    Settle();
    held = MoveDirection::Right;
    Frames(2);
    JumpRight(true);
    held = MoveDirection::None;
    Settle();
    EXPECT_GT(Pos().x, 22);
    EXPECT_NEAR(Pos().y, 3.2f, 0.05f);
}

TEST_F(HeroTrainingScenarioTest, AWallKickLeavesTheWallAtItsSpeedAndDecaysTwiceAsFastWithADirectionHeld) {
    struct Kick {
        float leaving;   // horizontal speed away from the wall at the first step
        float lostAtTop; // horizontal speed lost by the apex
    };
    auto kick = [this](MoveDirection hold) {
        LoadTraining();
        Place(Vec2(-11.5f, 6)); // beside the left boundary wall, in the air
        held = MoveDirection::Left;
        EXPECT_TRUE(FramesUntil([this] { return stats->isWall(); }, 30)) << "slides on the wall";
        Frames(10);
        EXPECT_LT(body->velocity().y, 0);
        EXPECT_GT(body->velocity().y, -2.5f) << "the slide is braked";
        EXPECT_GT(hero->transform().localScale().x, 0) << "faces away from the wall";
        held = hold;
        Frame(); // the controls report the new hold before the press
        EXPECT_TRUE(stats->isWall()) << "still on the wall";
        InputController::jumpAction.Raise();
        // The kick shows from the second fixed step after the press (the first still sees the wall), and
        // a 60 Hz frame holds one fixed step or none.
        int frames = 0;
        while (body->velocity().x == 0 && frames < 4) {
            Frame();
            ++frames;
        }
        EXPECT_LE(frames, 3);
        Kick k;
        k.leaving = body->velocity().x;
        EXPECT_NEAR(body->velocity().y, JumpSpeed() - Gravity() * DT * float(frames), 0.05f);
        float vx = k.leaving;
        while (body->velocity().y > 0) {
            vx = body->velocity().x;
            Frame();
        }
        k.lostAtTop = k.leaving - vx;
        Destroy(level);
        Step();
        return k;
    };
    const Kick held = kick(MoveDirection::Left);
    const Kick free = kick(MoveDirection::None);
    // 20 away minus the run of 10 into the wall, or 10 away with nothing held.
    EXPECT_NEAR(held.leaving, 10.f, 0.6f);
    EXPECT_NEAR(free.leaving, 10.f, 0.6f);
    EXPECT_GT(free.lostAtTop, 1.f);
    EXPECT_NEAR(held.lostAtTop, 2 * free.lostAtTop, 0.6f);
}

TEST_F(HeroTrainingScenarioTest, ChangingTheHeldDirectionEndsAWallKickOnThatFrame) {
    struct Case {
        const char* name;
        MoveDirection after; // the hold that replaces the one towards the wall
        float vx;            // the horizontal speed on the frame of the change
    };
    const Case cases[] = {{"turned round", MoveDirection::Right, 1}, {"let go", MoveDirection::None, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LoadTraining();
        Place(Vec2(-11.5f, 6));
        held = MoveDirection::Left;
        ASSERT_TRUE(FramesUntil([this] { return stats->isWall(); }, 30));
        Frames(10);
        InputController::jumpAction.Raise();
        ASSERT_TRUE(FramesUntil([this] { return body->velocity().x > 5; }, 5))
            << "the kick carries the hero off";
        Frames(2);
        held = c.after;
        Frame();
        EXPECT_NEAR(body->velocity().x, c.vx * RunSpeed(), 1e-3);
        Frame();
        EXPECT_NEAR(body->velocity().x, c.vx * RunSpeed(), 1e-3) << "and stays so";
        Destroy(level);
        Step();
    }
}

TEST_F(HeroTrainingScenarioTest, ADashCoversSpeedTimesDuration) {
    Storage::Current().SetInt(STPlayerController::KEY_FIRST_BOSS_KILLED, 1); // dashing allowed
    LoadTraining();
    Settle();
    const float x0 = Pos().x;
    InputController::dashAction.Raise();
    ASSERT_EQ(State(), STPlayerState::Dash);
    ASSERT_TRUE(FramesUntil([this] { return State() == STPlayerState::Other; }, 60));
    Frames(3);
    EXPECT_NEAR(Pos().x - x0, controller->m_dashSpeed * controller->m_dashTimeDuration,
                controller->m_dashSpeed * DT);
}

TEST_F(HeroTrainingScenarioTest, AHurtGivesImmunityUntilOneAndAHalfSecondsAfterTheHurtEnds) {
    LoadTraining();
    Settle();
    Hit(30, Pos() + Vec2(1, 0));
    ASSERT_EQ(STGameModel::hp(), 170);
    ASSERT_TRUE(FramesUntil([this] { return State() == STPlayerState::Other; }, 120));
    const double hurtEnded = Time::time();
    Hit(30, Pos() + Vec2(1, 0));
    EXPECT_EQ(STGameModel::hp(), 170) << "immune";
    EXPECT_TRUE(stats->isBlink());
    ASSERT_TRUE(FramesUntil([] { return !STGameModel::immunity; }, 200));
    EXPECT_NEAR(Time::time() - hurtEnded, 1.5, 2.0 / 60);
    EXPECT_FALSE(stats->isBlink());
    Hit(30, Pos() + Vec2(1, 0));
    EXPECT_EQ(STGameModel::hp(), 140);
}

TEST_F(HeroTrainingScenarioTest, HitPointsStopAtZeroAndTheHeroRevivesAtTheSavePointWithAllOfThem) {
    MainModel::totalHeart = 3;
    LoadTraining();
    Settle();
    GameController::SavePoint(Vec2(17, 1)); // a checkpoint passes its position raised by 1
    int revivalCameras = 0, resumed = 0;
    Listen(GameController::updateRevivalCameraEvent, [&](Vec3) { ++revivalCameras; });
    Listen(GameController::resumePlayerEvent, [&] { ++resumed; });

    for (int i = 0; i < 3; ++i) {
        Hit(90, Pos() + Vec2(1, 0));
        STGameController::UpdatePlayerImmunity(false, false);
        Frames(40);
    }
    EXPECT_EQ(STGameModel::hp(), 0) << "200 - 270 stops at 0";
    EXPECT_EQ(State(), STPlayerState::Lock);
    ASSERT_TRUE(FramesUntil([&] { return revivalCameras > 0; }, 180)) << "the death animation ends the life";
    EXPECT_EQ(MainModel::totalHeart, 2) << "a heart was spent";

    // The HUD's heart flight ends in these two calls.
    GameController::BuffHeart();
    Frame();
    EXPECT_FLOAT_EQ(view->m_spine->color.a, 0) << "hidden while placed";
    GameController::DoRevival();
    EXPECT_EQ(STGameModel::hp(), 200);
    EXPECT_EQ(State(), STPlayerState::Other);
    EXPECT_TRUE(STGameModel::immunity) << "a blink period without a hurt";
    ASSERT_TRUE(FramesUntil([&] { return resumed > 0; }, 120));
    EXPECT_NEAR(Pos().x, 17, 0.01f);
    EXPECT_NEAR(Pos().y, 0, 0.05f);
    EXPECT_FLOAT_EQ(view->m_spine->color.a, 1);
    EXPECT_EQ(stats->m_animator->CurrentState(), "idle");
    held = MoveDirection::Right;
    Frames(10);
    EXPECT_NEAR(body->velocity().x, RunSpeed(), 1e-3) << "the revived hero runs";
}

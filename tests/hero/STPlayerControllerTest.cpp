// The hero's controller on the training level: which commands its five states accept, the grace periods of
// the jump, the dash rules, hurt, death, the finish lock, spring bounces, and what the hero's creation
// switches in the physics and the runner.
#include "hero/HeroFixture.h"

#include <any>

#include "hero/Weapon.h"
#include "platform/app/Runner.h"
#include "platform/message/Message.h"
#include "platform/physics/BoxCollider2D.h"

using namespace platform;

namespace {
int JumpIndex(const STPlayerStats& stats) {
    return stats.m_animator->GetInteger(STPlayerStats::M_VARIABLE_JUMP_INDEX);
}
} // namespace

TEST_F(HeroFixture, TheHerosLifeSwitchesThePhysicsToPerFrameAndPublishesItsState) {
    LoadTraining();
    Frames(3);
    EXPECT_EQ(Physics2D::simulationMode(), SimulationMode2D::PerFrame);
    const nlohmann::json summary = Runner::StateSummary();
    ASSERT_TRUE(summary.contains("hero")) << summary.dump();
    const nlohmann::json& h = summary["hero"];
    for (const char* key : {"x", "y", "vx", "vy", "hp", "state"})
        EXPECT_TRUE(h.contains(key)) << key;
    EXPECT_NEAR(h["x"].get<float>(), -8, 0.01);
    EXPECT_EQ(h["hp"].get<int>(), 200);
    EXPECT_EQ(h["state"].get<std::string>(), "Other");

    Destroy(level);
    Step();
    EXPECT_EQ(Physics2D::simulationMode(), SimulationMode2D::FixedStep);
    EXPECT_FALSE(Runner::StateSummary().contains("hero"));
}

TEST_F(HeroFixture, WalkingOffALedgeKeepsAGroundJumpForFiftyMillisecondsWhileFalling) {
    struct Case {
        int framesAfterFalling;
        int jumpIndex;
        int airJumpsLeft;
    };
    // Frame 0: the first frame falling faster than 0.1; a 60 Hz frame is 1/60 s.
    for (const Case c : {Case{0, 0, 1}, Case{1, 0, 1}, Case{5, 1, 0}}) {
        SCOPED_TRACE(c.framesAfterFalling);
        LoadTraining();
        Place(Vec2(6, 0.02f));
        Settle();
        held = MoveDirection::Right;
        ASSERT_TRUE(FramesUntil([this] { return !stats->isGround() && body->velocity().y < -0.1f; }));
        held = MoveDirection::None;
        Frames(c.framesAfterFalling);
        InputController::jumpAction.Raise();
        EXPECT_EQ(JumpIndex(*stats), c.jumpIndex);
        EXPECT_EQ(controller->m_airJumpCounter, c.airJumpsLeft);
        EXPECT_NEAR(body->velocity().y, controller->m_jumpSpeed, 1e-4);
        Destroy(level);
        Step();
    }
}

TEST_F(HeroFixture, TheGroundGraceLastsThreeWholeFramesAt60Hz) {
    // 0.05 s after the last step on the ground is three 60 Hz frames; game time summed frame by frame must
    // not make it two.
    for (int frames = 1; frames <= 4; ++frames) {
        SCOPED_TRACE(frames);
        LoadTraining();
        Place(Vec2(6, 0.02f));
        Settle();
        held = MoveDirection::Right;
        ASSERT_TRUE(FramesUntil([this] { return !stats->isGround(); }));
        held = MoveDirection::None;
        // Frames since the ground was last seen (the physics steps at 50 Hz, so not every frame senses it).
        auto since = [this] {
            return std::lround((platform::Time::time() - controller->m_firstTimeLeaveGround) / FRAME);
        };
        ASSERT_TRUE(FramesUntil([&] { return since() >= frames; }, 10));
        ASSERT_EQ(since(), frames);
        ASSERT_LT(body->velocity().y, controller->FALLING_THRESHOLD);
        InputController::jumpAction.Raise();
        EXPECT_EQ(JumpIndex(*stats), frames <= 3 ? 0 : 1);
        EXPECT_EQ(controller->m_airJumpCounter, frames <= 3 ? 1 : 0);
        Destroy(level);
        Step();
    }
}

TEST_F(HeroFixture, ASecondPressRightAfterAGroundJumpIsNeverASecondGroundJump) {
    LoadTraining();
    Settle();
    InputController::jumpAction.Raise();
    ASSERT_EQ(JumpIndex(*stats), 0);
    body->SetVelocityY(0); // still standing this instant: the press meets the ground-jump lock
    InputController::jumpAction.Raise();
    EXPECT_EQ(controller->m_airJumpCounter, 1) << "refused";
    body->SetVelocityY(controller->m_jumpSpeed);
    Frames(6); // 0.1 s, in the air
    ASSERT_FALSE(stats->isGround());
    InputController::jumpAction.Raise();
    EXPECT_EQ(JumpIndex(*stats), 1);
    EXPECT_EQ(controller->m_airJumpCounter, 0);
    const float vy = body->velocity().y;
    InputController::jumpAction.Raise();
    EXPECT_FLOAT_EQ(body->velocity().y, vy) << "no third jump";
}

TEST_F(HeroFixture, DashingIsOffUntilAllowedThenCoolsDownOnTheGroundAndNeedsTheAirDashInTheAir) {
    LoadTraining();
    Settle();
    InputController::dashAction.Raise();
    EXPECT_EQ(State(), STPlayerState::Other) << "no first boss killed, no dash orb: no dash";

    SendMessage(*hero, "OnActivateDash", std::any(true));
    InputController::dashAction.Raise();
    ASSERT_EQ(State(), STPlayerState::Dash);
    ASSERT_TRUE(FramesUntil([this] { return State() == STPlayerState::Other; }, 60));
    InputController::dashAction.Raise();
    EXPECT_EQ(State(), STPlayerState::Other) << "the ground dash waits 1 s after a dash";
    Frames(54); // 0.9 s
    InputController::dashAction.Raise();
    EXPECT_EQ(State(), STPlayerState::Other);
    Frames(7);
    InputController::dashAction.Raise();
    EXPECT_EQ(State(), STPlayerState::Dash);
    ASSERT_TRUE(FramesUntil([this] { return State() == STPlayerState::Other; }, 60));

    // In the air: one dash that never sinks below its start and gives the air jump back.
    Place(Vec2(-8, 0.02f));
    Settle();
    InputController::jumpAction.Raise();
    Frames(10);
    InputController::jumpAction.Raise();
    ASSERT_EQ(controller->m_airJumpCounter, 0);
    Frames(20);
    const float startY = Pos().y;
    InputController::dashAction.Raise();
    ASSERT_EQ(State(), STPlayerState::Dash);
    float lowest = startY;
    while (State() == STPlayerState::Dash) {
        Frame();
        lowest = std::min(lowest, Pos().y);
    }
    EXPECT_NEAR(lowest, startY, 0.01f);
    EXPECT_EQ(controller->m_airJumpCounter, 1);
    InputController::dashAction.Raise();
    EXPECT_EQ(State(), STPlayerState::Other) << "a second air dash needs ground or a wall first";

    // A dash orb renews it in the air.
    SendMessage(*hero, "RenewDash");
    InputController::dashAction.Raise();
    EXPECT_EQ(State(), STPlayerState::Dash);
}

TEST_F(HeroFixture, AHurtKnocksTheHeroAwayAndIgnoresDirectionsForAQuarterSecond) {
    LoadTraining();
    Settle();
    Hit(10, Pos() + Vec2(1, 0)); // attacker to the right
    ASSERT_EQ(State(), STPlayerState::Hurt);
    ASSERT_TRUE(FramesUntil([this] { return controller->m_ignoreVelocity; }, 10))
        << "the hurt animation began";
    EXPECT_NEAR(body->velocity().x, -17.89f, 0.01f);
    EXPECT_NEAR(body->velocity().y, 8.94f, 0.5f); // gravity has had at most a frame
    const double start = Time::time();
    held = MoveDirection::Right;
    ASSERT_TRUE(FramesUntil([this] { return !controller->m_ignoreVelocity; }, 120));
    EXPECT_NEAR(Time::time() - start, 0.25, 1.0 / 60 + 1e-3);
    EXPECT_EQ(controller->m_moveInput, MoveDirection::Right) << "recorded while refused";
}

TEST_F(HeroFixture, WithoutKnockbackStrengthAHurtStopsTheHeroDead) {
    LoadTraining();
    Settle();
    controller->m_baseKnockbackStrength = 0;
    held = MoveDirection::Right;
    Frames(5);
    Hit(10, Pos() + Vec2(1, 0));
    ASSERT_TRUE(FramesUntil([this] { return stats->m_animator->CurrentState() == "Hurt-1"; }, 10));
    EXPECT_FLOAT_EQ(body->velocity().x, 0);
}

TEST_F(HeroFixture, AFatalHitEntersHurtAndLeavesItAtOnceForLockWithTheDeathAnimation) {
    LoadTraining();
    Settle();
    std::vector<std::string> entered;
    Listen(stats->m_animator->onStateEnter, [&](const std::string& s, int layer) {
        if (layer == 0)
            entered.push_back(s);
    });
    Hit(1000, Pos() + Vec2(-1, 0));
    EXPECT_EQ(State(), STPlayerState::Lock);
    EXPECT_FALSE(stats->isHurt());
    EXPECT_TRUE(stats->isDead());
    Frames(5);
    EXPECT_EQ(entered, std::vector<std::string>{"Dead"}) << "the hurt animation never plays";
    EXPECT_TRUE(STGameModel::immunity) << "kept until the revival";
    held = MoveDirection::Left;
    Frames(5);
    EXPECT_FLOAT_EQ(body->velocity().x, 0);
}

TEST_F(HeroFixture, AFatalHitDuringHurtKillsAsWell) {
    LoadTraining();
    Settle();
    Hit(10, Pos() + Vec2(1, 0));
    ASSERT_EQ(State(), STPlayerState::Hurt);
    STGameController::UpdatePlayerImmunity(false, false); // as the lava does before its hit
    Hit(STGameModel::hp(), Pos() + Vec2(1, 0));
    EXPECT_EQ(State(), STPlayerState::Lock);
    EXPECT_TRUE(stats->isDead());
}

TEST_F(HeroFixture, AtTheFinishTheHeroIsImmuneForGoodAndKeepsTheLock) {
    LoadTraining();
    Settle();
    Hit(30, Pos() + Vec2(1, 0)); // its blink is still running at the door
    FramesUntil([this] { return State() != STPlayerState::Hurt; }, 120);
    GameController::Finish(Vec3(0, 0, 0), Vec3(1, 0, 0));
    ASSERT_EQ(State(), STPlayerState::Lock);
    Frames(200); // well past the end of the blink
    Hit(30, Pos() + Vec2(1, 0));
    STGameController::UpdatePlayerImmunity(false, false); // as lava and the fall-off net do first
    Hit(STGameModel::hp(), Pos() + Vec2(1, 0));
    EXPECT_EQ(STGameModel::hp(), 170) << "only the hit before the finish counts";
    EXPECT_FALSE(stats->isDead());
    EXPECT_EQ(State(), STPlayerState::Lock);
    EXPECT_TRUE(STGameModel::immunity);
    EXPECT_FALSE(stats->isBlink());
    EXPECT_TRUE(stats->isFinish());
    EXPECT_EQ(stats->m_animator->CurrentState(), "Finish");
}

TEST_F(HeroFixture, ASpringsVelocityIsKeptUntilADirectionIsPressedOrTheHeroLands) {
    LoadTraining();
    Settle();
    SendMessage(*hero, "OnBounce", std::any(Vec2(6, 12)));
    Frames(3);
    EXPECT_NEAR(body->velocity().x, 6, 1e-4) << "the run does not overwrite it";
    EXPECT_TRUE(controller->m_ignoreVelocity);
    held = MoveDirection::Left;
    Frames(4); // the press ends the bounce; the run takes over at the next fixed step
    EXPECT_FALSE(controller->m_ignoreVelocity);
    EXPECT_NEAR(body->velocity().x, -10, 1e-4);
    EXPECT_EQ(controller->m_airJumpCounter, 1);
}

TEST_F(HeroFixture, ARunningHeroTurnsWhenItsTurnAnimationEndsAndAStandingOneAtOnce) {
    LoadTraining();
    Settle();
    held = MoveDirection::Left;
    Frame();
    EXPECT_LT(hero->transform().localScale().x, 0) << "standing: at once";
    Frames(10);
    ASSERT_TRUE(stats->isMove);
    held = MoveDirection::Right;
    Frame();
    EXPECT_LT(hero->transform().localScale().x, 0) << "running: not yet";
    EXPECT_GT(body->velocity().x, 0) << "but already running the new way";
    ASSERT_TRUE(FramesUntil([this] { return hero->transform().localScale().x > 0; }, 30));
    EXPECT_EQ(stats->m_animator->CurrentState(), "Run");
}

TEST_F(HeroFixture, ASingleStepSwingLocksAttacksForItsFirstThirdOfASecond) {
    LoadTraining();
    Settle();
    InputController::fightAction.Raise();
    EXPECT_EQ(State(), STPlayerState::Other) << "unarmed: nothing would end a swing";

    GameObject* go = CreateObject("weapon", hero);
    auto* weapon = go->AddComponent<Weapon>();
    weapon->animationFightGroundDefault = "attack-1"; // 0.4 s, repeat point at 0.28 s
    stats->UpdateWeapon(go);
    view->BindWeapon(*weapon);
    int swings = 0;
    Listen(weapon->fightEvent, [&] { ++swings; });

    InputController::fightAction.Raise();
    ASSERT_EQ(State(), STPlayerState::Fight) << "the level's first swing";
    Frames(6);
    InputController::fightAction.Raise();
    InputController::fightAction.Raise();
    EXPECT_TRUE(controller->m_bonusFight) << "one swing queued";
    // The repeat point comes inside the attack lock: the queued swing is not started.
    ASSERT_TRUE(FramesUntil([this] { return State() == STPlayerState::Other; }, 60));
    EXPECT_EQ(swings, 1);

    // A swing shorter than the lock: a press after it but within 0.3 s of its start is dropped.
    weapon->animationFightGroundDefault = "run-flip"; // 0.15 s
    Frames(20);
    const double start = Time::time();
    InputController::fightAction.Raise();
    ASSERT_EQ(State(), STPlayerState::Fight);
    ASSERT_TRUE(FramesUntil([this] { return State() == STPlayerState::Other; }, 30));
    Frames(int((0.22 - (Time::time() - start)) * 60));
    InputController::fightAction.Raise();
    EXPECT_EQ(State(), STPlayerState::Other);
    Frames(6);
    InputController::fightAction.Raise();
    EXPECT_EQ(State(), STPlayerState::Fight);
    EXPECT_EQ(swings, 3);
}

TEST_F(HeroFixture, TheRunBeforeAHurtEndsWithIt) {
    LoadTraining();
    Settle();
    held = MoveDirection::Right;
    Frames(5);
    held = MoveDirection::None;
    Hit(10, Pos() + Vec2(-1, 0));
    ASSERT_TRUE(FramesUntil([this] { return State() == STPlayerState::Other; }, 120));
    Frames(30);
    EXPECT_FLOAT_EQ(body->velocity().x, 0) << "nothing held: the hero stands";
}

TEST_F(HeroFixture, TheHeroStandsOnPlainLevelGeometryAsOnTheGroundLayer) {
    LoadTraining();
    // A box on the default layer, as a level built without layers has it.
    GameObject* floor = CreateObject("plain-floor");
    floor->transform().SetPosition(Vec3(100, -1, 0));
    floor->AddComponent<BoxCollider2D>()->SetSize(Vec2(10, 2));
    Place(Vec2(100, 0.05f));
    Settle();
    EXPECT_TRUE(stats->isGround());
    InputController::jumpAction.Raise();
    EXPECT_EQ(JumpIndex(*stats), 0);
    Frames(10);
    InputController::jumpAction.Raise();
    EXPECT_EQ(JumpIndex(*stats), 1) << "the air jump is still there";
}

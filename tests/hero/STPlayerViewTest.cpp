// The hero's view: the hurt freeze and the slow motions on the time-scale service's effect layer, the hit
// record it keeps, the heal effect, and the end of the win animation.
#include "hero/HeroFixture.h"
#include "platform/util/ContentPaths.h"

#include <any>

#include "core/ConfigLoader.h"
#include "core/GameExtension.h"
#include "hero/Weapon.h"
#include "platform/anim/Skin.h"
#include "platform/log/Log.h"
#include "platform/math/MathUtil.h"
#include "platform/message/Message.h"

using namespace platform;

// Each test loads the training level, triggers one event (a hit, a message, a controller call or a
// raised input action) and steps frames until the outcome can be read. The two helpers step frames
// by watching the effect layer of the time scale. TimeScale, MainModel and the controllers are
// reached through static calls, so choices meant for the hero, such as skin and weapon, are made
// before LoadTraining.
class STPlayerViewTest : public HeroFixture {
protected:
    // Real seconds from now until the effect layer is back at 1 (frames of 1/60 s).
    double SecondsUntilEffectIs(float value, int limit = 120) {
        // Measured on the unscaled clock, since game time hardly moves while the effect is 0 and
        // would give a length near zero.
        const double start = Time::unscaledTime();
        // The limit keeps a value that never comes from hanging the test: after 120 frames, about
        // 2 s, the loop gives up and the caller's check on the length or the effect fails.
        for (int i = 0; i < limit && !Math::Approximately(TimeScale::Effect(), value); ++i)
            Frame();
        return Time::unscaledTime() - start;
    }
    // Hurts the hero and steps until the hurt animation's freeze has begun.
    void HurtUntilFrozen() {
        Hit(10, Pos() + Vec2(1, 0));
        // The freeze comes from the hurt animation rather than from the hit call itself, so it
        // gets up to 30 frames (0.5 s) to begin.
        for (int i = 0; i < 30 && !Math::Approximately(TimeScale::Effect(), 0); ++i)
            Frame();
        // A fatal assertion leaves only this helper, and needs it to return void; the calling test
        // still runs on.
        ASSERT_FLOAT_EQ(TimeScale::Effect(), 0) << "the hurt animation's freeze began";
    }
};

TEST_F(STPlayerViewTest, AHurtFreezesTheWholeGameForAThirdOfASecondOfRealTime) {
    LoadTraining();
    Settle();
    HurtUntilFrozen();
    const double gameTime = Time::time();
    const double frozen = SecondsUntilEffectIs(1);
    // A third of a second is 20 frames. The end can only be noticed on a frame boundary, hence one
    // frame of tolerance plus a little for rounding.
    EXPECT_NEAR(frozen, 1.0 / 3, 1.0 / 60 + 1e-6);
    // At normal speed those 20 frames would have added about 0.333 s, far more than the one frame
    // allowed here.
    EXPECT_NEAR(Time::time(), gameTime, 1.0 / 60 + 1e-6) << "game time stood still meanwhile";
}

TEST_F(STPlayerViewTest, AFreezeEndingUnderAPauseLeavesTheGamePaused) {
    LoadTraining();
    Settle();
    HurtUntilFrozen();
    TimeScale::PauseToken pause = TimeScale::Pause(PauseReason::PausePanel);
    // The length is not needed here; the wait shows that the freeze runs out in real time even
    // while the pause holds the game still.
    SecondsUntilEffectIs(1);
    EXPECT_FLOAT_EQ(TimeScale::Effect(), 1);
    // Effective() joins the layers: the effect is back at 1, but the pause token still holds the
    // result at 0 until it is released.
    EXPECT_FLOAT_EQ(TimeScale::Effective(), 0);
    pause.Release();
    EXPECT_FLOAT_EQ(TimeScale::Effective(), 1);
}

TEST_F(STPlayerViewTest, DeathDuringAFreezeOrASlowMotionGivesTheTimeScaleBack) {
    LoadTraining();
    Settle();
    HurtUntilFrozen();
    view->Dead();
    EXPECT_FLOAT_EQ(TimeScale::Effect(), 1);
    // 30 frames are 0.5 s, past the third of a second the freeze would have lasted.
    Frames(30);
    EXPECT_FLOAT_EQ(TimeScale::Effect(), 1) << "the cancelled freeze never writes again";

    SendMessage(*hero, "OnDashContinue");
    // Without this the check after Dead() would also pass if no slow motion had begun.
    ASSERT_FLOAT_EQ(TimeScale::Effect(), 0.2f);
    view->Dead();
    EXPECT_FLOAT_EQ(TimeScale::Effect(), 1);

    // So does the hero leaving the scene in the middle of one.
    SendMessage(*hero, "OnDashContinue");
    ASSERT_FLOAT_EQ(TimeScale::Effect(), 0.2f);
    hero->SetActive(false);
    EXPECT_FLOAT_EQ(TimeScale::Effect(), 1);
}

TEST_F(STPlayerViewTest, ASecondDashOrbRestartsTheSlowMotion) {
    LoadTraining();
    Settle();
    SendMessage(*hero, "OnDashContinue");
    EXPECT_FLOAT_EQ(TimeScale::Effect(), 0.2f);
    // 0.3 s of the 0.5 s are used up. If the second message did not restart the slow motion, only
    // about 0.2 s would be measured below.
    for (int i = 0; i < 18; ++i)
        Frame(); // 0.3 s
    SendMessage(*hero, "OnDashContinue");
    const double lasted = SecondsUntilEffectIs(1);
    EXPECT_NEAR(lasted, 0.5, 1.0 / 60 + 1e-6);
}

TEST_F(STPlayerViewTest, TheAttackSlowMotionLeavesAHitStopThatBeganMeanwhile) {
    LoadTraining();
    Settle();
    // Played straight on track 0, so no weapon or attack input is needed to reach the animation's
    // event key.
    view->m_spine->SetAnimation(0, "axe-heavy", false);
    // Unlike the waits above, this one ends as soon as the effect leaves 1, whatever value it
    // takes.
    for (int i = 0; i < 30 && Math::Approximately(TimeScale::Effect(), 1); ++i)
        Frame();
    ASSERT_FLOAT_EQ(TimeScale::Effect(), 0.05f) << "the heavy swing's fx_attack key";
    TimeScale::SetEffect(0); // a critical hit's freeze
    // 20 frames are a third of a second. A slow motion that set the effect to 1 at its end without
    // looking would have undone the freeze by now.
    for (int i = 0; i < 20; ++i)
        Frame(); // past the 0.2 s of slow motion
    EXPECT_FLOAT_EQ(TimeScale::Effect(), 0);
}

TEST_F(STPlayerViewTest, OnlyTheHubsHitsReachTheViewsHitRecord) {
    LoadTraining();
    Settle();
    auto hazard = std::make_shared<DamageDealerInfo>();
    hazard->damage = 10;
    SendMessage(*hero, "OnHit", std::any(hazard));
    EXPECT_EQ(view->m_hitCache, nullptr) << "a hazard's message is not a hit of the hero";
    EXPECT_EQ(STGameModel::hp(), 200);
    const std::shared_ptr<DamageDealerInfo> hit = Hit(10, Pos());
    // Compares pointers: the view keeps the very object the hit was made with, not an equal copy.
    EXPECT_EQ(view->m_hitCache, hit);
}

TEST_F(STPlayerViewTest, AHealShowsItsEffectEvenAtFullHitPointsAndALossShowsNone) {
    LoadTraining();
    Settle();
    auto heals = [this] {
        int n = 0;
        for (GameObject* c : hero->children())
            n += c->name() == "hero-fx-heal" ? 1 : 0;
        return n;
    };
    // Counted as a difference, so an effect already there after loading does not matter.
    const int before = heals();
    STGameController::UpdatePlayerHp(20);
    EXPECT_EQ(heals(), before + 1);
    STGameController::UpdatePlayerHp(-20);
    // No frame runs between the two calls, so the first effect cannot have ended and hidden a
    // second one.
    EXPECT_EQ(heals(), before + 1);
}

TEST_F(STPlayerViewTest, TheEndOfTheWinAnimationCompletesTheLevel) {
    LoadTraining();
    Settle();
    ASSERT_NE(MainModel::levelResult, nullptr);
    GameController::Finish(Vec3(0, 0, 0), Vec3(1, 0, 0));
    ASSERT_TRUE(
        FramesUntil([] { return MainModel::levelResult && MainModel::levelResult->isComplete; }, 180));
    // The animator is still in Finish, so the level was completed without leaving that state.
    EXPECT_EQ(stats->m_animator->CurrentState(), "Finish");
}

TEST_F(STPlayerViewTest, AJumpsPuffIsCopiedOutUnderTheLevelAndRemovedWhenItsAnimationEnds) {
    LoadTraining();
    Settle();
    auto puffs = [this] {
        int n = 0;
        for (GameObject* c : level->children())
            n += c->name() == "fx-jump" ? 1 : 0;
        return n;
    };
    InputController::jumpAction.Raise();
    Frames(2);
    EXPECT_EQ(puffs(), 1) << "left where the jump began";
    // The second jump comes while the first puff is still playing, so both copies are counted at
    // once.
    Frames(10);
    InputController::jumpAction.Raise();
    Frames(2);
    EXPECT_EQ(puffs(), 2);
    Frames(40);
    EXPECT_EQ(puffs(), 0);
    // The hero's own child must outlive its copies and stay inactive.
    ASSERT_NE(hero->FindChild("fx-jump"), nullptr);
    EXPECT_FALSE(hero->FindChild("fx-jump")->activeSelf()) << "the hero's own stays hidden";
}

TEST_F(STPlayerViewTest, AWeaponWithoutATemplateLeavesTheHeroUnarmedAndDressed) {
    GameObject* config = CreateObject("config");
    auto* loader = config->AddComponent<ConfigLoader>();
    ASSERT_TRUE(loader->LoadFromFolder(platform::SourceContentDir()));
    // Changes only the loaded config in memory. It has to happen before LoadTraining, so that the
    // hero is armed from the changed address.
    for (WeaponConfig& w : loader->config.m_weapons)
        if (w.weapon.skin == "w1")
            w.weapon.address.address = "weapon-not-made-yet";
    MainModel::currentSkin = "6";
    MainModel::currentWeapon = "w1";
    // Created before the level loads, or the message logged while arming the hero would be missed.
    LogCapture log;
    LoadTraining();
    Frames(2);
    EXPECT_EQ(stats->weapon.Get(), nullptr);
    EXPECT_TRUE(log.Contains("has no template")) << "said once, not a failure";
    const Skin* skin = view->m_spine->GetSkeleton()->GetSkin();
    ASSERT_NE(skin, nullptr);
    EXPECT_EQ(skin->Name(), GameExtension::WORLD_SKIN_NAME);
    InputController::fightAction.Raise();
    // Without a weapon the fight action must not bring the hero into an attack state.
    EXPECT_EQ(State(), STPlayerState::Other);
}

TEST_F(STPlayerViewTest, TheWinAnimationNeverEndsARunThatFollowedTheFinishedOne) {
    LoadTraining();
    Settle();
    GameController::Finish(Vec3(0, 0, 0), Vec3(1, 0, 0));
    Frames(10);
    // Something else ended the level at its finish and the next run began before the hero's pose ended.
    MainModel::InitGameInfo(1, 0, PlayMode::Normal);
    // Holding the pointer keeps the check on this run's result, even if MainModel::levelResult is
    // replaced later.
    const std::shared_ptr<LevelResult> next = MainModel::levelResult;
    Frames(200); // landed, and the 1.2 s win pose played out
    // Shows that the win state was really reached; otherwise the next check would pass for want of
    // an animation.
    ASSERT_EQ(stats->m_animator->CurrentState(), "Finish");
    EXPECT_FALSE(next->isComplete);
}

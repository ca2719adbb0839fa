// The hero's weapons on the practice level, on the fixed 60 Hz clock with the fight control pressed as a
// player presses it: each weapon's swing on the dummies, a swing's hits, the combo's steps and its reset,
// the critical roll and its hit-stop, the charged axe and its trail, the bow's aim and arrow, and the chain
// lightning. The dummies stand still (no knockback), 600 hit points each.
#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "core/ConfigLoader.h"
#include "enemies/STObjectMonster.h"
#include "hero/BattleAxe.h"
#include "hero/Bow.h"
#include "hero/DanteSword.h"
#include "hero/HeroFixture.h"
#include "hero/Weapon.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/math/MathUtil.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/random/Random.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Layers.h"

using namespace platform;

namespace {
// Lost() subtracts a dummy's current hit points from this value, so it has to equal what the
// practice level gives its dummies; a difference would shift every damage figure below by the same
// amount.
constexpr float DUMMY_HP = 600;

// A seed of the weapon's roll stream whose first roll is (or is not) a critical.
uint32_t SeedFor(bool critical) {
    // The search has no upper bound and ends at the first matching seed. It finds the same seed on
    // each run, so a test's roll never varies.
    for (uint32_t seed = 1;; ++seed) {
        RandomStream probe(seed);
        // Comparing the test's result with `critical` lets one expression serve both searches. The
        // range and the threshold must stay those of the weapon's own roll, or a seed picked here
        // would not force the outcome it promises.
        if ((probe.RangeInt(0, 100) < Weapon::CRITICAL_CHANCE) == critical)
            return seed;
    }
}
} // namespace

// Each test calls LoadPractice first, since SetUp loads only the configuration and leaves `weapon`
// null. Tests then force the roll with NextRoll, raise the input actions and step frames, reading
// the outcome as hit points lost or as objects counted under the level.
class WeaponsScenarioTest : public HeroFixture {
protected:
    void SetUp() override {
        HeroFixture::SetUp();
        GameObject* config = CreateObject("config");
        ConfigLoader* loader = config->AddComponent<ConfigLoader>();
        // A fatal failure here keeps the test body from running, so no test goes on with weapons
        // that have no configuration.
        ASSERT_TRUE(loader->LoadFromFolder(platform::SourceContentDir()));
        // The wind blade's test depends on this skin: it expects "wind-blade-blue" on the blade in
        // flight.
        MainModel::currentSkin = "5";
    }

    // The practice level with the hero holding the weapon of skin `weaponSkin` ("w1" .. "w6").
    void LoadPractice(const std::string& weaponSkin) {
        // Chosen before the level loads, because the hero is expected to be armed with it once he
        // has settled.
        MainModel::currentWeapon = weaponSkin;
        LoadLevel("level-practice");
        Settle();
        // A plain pointer into the loaded level: it goes stale when the level is destroyed or the
        // hero takes up another weapon, and loading again refreshes it.
        weapon = stats->weapon.Get();
        ASSERT_NE(weapon, nullptr) << "armed with " << weaponSkin;
    }

    STObjectMonster* Dummy(const std::string& name) const {
        GameObject* g = level->FindChild(name);
        return g ? g->GetComponent<STObjectMonster>() : nullptr;
    }
    // The name must belong to a dummy of the loaded level, as the null that Dummy() gives for an
    // unknown one is not handled here. The result is the total since the level was loaded, so
    // tests with several hits compare differences.
    float Lost(const std::string& name) const { return DUMMY_HP - Dummy(name)->currentHP(); }
    // The next swing's roll is (or is not) a critical.
    void NextRoll(bool critical) { weapon->rolls = RandomStream(SeedFor(critical)); }
    // The default limit is two seconds at 60 Hz. False means the hero was still in another state
    // when it ran out, so callers assert the result.
    bool UntilSwingEnds(int limit = 120) {
        return FramesUntil([this] { return State() == STPlayerState::Other; }, limit);
    }
    std::string Animation() const { return view->m_spine->CurrentAnimationName(0); }
    // Looks at the level's direct children only, which is where arrows, blades, trails and wall
    // effects are expected; an object nested deeper is not counted.
    int Count(const std::string& name) const {
        int n = 0;
        for (GameObject* g : level->children())
            n += g->name() == name ? 1 : 0;
        return n;
    }

    Weapon* weapon = nullptr;
};

TEST_F(WeaponsScenarioTest, EachConfiguredWeaponDamagesTheNearestDummyWithItsSwing) {
    struct Case {
        const char* skin;
        const char* kind;
    };
    const Case cases[] = {{"w1", "weapon-sword"}, {"w2", "weapon-windy-sword"}, {"w3", "weapon-battle-axe"},
                          {"w4", "weapon-bow"},   {"w5", "weapon-dante-sword"}, {"w6", "weapon-kratos-axe"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.skin);
        LoadPractice(c.skin);
        EXPECT_EQ(weapon->gameObject().name(), c.kind);
        // A critical would also pass the check for damage above zero, but its hit-stop would
        // stretch the swing in real frames.
        NextRoll(false);
        InputController::fightAction.Raise();
        InputController::fightExitAction.Raise(); // a tap
        EXPECT_EQ(State(), STPlayerState::Fight);
        ASSERT_TRUE(UntilSwingEnds());
        // The swing's end is not enough for the weapons that throw something: half a second more
        // lets the projectile reach the dummy before the damage is read.
        Frames(30); // the arrow's flight, the blade's
        EXPECT_GT(Lost("dummy-near"), 0);
        // The old level goes before the next case loads its own, with a frame between for the
        // destruction to take effect.
        Destroy(level);
        Frames(1);
    }
}

TEST_F(WeaponsScenarioTest, OneSwingHitsEachHittableInItsAreaOnceHoweverLongItsWindowStaysOpen) {
    LoadPractice("w5");
    NextRoll(false);
    InputController::fightAction.Raise();
    int openFrames = 0;
    // The predicate runs once a frame, so it doubles as a counter of the frames with an open hit
    // window. More than three such frames would cost a dummy at least 4 x 20 = 80 if each frame
    // hit again, against the 20 expected.
    ASSERT_TRUE(FramesUntil([&] {
        openFrames += weapon->canHit ? 1 : 0;
        return State() == STPlayerState::Other;
    }));
    EXPECT_GT(openFrames, 3) << "the area is scanned on every frame of the window";
    EXPECT_EQ(Lost("dummy-near"), 20) << "the first step's damage, once";
    EXPECT_EQ(Lost("dummy-near-2"), 20) << "both dummies stand in the area";
    EXPECT_EQ(Lost("dummy-mid"), 0) << "out of reach";
}

TEST_F(WeaponsScenarioTest, TheComboStepsOnWithQueuedPressesAndStartsOverASecondAfterTheLastSwing) {
    LoadPractice("w5");
    auto* dante = dynamic_cast<DanteSword*>(weapon);
    ASSERT_NE(dante, nullptr);
    EXPECT_EQ(weapon->comboIndex, -1) << "before the first swing";

    const int expected[] = {20, 25, 35};
    const char* animations[] = {"attack-1", "attack-2", "attack-3"};
    // Running total of the damage seen so far: 20, then 45, then 80. Each step is checked by its
    // difference from it.
    float lost = 0;
    for (int step = 0; step < 3; ++step) {
        SCOPED_TRACE(step);
        NextRoll(false);
        if (step == 0)
            InputController::fightAction.Raise();
        // For the second and third steps no press is made here: the one queued during the previous
        // swing has already started them, and the wait at the loop's end has seen the index move
        // on.
        EXPECT_EQ(weapon->comboIndex, step);
        EXPECT_EQ(Animation(), animations[step]);
        // The next press comes while this swing runs; the swing's end starts the next step at once.
        Frames(8);
        if (step < 2)
            InputController::fightAction.Raise();
        ASSERT_TRUE(FramesUntil([&] { return Lost("dummy-near") > lost; }, 60));
        EXPECT_EQ(Lost("dummy-near") - lost, expected[step]);
        lost = Lost("dummy-near");
        EXPECT_EQ(Count("weapon-wind"), step == 2 ? 1 : 0) << "only the last step throws a blade";
        if (step < 2) {
            ASSERT_TRUE(FramesUntil([&] { return weapon->comboIndex == step + 1; }, 60));
        }
    }
    ASSERT_TRUE(UntilSwingEnds());
    // 50 frames are about 0.83 s and the 15 that follow bring it to about 1.08 s, so the two
    // checks stand on either side of the one-second reset.
    Frames(50);
    EXPECT_EQ(weapon->comboIndex, 2) << "still within a second of the swing's end";
    Frames(15);
    EXPECT_EQ(weapon->comboIndex, -1);
    NextRoll(false);
    InputController::fightAction.Raise();
    EXPECT_EQ(weapon->comboIndex, 0);

    // In the air the same step plays its air swing.
    ASSERT_TRUE(UntilSwingEnds());
    // About 1.17 s, enough for the combo to start over; otherwise the press in the air would play
    // the second step's animation.
    Frames(70);
    Place(Vec2(-2, 4));
    Frame();
    InputController::fightAction.Raise();
    EXPECT_EQ(Animation(), "attack-air-1");
}

TEST_F(WeaponsScenarioTest, ARollBelowSixIsACriticalOfFourTimesTheBaseWhateverTheStep) {
    LoadPractice("w5");
    MainModel::extraDamage = 5;
    // With 5 extra damage, a normal hit of this step is 35 + 5 = 40, while a critical goes back to
    // the first step's 20: (20 + 5) x 4 = 100. Rolls 5 and 6 are the two sides of the threshold.
    weapon->comboIndex = 2; // the step of 35
    struct Case {
        int roll;
        bool critical;
        int damage;
    };
    const Case cases[] = {{0, true, 100}, {5, true, 100}, {6, false, 40}, {99, false, 40}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.roll);
        const std::shared_ptr<DamageDealerInfo> r = weapon->AttackDataForRoll(c.roll);
        EXPECT_EQ(r->critical, c.critical);
        EXPECT_EQ(r->damage, c.damage);
        EXPECT_EQ(r->attacker.Get(), &hero->transform());
    }
    // The bonus is shared state that outlives the test; left at 5, it would raise the exact
    // damages that other tests expect.
    MainModel::extraDamage = 0;
}

TEST_F(WeaponsScenarioTest, ACriticalOnAMonsterStopsGameTimeForAThirdOfASecondOfRealTimeFromTheSwing) {
    LoadPractice("w5");
    NextRoll(true);
    InputController::fightAction.Raise();
    ASSERT_TRUE(FramesUntil([this] { return Lost("dummy-near") > 0; }, 30));
    const double swingStart = Time::unscaledTime() - 1.0 / 60; // the hit window opened last frame
    EXPECT_EQ(Lost("dummy-near"), 80) << "(20 + 0) x 4";
    EXPECT_FLOAT_EQ(TimeScale::Effect(), 0);
    const double gameTime = Time::time();
    // Waits on the effect scale rather than a frame count, so the length of the stop is measured.
    // A third of a second is 20 frames, and the tolerance below accepts two either way; game time
    // may gain one frame, the one in which the scale returns.
    ASSERT_TRUE(FramesUntil([] { return Math::Approximately(TimeScale::Effect(), 1); }, 60));
    EXPECT_NEAR(Time::unscaledTime() - swingStart, 1.0 / 3.0, 2.0 / 60 + 1e-6);
    EXPECT_NEAR(Time::time(), gameTime, 1.0 / 60 + 1e-6) << "game time stood still meanwhile";
}

TEST_F(WeaponsScenarioTest, AHitStopUnderAnOpenPauseLeavesTheGamePaused) {
    LoadPractice("w5");
    NextRoll(true);
    InputController::fightAction.Raise();
    ASSERT_TRUE(FramesUntil([this] { return Lost("dummy-near") > 0; }, 30));
    // Taken while the hit-stop is still running, so the stop ends under the pause. Effect() is the
    // hit-stop's own scale and Effective() the one that results with pauses counted in, which is
    // why they differ until the token is released.
    TimeScale::PauseToken pause = TimeScale::Pause(PauseReason::PausePanel);
    Frames(60); // a second of real time: the hit-stop is over
    EXPECT_FLOAT_EQ(TimeScale::Effect(), 1);
    EXPECT_FLOAT_EQ(TimeScale::Effective(), 0) << "the pause wins";
    pause.Release();
    EXPECT_FLOAT_EQ(TimeScale::Effective(), 1);
}

TEST_F(WeaponsScenarioTest, AFullChargeOnTheGroundSwingsHeavyAndSendsATrailWhoseBoxesEachHitOnce) {
    LoadPractice("w3");
    auto* axe = dynamic_cast<BattleAxe*>(weapon);
    ASSERT_NE(axe, nullptr);
    int fullCharges = 0;
    Listen(weapon->strainFullEvent, [&] { ++fullCharges; });
    // Boxes every unit from 1.5 on: one centred on "dummy-mid" (3.5), two either side of "dummy-mid-2" (6).
    Place(Vec2(-1.5f, 0.02f));
    // From -1.5 the eight boxes fall at 1.5, 2.5 and so on to 8.5. Those at 5.5 and 6.5 both cover
    // the dummy at 6, hence its 20 against 10 for the one at 3.5.
    Settle();
    NextRoll(false);
    InputController::fightAction.Raise();
    ASSERT_TRUE(weapon->straining());
    // The fight control stays held through this wait; releasing it before the full-charge event
    // would give the light swing checked at the end.
    ASSERT_TRUE(FramesUntil([&] { return fullCharges == 1; }, 60));
    EXPECT_EQ(weapon->strainIndex, 1);
    InputController::fightExitAction.Raise();
    EXPECT_FALSE(weapon->straining());
    EXPECT_EQ(Animation(), "axe-heavy");
    ASSERT_TRUE(FramesUntil([this] { return Count("weapon-axe-trail") == 1; }, 120));
    Frames(40); // the wave runs 0.32 s
    EXPECT_EQ(Lost("dummy-near"), 50 + 10) << "the heavy swing, and the first box";
    EXPECT_EQ(Lost("dummy-mid"), 10) << "one box over it";
    EXPECT_EQ(Lost("dummy-mid-2"), 20) << "two boxes over it, each once";
    EXPECT_EQ(Lost("dummy-far"), 0) << "past the eighth box";
    // Together with the 40 frames above this makes 4 s, past the trail's lifetime.
    Frames(200);
    EXPECT_EQ(Count("weapon-axe-trail"), 0) << "gone after 3 s";

    // A tap swings at level 0 without a trail.
    ASSERT_TRUE(UntilSwingEnds());
    Frames(30);
    // The dummy has already lost 60 to the heavy swing and its trail, so the tap is measured from
    // here.
    const float before = Lost("dummy-near");
    NextRoll(false);
    InputController::fightAction.Raise();
    InputController::fightExitAction.Raise();
    EXPECT_EQ(Animation(), "axe-attack");
    ASSERT_TRUE(UntilSwingEnds());
    EXPECT_EQ(Lost("dummy-near") - before, 25);
    EXPECT_EQ(Count("weapon-axe-trail"), 0);
}

TEST_F(WeaponsScenarioTest, TheBowAimsAtTheNearestLivingEnemyWithinThirtyDegreesAndItsArrowHitsIt) {
    LoadPractice("w4");
    auto* bow = dynamic_cast<Bow*>(weapon);
    ASSERT_NE(bow, nullptr);
    // With these out of the way "dummy-far" is the target the cases move about; a nearer dummy
    // would draw the aim instead.
    for (const char* name :
         {"dummy-near", "dummy-near-2", "dummy-mid", "dummy-mid-2", "dummy-high", "dummy-far-2"})
        level->FindChild(name)->SetActive(false);
    Place(Vec2(-2, 0.02f));
    Settle();
    const Vec3 from = bow->m_shotPoint->position();
    GameObject* target = level->FindChild("dummy-far");
    auto* targetBody = target->GetComponent<Rigidbody2D>();
    struct Case {
        Vec2 offset; // from the shot point to the dummy's feet
        bool aimed;
    };
    // Two up over ten ahead is about 11 degrees and a half over fourteen about 2, both within the
    // thirty; five over five is 45 and outside.
    const Case cases[] = {{{10, 2}, true}, {{5, 5}, false}, {{14, 0.5f}, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.offset.x);
        targetBody->SetPosition(Vec2(from.x + c.offset.x, from.y + c.offset.y));
        Frame();
        const Vec2 aim = bow->Aim();
        if (c.aimed) {
            EXPECT_GT(aim.y, 0.01f) << "bent towards the target";
            EXPECT_NEAR(aim.Magnitude(), 1, 1e-4);
        } else {
            EXPECT_EQ(aim, Vec2(1, 0)) << "45 degrees up: straight ahead";
        }
    }
    // The nearer of two enemies ahead draws the shot, and the arrow breaks on it.
    targetBody->SetPosition(Vec2(from.x + 10, from.y + 2));
    GameObject* nearer = level->FindChild("dummy-mid");
    nearer->SetActive(true);
    // The feet go 0.75 below the shot point so that the body is level with it. Aiming at the
    // farther dummy would give a y of about 0.2 (2 up over 10 ahead), beyond the 0.15 allowed
    // below, so the check tells the two apart.
    nearer->GetComponent<Rigidbody2D>()->SetPosition(Vec2(from.x + 6, from.y - 0.75f));
    Frame();
    const Vec2 aim = bow->Aim();
    EXPECT_NEAR(aim.y, 0, 0.15f) << "towards the nearer one, level with the shot";
    NextRoll(false);
    InputController::fightAction.Raise();
    ASSERT_TRUE(FramesUntil([this] { return Count("weapon-arrow") == 1; }, 30));
    // The arrow's disappearance marks the hit, so damage is read only after it.
    ASSERT_TRUE(FramesUntil([this] { return Count("weapon-arrow") == 0; }, 120));
    EXPECT_EQ(Lost("dummy-mid"), 15);
    EXPECT_EQ(Lost("dummy-far"), 0);

    // A dead enemy does not bend the shot.
    nearer->SetActive(false);
    // Roll 0 is a critical, which shortens the loop; hitting until the dummy is dead avoids
    // relying on the bow's damage.
    while (!Dummy("dummy-far")->isDead())
        Dummy("dummy-far")->OnHit(weapon->AttackDataForRoll(0));
    EXPECT_EQ(bow->Aim(), Vec2(1, 0));
}

TEST_F(WeaponsScenarioTest, TheLightningChainsItsBouncesNearestFirstAndStrikesEachMonsterOnce) {
    LoadPractice("w5");
    // "dummy-mid" (3.5) is struck first; within 4 of it, nearest first: "dummy-mid-2" (2.5 away),
    // "dummy-near-2" (2.65) and "dummy-near" (measured from its feet: it has no "center"). The first of them
    // has a second collider.
    GameObject* second = level->FindChild("dummy-mid-2");
    // A child on the monster layer gives the same monster a second collider in range. Counted as
    // another monster, it would cost "dummy-mid-2" 14 instead of 7 or use up a bounce.
    GameObject* extra = CreateObject("extra-hitbox", second);
    extra->SetLayer(Layers::IndexOf("monster"));
    extra->AddComponent<BoxCollider2D>()->SetSize(Vec2(0.5f, 0.5f));
    Destroy(level->FindChild("dummy-near")->FindChild("center"));
    Frame();
    struct Case {
        int bounces;
        std::vector<std::string> struck; // each once, in this order
    };
    // Two bounces stop the chain while "dummy-near" is still in range; five are more than the
    // three monsters available, so the chain ends early instead of striking one again.
    const Case cases[] = {{2, {"dummy-mid-2", "dummy-near-2"}},
                          {5, {"dummy-mid-2", "dummy-near-2", "dummy-near"}}};
    const std::vector<std::string> all = {"dummy-mid", "dummy-mid-2", "dummy-near-2", "dummy-near",
                                          "dummy-far"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bounces);
        MainModel::lightningInfo = LightningInfo{7, 4, c.bounces, 0.1f, 0.5f};
        // The dummies keep their losses between the cases, so each case is measured from its own
        // start.
        std::map<std::string, float> before;
        for (const std::string& name : all)
            before[name] = Lost(name);
        auto lostSince = [&](const std::string& name) { return Lost(name) - before[name]; };
        weapon->ChainLightning(level->FindChild("dummy-mid")->transform());
        EXPECT_EQ(lostSince(c.struck[0]), 7) << "the first bolt at once";
        EXPECT_EQ(lostSince(c.struck[1]), 0) << "the next one a delay later";
        // The delay of 0.1 s is six frames; the seventh leaves a margin for the second bolt to
        // land.
        Frames(7);
        EXPECT_EQ(lostSince(c.struck[1]), 7);
        Frames(30);
        // Goes over the unstruck ones too: "dummy-mid", where the chain starts, takes nothing from
        // it, and "dummy-far" is out of reach.
        for (const std::string& name : all) {
            const bool struck = std::find(c.struck.begin(), c.struck.end(), name) != c.struck.end();
            EXPECT_EQ(lostSince(name), struck ? 7 : 0) << name;
        }
    }
    // A lone monster starts no chain.
    MainModel::lightningInfo = LightningInfo{7, 4, 5, 0.1f, 0.5f};
    const float high = Lost("dummy-high"), far = Lost("dummy-far");
    weapon->ChainLightning(level->FindChild("dummy-high")->transform());
    Frames(30);
    EXPECT_EQ(Lost("dummy-high"), high);
    EXPECT_EQ(Lost("dummy-far"), far);
    // Shared state again: left set, it would carry the lightning into later tests.
    MainModel::lightningInfo.reset();
}

TEST_F(WeaponsScenarioTest,
       AWindBladeFliesOnThroughWhatItHitsNeverCriticalAndHarmlessForItsFirstTenthOfASecond) {
    LoadPractice("w2");
    // The critical is forced on purpose: a blade that inherited it would deal 40 to the farther
    // dummies instead of 10.
    NextRoll(true);
    InputController::fightAction.Raise();
    ASSERT_TRUE(FramesUntil([this] { return Count("weapon-wind") == 1; }, 30));
    GameObject* blade = nullptr;
    for (GameObject* g : level->children())
        if (g->name() == "weapon-wind")
            blade = g;
    ASSERT_NE(blade, nullptr);
    EXPECT_EQ(blade->GetComponentInChildren<SpriteRenderer>()->sprite, "wind-blade-blue") << "skin 5's blade";
    // The skin's sprite must be set on the spawned blade alone; written to the template, it would
    // show on later blades whatever the skin.
    EXPECT_EQ(Templates::Get("weapon-wind")->GetComponentInChildren<SpriteRenderer>(true)->sprite,
              "wind-blade")
        << "the shared template keeps its own";
    Frames(120);
    EXPECT_EQ(Lost("dummy-near"), 72) << "the critical swing, (18 + 0) x 4; the blade spawned inside it";
    EXPECT_EQ(Lost("dummy-near-2"), 72) << "the blade passed it within its first tenth of a second";
    EXPECT_EQ(Lost("dummy-mid"), 10) << "the blade's own damage, never critical";
    EXPECT_EQ(Lost("dummy-mid-2"), 10) << "it flies on through what it hits";
    Frames(120);
    EXPECT_EQ(Count("weapon-wind"), 0) << "gone after its 3 s";
}

TEST_F(WeaponsScenarioTest, ASwingAtTheWallPushesTheHeroBackOncePerSwing) {
    LoadPractice("w1");
    held = MoveDirection::Left;
    ASSERT_TRUE(FramesUntil([this] { return Pos().x < -4.5f; }, 200));
    held = MoveDirection::None;
    // Lets the walk die out before the position is noted, so that what follows measures the
    // knock-back alone.
    Frames(10);
    const float x = Pos().x;
    NextRoll(false);
    InputController::fightAction.Raise();
    ASSERT_TRUE(UntilSwingEnds());
    EXPECT_GT(Pos().x, x + 0.2f) << "knocked back from the wall";
    EXPECT_EQ(Count("hero-fx-hit-wall"), 1) << "one strike of the wall, however long the window";
}

TEST_F(WeaponsScenarioTest, JumpingIntoAStandTakesUpItsWeaponAndWalkingUnderneathDoesNot) {
    LoadPractice("w5");
    const float bowStand = level->FindChild("stand-Bow")->transform().position().x;
    held = MoveDirection::Left;
    // The walk passes right under the stand and beyond it, so a pickup by mere horizontal position
    // would show.
    ASSERT_TRUE(FramesUntil([&] { return Pos().x < bowStand; }, 200));
    held = MoveDirection::None;
    Frames(20);
    EXPECT_EQ(stats->weapon->gameObject().name(), "weapon-dante-sword") << "the stands hang above the walk";
    Place(Vec2(bowStand, 0.02f));
    Settle();
    InputController::jumpAction.Raise();
    // Reads the hero's current weapon, since `weapon` still points to the sword he started with;
    // the null check covers a frame in which he holds none.
    ASSERT_TRUE(FramesUntil(
        [this] { return stats->weapon && stats->weapon->gameObject().name() == "weapon-bow"; }, 60));
    Settle();
    InputController::fightAction.Raise();
    EXPECT_EQ(State(), STPlayerState::Fight);
    EXPECT_EQ(view->m_spine->CurrentAnimationName(0), "bow-shot");
}

TEST_F(WeaponsScenarioTest, TheFirstChargeAfterTheEquipFallsAndEveryReleaseLeavesAnAirHoldForTheNext) {
    LoadPractice("w3");
    const float airY = 5;
    // Charges (or taps) in the air and reports how far the hero sank in the next 0.25 s.
    auto sinkWhile = [&](bool charge) {
        Place(Vec2(-8, airY));
        Frame();
        InputController::fightAction.Raise();
        if (!charge)
            InputController::fightExitAction.Raise();
        // Fifteen frames are the 0.25 s measured. In a charge the control is still held here, and
        // its release comes only after the reading.
        Frames(15);
        const float sank = airY - Pos().y;
        InputController::fightExitAction.Raise();
        EXPECT_TRUE(UntilSwingEnds(200));
        // Back on the ground before the next call, so each measurement starts from a finished
        // swing.
        Settle();
        return sank;
    };
    // The order of these four calls matters: each relies on the token that the release in the call
    // before it left behind.
    EXPECT_GT(sinkWhile(true), 0.3f) << "the first charge after the equip has no token: no hold";
    EXPECT_LT(sinkWhile(true), 0.15f)
        << "the release left a token: this charge holds the hero (after its 0.05 s)";
    // A tap is a charge released at once: it spends the token on its own hold and leaves a new one.
    EXPECT_LT(sinkWhile(false), 0.05f);
    // The repeat shows that the tap before it left a token as well as spending one.
    EXPECT_LT(sinkWhile(false), 0.05f);
}

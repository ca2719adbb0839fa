/*
 * Checks how a hittable object answers a hit: hit points, the two-colour bar, knockback, death and
 * the resume afterwards. Hits arrive as "OnHit" messages with a damage record, and hit points, the
 * red bar and the push change within that call, while the white bar, the hiding of the bar and the
 * resume need time to pass. A subclass counts the overridable callbacks and passes each on to the
 * base class, so the normal behaviour still runs.
 */
#include <cmath>
#include <string>
#include <vector>

#include "enemies/EnemyFixture.h"

using namespace platform;

namespace {
// Counts the deaths and their finishes a subclass sees.
class CountingTarget : public STObjectInteractive {
public:
    int deaths = 0, finishes = 0, resumes = 0;
    // Counts the call and then hands over to the base, which carries the death on to its finish;
    // without that call the finish would not be reached from here.
    void Dead() override {
        ++deaths;
        STObjectInteractive::Dead();
    }
    void OnDeadFinish() override {
        ++finishes;
        STObjectInteractive::OnDeadFinish();
    }
    void OnResumeAfterHit() override {
        ++resumes;
        STObjectInteractive::OnResumeAfterHit();
    }
};
} // namespace

class STObjectInteractiveTest : public EnemyFixture {
protected:
    void SetUp() override {
        EnemyFixture::SetUp();
        ComponentRegistry::Add<CountingTarget, STObjectInteractive>("CountingTarget");
    }
    // The hit points and the dead key are set on the template, so the copy already has them when
    // it is created and its bar is first drawn.
    CountingTarget* Make(bool withBar, float maxHP = 100) {
        GameObject* source = nullptr;
        CountingTarget* t = MakeTemplate<CountingTarget>(source, withBar);
        t->maxHP = maxHP;
        t->deadKeyTrigger = "gate-open";
        return Spawn<CountingTarget>(*source);
    }
    // A missing bar gives -1, which cannot be confused with an empty bar of width 0.
    static float Width(const Ref<SpriteRenderer>& bar) { return bar.Get() ? bar->size.x : -1; }
    // Finds the white bar by name under the bar group, so it needs a target made with a bar.
    static const SpriteRenderer* White(const CountingTarget& t) {
        GameObject* w = t.HealthBarGroup()->FindChild(STObjectInteractive::HP_WHITE_NAME);
        return w->GetComponent<SpriteRenderer>();
    }
};

TEST_F(STObjectInteractiveTest, TheBarShowsTheLossInRedThenWhiteAndEmptiesAtDeath) {
    CountingTarget* t = Make(true);
    const float full = STObjectInteractive::MAX_WIDTH_PROGRESS;
    ASSERT_FLOAT_EQ(Width(t->healthProgress), full);
    EXPECT_FALSE(t->HealthBarGroup()->activeSelf()) << "hidden until the first hit";

    // 30 off 100 leaves 70, so the red bar shrinks to 0.7 of its full width within the call.
    SendMessage(t->gameObject(), "OnHit", std::any(Record(30, Vec2(3, 0))));
    EXPECT_FLOAT_EQ(t->currentHP(), 70);
    EXPECT_FLOAT_EQ(Width(t->healthProgress), full * 0.7f) << "the red bar drops at once";
    EXPECT_TRUE(t->HealthBarGroup()->activeSelf());
    Seconds(0.25f);
    EXPECT_FLOAT_EQ(White(*t)->size.x, full) << "the white bar waits, so the loss shows in two colours";
    Seconds(0.35f);
    EXPECT_NEAR(White(*t)->size.x, full * 0.7f, 1e-4f) << "then trails the red bar down";
    // The three waits add up to 1.6 s, just past the 1.5 s after which the bar hides.
    Seconds(1.0f);
    EXPECT_FALSE(t->HealthBarGroup()->activeSelf()) << "hidden 1.5 s after the hit";

    SendMessage(t->gameObject(), "OnHit", std::any(Record(500, Vec2(3, 0))));
    EXPECT_FLOAT_EQ(t->currentHP(), 0) << "hit points below 0 are stored as 0";
    EXPECT_FLOAT_EQ(Width(t->healthProgress), 0);
    EXPECT_TRUE(t->isDead());
    EXPECT_EQ(t->deaths, 1);
    EXPECT_TRUE(t->HealthBarGroup()->activeSelf());
    // Much shorter than the 1.5 s above: after a death the bar does not wait out that time.
    Seconds(0.55f);
    EXPECT_NEAR(White(*t)->size.x, 0, 1e-4f);
    EXPECT_FALSE(t->HealthBarGroup()->activeSelf())
        << "the emptied bar goes as soon as the white bar is down";
}

TEST_F(STObjectInteractiveTest, ASecondHitRestartsTheWhiteTrailFromTheRedWidthBeforeIt) {
    CountingTarget* t = Make(true);
    const float full = STObjectInteractive::MAX_WIDTH_PROGRESS;
    SendMessage(t->gameObject(), "OnHit", std::any(Record(20, Vec2(3, 0))));
    Seconds(0.1f);
    // The second hit comes 0.1 s after the first and takes the hit points from 80 to 60, so the
    // red width just before it is 0.8 of full.
    SendMessage(t->gameObject(), "OnHit", std::any(Record(20, Vec2(3, 0))));
    Seconds(0.25f);
    // It is now 0.35 s since the first hit, when its own trail would have begun, but only 0.25 s
    // since the second, which restarted the wait.
    EXPECT_FLOAT_EQ(White(*t)->size.x, full) << "the first hit's trail never starts";
    Step();
    Step();
    Step();
    // The tolerance allows for the bar having already moved a little from 0.8 towards 0.6 in these
    // three steps.
    EXPECT_NEAR(White(*t)->size.x, full * 0.8f, 0.04f) << "jumps to the red width from before the second hit";
    Seconds(0.25f);
    EXPECT_NEAR(White(*t)->size.x, full * 0.6f, 1e-4f);
}

TEST_F(STObjectInteractiveTest, TheDeadKeyReachesTheBusOnceWhetherOrNotABarIsSet) {
    for (bool withBar : {true, false}) {
        SCOPED_TRACE(withBar ? "with a bar" : "without a bar");
        CountingTarget* t = Make(withBar);
        std::vector<std::string> keys;
        Ref<GameObject> source;
        Subscription sub = GameController::triggerEvent.Add(
            [&](const std::string& key, bool state, const Ref<GameObject>& from) {
                EXPECT_TRUE(state);
                keys.push_back(key);
                source = from;
            });
        // Three hits of 60 against 100: 40 left, then dead, then a hit on a dead object, which
        // must not send the key or count a death again.
        for (int i = 0; i < 3; ++i)
            SendMessage(t->gameObject(), "OnHit", std::any(Record(60, Vec2(3, 0))));
        EXPECT_EQ(keys, std::vector<std::string>{"gate-open"});
        EXPECT_EQ(source.Get(), &t->gameObject());
        EXPECT_EQ(t->deaths, 1);
        EXPECT_EQ(t->finishes, 1) << "no dead animation: the death finishes at once";
    }
}

TEST_F(STObjectInteractiveTest, AMaximumOfZeroDrawsAnEmptyBar) {
    CountingTarget* t = Make(true, 0);
    EXPECT_FLOAT_EQ(Width(t->healthProgress), 0);
    // With a maximum of 0 the fill ratio would be 0 / 0, which is not a number; this catches such
    // a width reaching the bar.
    EXPECT_TRUE(std::isfinite(White(*t)->size.x));
    EXPECT_EQ(t->deaths, 0) << "drawing the bar at creation kills nothing";
}

TEST_F(STObjectInteractiveTest, KnockbackPushesUpAndAwayFromTheAttacker) {
    struct Case {
        const char* what;
        Vec2 attacker;
        bool onlyUp;
        Vec2 direction;
    };
    // One over the square root of 2: the push is diagonal, with equal parts sideways and vertical.
    const float d = 0.70710678f;
    const Case cases[] = {
        {"attacker on the right", {2, 0}, true, {-d, d}},
        {"attacker on the left", {-2, 0}, true, {d, d}},
        {"level in x counts as right", {0, -1}, true, {-d, d}},
        {"above, only up", {2, 2}, true, {-d, d}},
        {"above, down allowed", {2, 2}, false, {-d, -d}},
        {"above left, down allowed", {-2, 2}, false, {d, -d}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CountingTarget* t = Make(false);
        t->onlyKnockbackUp = c.onlyUp;
        Rigidbody2D* body = t->myRigidbody.Get();
        ASSERT_NE(body, nullptr);
        // A mass other than 1 shows that the strength acts as an impulse divided by mass: 500 / 2
        // = 250, times 0.7071, gives about 176.8 on each axis.
        body->SetMass(2);
        SendMessage(t->gameObject(), "OnHit", std::any(Record(1, c.attacker)));
        // Read before any step, so the velocity is the push alone.
        const Vec2 v = body->velocity();
        EXPECT_NEAR(v.x, c.direction.x * 500 / 2, 1e-2f);
        EXPECT_NEAR(v.y, c.direction.y * 500 / 2, 1e-2f);
        Destroy(&t->gameObject());
        Step();
    }
}

TEST_F(STObjectInteractiveTest, OnlyADynamicBodyWithAStrengthIsPushed) {
    struct Case {
        const char* what;
        BodyType type;
        float strength;
        bool knockable;
    };
    // Each row breaks just one of the conditions for a push and keeps the other two, so a failure
    // points to the condition that was ignored.
    const Case cases[] = {{"kinematic", BodyType::Kinematic, 500, true},
                          {"no strength", BodyType::Dynamic, 0, true},
                          {"not knockable", BodyType::Dynamic, 500, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CountingTarget* t = Make(false);
        t->myRigidbody->SetBodyType(c.type);
        t->knockbackStrength = c.strength;
        t->canBeKnockback = c.knockable;
        SendMessage(t->gameObject(), "OnHit", std::any(Record(1, Vec2(2, 0))));
        EXPECT_EQ(t->myRigidbody->velocity(), Vec2());
        EXPECT_FLOAT_EQ(t->currentHP(), 99) << "the rest of the response still happens";
    }
}

TEST_F(STObjectInteractiveTest, HitsWithoutAnAnimationResumeOnceASecondAfterTheLast) {
    CountingTarget* t = Make(false);
    SendMessage(t->gameObject(), "OnHit", std::any(Record(0, Vec2(2, 0))));
    Seconds(0.5f);
    SendMessage(t->gameObject(), "OnHit", std::any(Record(0, Vec2(2, 0))));
    // 1.4 s after the first hit and 0.9 s after the second. If the second had not restarted the
    // one-second wait, a resume would already have been counted at 1.0 s.
    Seconds(0.9f);
    EXPECT_EQ(t->resumes, 0);
    Seconds(0.2f);
    // At 1.6 s the second hit's wait is over, and the two hits together give one resume.
    EXPECT_EQ(t->resumes, 1);
    EXPECT_FLOAT_EQ(t->currentHP(), 100) << "a hit of 0 takes nothing";
}

TEST_F(STObjectInteractiveTest, AnUnkillableObjectKeepsItsHitPointsAndHidesItsBar) {
    CountingTarget* t = Make(true);
    // Damage of 1000 would empty the bar, but with this off the hit points stay at 100. No time
    // passes before the checks, so the bar is hidden right after the hit.
    t->canBeKilled = false;
    SendMessage(t->gameObject(), "OnHit", std::any(Record(1000, Vec2(2, 0))));
    EXPECT_FLOAT_EQ(t->currentHP(), 100);
    EXPECT_FALSE(t->HealthBarGroup()->activeSelf());
    EXPECT_NE(t->myRigidbody->velocity(), Vec2()) << "but it is still pushed";
}

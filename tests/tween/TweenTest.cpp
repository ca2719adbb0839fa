/*
 * Single tweens are checked by stepping time and reading the property their setter writes. A Step
 * without a duration runs 0.25 s frames, so one step takes a 1 s linear tween a quarter of the
 * way. A To tween reads its start value when it starts, not when it is made, and ends by
 * completing or by being killed, which fire different callbacks. After that its handle is dead,
 * unless auto-kill was switched off, in which case a completed tween can be played again.
 */
#include "platform/tween/Tweens.h"
#include "support/TweenFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace platform;

namespace {
using TweenTest = TweenFixture;
} // namespace

TEST_F(TweenTest, DefaultEaseIsOutQuadAndTheSetterRunsEveryUpdateEndingOnTheEnd) {
    int writes = 0, updates = 0, completes = 0;
    Tweens::To(
        GetX(), [&](float v) { x = v, ++writes; }, 10, 1.f)
        .OnUpdate([&] { ++updates; })
        .OnComplete([&] { ++completes; });
    Step(1);
    EXPECT_FLOAT_EQ(x, 4.375f); // OutQuad(0.25) = 0.4375
    Step(1);
    EXPECT_FLOAT_EQ(x, 7.5f);
    Step(2);
    EXPECT_EQ(x, 10.f);
    EXPECT_EQ(writes, 4);
    EXPECT_EQ(updates, 4);
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(Tweens::ActiveCount(), 0) << "auto-killed after completing";
    // Two more frames must write nothing, which shows that the dead tween has let go of the
    // property.
    Step(2);
    EXPECT_EQ(writes, 4);
}

TEST_F(TweenTest, IntTweensStepThroughWholeNumbersAndEndExactlyOnTarget) {
    struct Case {
        int from, to;
        Ease ease;
        float dt;
    } cases[] = {
        {0, 7, Ease::Linear, 0.25f},  {0, 1000, Ease::OutQuad, 0.1f}, {5, -3, Ease::InCubic, 0.3f},
        {0, 3, Ease::OutBack, 0.07f}, {10, 10, Ease::Linear, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + " -> " + std::to_string(c.to));
        Tweens::ResetForTests();
        int value = c.from;
        std::vector<int> seen;
        Tweens::To([&] { return value; }, [&](int v) { value = v, seen.push_back(v); }, c.to, 1.f)
            .SetEase(c.ease);
        // 40 frames cover the 1 s even at the smallest step, 40 x 0.07 = 2.8 s. A curve such as
        // OutBack runs past 1 on the way, so just the last value is held to the target; 10 -> 10
        // must still write.
        Step(40, c.dt);
        ASSERT_FALSE(seen.empty());
        EXPECT_EQ(seen.back(), c.to);
        EXPECT_EQ(value, c.to);
    }
    int coins = 0;
    std::vector<int> shown;
    Tweens::To([&] { return coins; }, [&](int v) { coins = v, shown.push_back(v); }, 7, 1.f)
        .SetEase(Ease::Linear);
    Step(4);
    EXPECT_EQ(shown, (std::vector<int>{2, 4, 5, 7})); // round(7 x 0.25) = 2, round(3.5) = 4, round(5.25) = 5
}

TEST_F(TweenTest, KillLeavesTheValueAndNeverCompletesWhileKillCompleteEndsFirst) {
    std::vector<std::string> events;
    TweenHandle t = Tweens::To(GetX(), SetX(), 10, 1.f)
                        .SetEase(Ease::Linear)
                        .OnComplete([&] { events.push_back("complete"); })
                        .OnKill([&] { events.push_back("kill"); });
    Step(2);
    // A plain kill stops at 0.5 s and leaves x at 5, halfway, with onKill as the one callback.
    t.Kill();
    EXPECT_EQ(x, 5.f);
    EXPECT_EQ(events, (std::vector<std::string>{"kill"}));
    EXPECT_FALSE(t.IsActive());
    Step(4);
    EXPECT_EQ(x, 5.f);
    // A dead handle does nothing and reads as empty.
    t.Complete();
    t.Restart();
    EXPECT_EQ(events.size(), 1u);
    EXPECT_FALSE(t.IsPlaying());
    EXPECT_EQ(t.Elapsed(), 0.f);

    events.clear();
    // This tween starts from the 5 left behind. Kill(true) first jumps to 20 and completes, then
    // kills, so the callbacks come in that order.
    TweenHandle u =
        Tweens::To(GetX(), SetX(), 20, 1.f).OnComplete([&] { events.push_back("complete"); }).OnKill([&] {
            events.push_back("kill");
        });
    Step(1);
    u.Kill(true);
    EXPECT_EQ(x, 20.f);
    EXPECT_EQ(events, (std::vector<std::string>{"complete", "kill"}));
}

TEST_F(TweenTest, KillTargetStopsOnlyThatTargetsTweens) {
    int killed = 0, completed = 0;
    float a = 0, b = 0, c = 0;
    // The getter and setter hold v by reference, so the floats must outlive the tweens.
    auto make = [&](float& v, uint64_t target) {
        return Tweens::To([&v] { return v; }, [&v](float n) { v = n; }, 1, 1.f)
            .SetTarget(target)
            .OnKill([&] { ++killed; })
            .OnComplete([&] { ++completed; });
    };
    make(a, 7);
    make(b, 7);
    make(c, 8);
    TweenHandle untargeted = Tweens::To(GetX(), SetX(), 1, 1.f);
    Step(1);
    EXPECT_TRUE(Tweens::IsTweening(7));
    // Killing by target fires onKill for a and b, unlike the destroyed target in the next test,
    // which fires nothing.
    Tweens::KillTarget(7);
    Tweens::KillTarget(0); // 0 is "no target", not a target
    EXPECT_EQ(killed, 2);
    EXPECT_EQ(completed, 0);
    EXPECT_FALSE(Tweens::IsTweening(7));
    EXPECT_TRUE(Tweens::IsTweening(8));
    EXPECT_TRUE(untargeted.IsActive());
    const float aWhenKilled = a;
    Step(4);
    EXPECT_EQ(a, aWhenKilled);
    EXPECT_EQ(c, 1.f);
    EXPECT_EQ(completed, 1);
}

TEST_F(TweenTest, DestroyedTargetKillsItsTweensWithoutAnyCallback) {
    int callbacks = 0;
    auto count = [&] { ++callbacks; };
    TweenHandle t = Tweens::To(GetX(), SetX(), 10, 1.f).SetTarget(42).OnKill(count).OnComplete(count);
    Tweens::To(GetY(), SetY(), 10, 1.f).SetTarget(43);
    Step(1);
    const float before = x;
    // A callback could reach for the object that is gone, so neither onKill nor onComplete may
    // run.
    Tweens::OnTargetDestroyed(42);
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(Tweens::ActiveCount(), 1);
    Step(4);
    EXPECT_EQ(callbacks, 0);
    EXPECT_EQ(x, before);
    EXPECT_EQ(y, 10.f);
}

TEST_F(TweenTest, KillingFromInsideCallbacksIsSafe) {
    // Its own update: the kill takes effect when the callback returns, nothing more of it runs.
    int ownUpdates = 0, ownCompletes = 0;
    // The handle exists before the tween so that the callback can capture it by reference; it is
    // filled before the first update runs.
    TweenHandle self;
    self = Tweens::To(GetX(), SetX(), 1, 1.f)
               .OnUpdate([&] {
                   if (++ownUpdates == 2)
                       self.Kill();
               })
               .OnComplete([&] { ++ownCompletes; });

    // Another tween's update kills one created before it (already moved this frame) and one created after.
    int beforeWrites = 0, afterWrites = 0;
    TweenHandle before = Tweens::To(
        GetY(), [&](float) { ++beforeWrites; }, 1, 1.f);
    TweenHandle after;
    // Updates run in creation order, so this killer comes between the two. In the first frame the
    // earlier tween has written once already, and the later one has not had its turn.
    Tweens::To(
        GetY(), [](float) {}, 1, 1.f)
        .OnUpdate([&] {
            before.Kill();
            after.Kill();
            Tweens::KillTarget(5); // kill-by-target from a callback, the killer's own target included
        })
        .SetTarget(5);
    after = Tweens::To(
        GetY(), [&](float) { ++afterWrites; }, 1, 1.f);

    // Completing kills itself from onComplete and starts a new tween there.
    int kills = 0;
    TweenHandle chained;
    TweenHandle first = Tweens::To(GetP(), SetP(), Vec3{1, 0, 0}, 0.25f).OnKill([&] { ++kills; });
    first.OnComplete([&] {
        first.Kill();
        // Runs from the (1, 0, 0) the first tween ended on, so one more frame takes it to 2.
        chained = Tweens::To(GetP(), SetP(), Vec3{2, 0, 0}, 0.25f).SetEase(Ease::Linear);
    });

    Step(1);
    EXPECT_EQ(beforeWrites, 1);
    EXPECT_EQ(afterWrites, 0);
    EXPECT_EQ(kills, 1) << "killed once though both onComplete and auto-kill ask";
    EXPECT_TRUE(chained.IsActive());
    EXPECT_EQ(p.x, 1.f) << "a tween made in a callback moves from the next update";
    Step(5);
    EXPECT_EQ(ownUpdates, 2);
    EXPECT_EQ(ownCompletes, 0);
    EXPECT_EQ(beforeWrites, 1);
    EXPECT_EQ(afterWrites, 0);
    EXPECT_EQ(p.x, 2.f);
    // The killer is gone too, as it was among the tweens of target 5.
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(TweenTest, KeptTweenFiresCompleteAndRewindAtEveryCrossing) {
    int completes = 0, rewinds = 0;
    TweenHandle drop =
        Tweens::To(GetX(), SetX(), 4, 1.f).SetAutoKill(false).OnComplete([&] { ++completes; }).OnRewind([&] {
            ++rewinds;
        });
    for (int pass = 1; pass <= 3; ++pass) {
        // Four frames reach the end and the fifth must change nothing. The way back below has a
        // spare frame too: 2 + 3 frames for 1 s.
        Step(5);
        EXPECT_EQ(x, 4.f);
        EXPECT_EQ(completes, pass);
        EXPECT_TRUE(drop.IsActive());
        EXPECT_TRUE(drop.IsComplete());
        EXPECT_FALSE(drop.IsPlaying());
        drop.PlayForward(); // already at the end: nothing to do
        Step(1);
        EXPECT_EQ(completes, pass);

        drop.PlayBackwards();
        Step(2);
        EXPECT_GT(x, 0.f);
        EXPECT_LT(x, 4.f);
        Step(3);
        EXPECT_EQ(x, 0.f);
        EXPECT_EQ(rewinds, pass);
        EXPECT_FALSE(drop.IsPlaying());
        // Turns the tween around for the next pass, which starts from 0 again.
        drop.PlayForward();
    }
}

TEST_F(TweenTest, UnscaledTweensRunWhileScaledOnesFreezeAndTimeScaleMultiplies) {
    float popup = 0, paused = 0, fast = 0;
    auto tween = [](float& v) { return Tweens::To([&v] { return v; }, [&v](float n) { v = n; }, 1, 1.f); };
    tween(x).SetEase(Ease::Linear);
    tween(popup).SetEase(Ease::Linear).SetUpdate(UpdateMode::Unscaled);
    TweenHandle p0 = tween(paused).SetEase(Ease::Linear).SetTimeScale(0);
    tween(fast).SetEase(Ease::Linear).SetTimeScale(2);

    // The first argument is the scaled frame time, the second the unscaled one: 0 and 0.25 move
    // popup alone.
    Tweens::Update(0, 0.25f); // the game is paused
    EXPECT_EQ(x, 0.f);
    EXPECT_EQ(popup, 0.25f);
    Tweens::Update(0.25f, 0.25f);
    EXPECT_EQ(x, 0.25f);
    EXPECT_EQ(popup, 0.5f);
    EXPECT_EQ(paused, 0.f);
    EXPECT_TRUE(p0.IsPlaying()) << "time scale 0 holds it without pausing it";
    EXPECT_EQ(fast, 0.5f); // only the second update was scaled
    // Back at scale 1 it goes on from 0, with no catching up on the time it was held.
    p0.SetTimeScale(1);
    Tweens::Update(0.25f, 0.25f);
    EXPECT_EQ(paused, 0.25f);
}

TEST_F(TweenTest, RotationModesFastTakesTheShortWayBeyond360KeepsWholeTurns) {
    // Fast turns at most half a circle: 0 -> 270 goes to -90, and 350 -> 10 goes 20 further to
    // 370. FastBeyond360 takes the numbers as they are, so 350 -> 10 turns back through 180. A
    // relative 2880 is added whole to 10, even in Fast, and gives 2890.
    struct Case {
        float start, end;
        RotateMode mode;
        bool relative;
        float middle, last;
    } cases[] = {
        {0, 270, RotateMode::Fast, false, -45, -90},    {0, 270, RotateMode::FastBeyond360, false, 135, 270},
        {350, 10, RotateMode::Fast, false, 360, 370},   {350, 10, RotateMode::FastBeyond360, false, 180, 10},
        {0, 720, RotateMode::Fast, false, 0, 0},        {0, 720, RotateMode::FastBeyond360, false, 360, 720},
        {10, 2880, RotateMode::Fast, true, 1450, 2890},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.start) + " -> " + std::to_string(c.end));
        Tweens::ResetForTests();
        Vec3 euler{0, 0, c.start};
        Tweens::Rotate([&] { return euler; }, [&](Vec3 v) { euler = v; }, {0, 0, c.end}, 1.f, c.mode)
            .SetEase(Ease::Linear)
            .SetRelative(c.relative);
        Step(2);
        EXPECT_NEAR(euler.z, c.middle, 1e-3f);
        Step(2);
        EXPECT_NEAR(euler.z, c.last, 1e-3f);
        EXPECT_EQ(euler.x, 0.f);
    }
}

TEST_F(TweenTest, LoopTypesRestartYoyoAndIncremental) {
    // Incremental begins a loop where the last one ended, so three loops of 1 end at 3. Yoyo ends
    // at 1 because its third loop runs forwards again; with two it would end at 0.
    struct Case {
        LoopType type;
        float inLoop[3]; // a quarter into each loop
        float last;
    } cases[] = {
        {LoopType::Restart, {0.25f, 0.25f, 0.25f}, 1},
        {LoopType::Yoyo, {0.25f, 0.75f, 0.25f}, 1},
        {LoopType::Incremental, {0.25f, 1.25f, 2.25f}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        Tweens::ResetForTests();
        x = 0;
        int steps = 0, completes = 0;
        Tweens::To(GetX(), SetX(), 1, 1.f)
            .SetEase(Ease::Linear)
            .SetLoops(3, c.type)
            .OnStepComplete([&] { ++steps; })
            .OnComplete([&] { ++completes; });
        // One step looks a quarter into the loop and three finish it, so the loops stay aligned
        // with the frames.
        for (int loop = 0; loop < 3; ++loop) {
            Step(1);
            EXPECT_FLOAT_EQ(x, c.inLoop[loop]) << "loop " << loop;
            Step(3);
        }
        EXPECT_FLOAT_EQ(x, c.last);
        EXPECT_EQ(steps, 3);
        EXPECT_EQ(completes, 1);
    }
}

TEST_F(TweenTest, DelayComesOnceAndStartValuesAreReadWhenTheTweenStarts) {
    int starts = 0, plays = 0;
    std::vector<float> startValues;
    TweenHandle t = Tweens::To(GetX(), SetX(), 10, 1.f)
                        .SetEase(Ease::Linear)
                        .SetDelay(0.5f)
                        .SetLoops(2)
                        .OnStart([&] { ++starts, startValues.push_back(x); })
                        .OnPlay([&] { ++plays; });
    Step(1);
    EXPECT_EQ(plays, 0) << "onPlay comes after the delay";
    x = 6; // moved by someone else during the delay
    // The 0.5 s delay is used up exactly here. The tween starts with no time on it, so x is still
    // the 6 it just read.
    Step(1);
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(plays, 1);
    EXPECT_EQ(startValues, (std::vector<float>{6}));
    EXPECT_EQ(x, 6.f);
    Step(1);
    // At this point x is 7. The three paused frames add nothing, so the next one brings 6 + 4 x
    // 0.5 = 8.
    t.Pause();
    Step(3);
    t.Play();
    Step(1);
    EXPECT_EQ(x, 8.f);
    EXPECT_EQ(plays, 2);
    Step(2); // straight into the second loop: no second delay
    // At exactly 1 s the playhead stands at the start of the second loop, so x reads 6, not 10.
    EXPECT_EQ(x, 6.f);
    Step(1);
    EXPECT_EQ(x, 7.f);
    Step(3);
    EXPECT_EQ(x, 10.f);
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(TweenTest, FromRelativeAndZeroDuration) {
    x = 3;
    // The value given is where the tween begins; it ends on the 3 that x held before.
    Tweens::From(GetX(), SetX(), 0, 1.f).SetEase(Ease::Linear);
    EXPECT_EQ(x, 0.f) << "a from tween jumps at once";
    Step(2);
    EXPECT_EQ(x, 1.5f);
    Step(2);
    EXPECT_EQ(x, 3.f);

    y = 3;
    // Relative adds the 2 to the start value, so y goes from 3 to 5.
    Tweens::To(GetY(), SetY(), 2, 1.f).SetRelative().SetEase(Ease::Linear);
    Step(4);
    EXPECT_EQ(y, 5.f);

    int completes = 0;
    Tweens::To(GetX(), SetX(), 9, 0.f).OnComplete([&] { ++completes; });
    // Adding 10 instead of 1 tells the two callbacks apart in one counter.
    Tweens::DelayedCall(0.5f, [&] { completes += 10; });
    Step(1);
    EXPECT_EQ(x, 9.f);
    EXPECT_EQ(completes, 1);
    Step(1);
    EXPECT_EQ(completes, 11);
}

TEST_F(TweenTest, GotoRestartRewindAndComplete) {
    int steps = 0, completes = 0, rewinds = 0;
    TweenHandle t = Tweens::To(GetX(), SetX(), 10, 1.f)
                        .SetEase(Ease::Linear)
                        .SetLoops(4, LoopType::Yoyo)
                        .SetAutoKill(false)
                        .OnStepComplete([&] { ++steps; })
                        .OnComplete([&] { ++completes; })
                        .OnRewind([&] { ++rewinds; });
    // Counting loops from 0, 2.25 is a quarter into loop 2, which runs forwards: x = 2.5. The
    // later 1.5 is halfway through loop 1, which runs backwards, and the next step to 1.75 brings
    // x down to 2.5.
    t.Goto(2.25);
    EXPECT_EQ(x, 2.5f);
    EXPECT_EQ(steps, 0) << "a goto fires none of the loop ends it skips";
    EXPECT_FALSE(t.IsPlaying());
    t.Goto(1.5, true);
    EXPECT_EQ(x, 5.f);
    EXPECT_TRUE(t.IsPlaying());
    Step(1);
    EXPECT_EQ(x, 2.5f);
    t.Rewind();
    EXPECT_EQ(x, 0.f);
    EXPECT_EQ(rewinds, 1);
    EXPECT_FALSE(t.IsPlaying());
    // Rewind left the tween paused at 0; Restart begins there and plays.
    t.Restart();
    Step(1);
    EXPECT_EQ(x, 2.5f);
    t.Complete();
    EXPECT_EQ(x, 0.f) << "four yoyo loops end where they started";
    EXPECT_EQ(completes, 1);
    EXPECT_TRUE(t.IsActive());
    t.TogglePause();
    EXPECT_FALSE(t.IsPlaying()) << "nothing left to play forwards";
}

TEST_F(TweenTest, TweensOnOneVectorPropertyRunInCreationOrderTheLaterWriteWins) {
    Tweens::To(GetP(), SetP(), Vec3{1, 1, 1}, 1.f).SetEase(Ease::Linear);
    Tweens::To(GetP(), SetP(), Vec3{-4, 0, 2}, 1.f).SetEase(Ease::Linear);
    Step(1);
    // The second started from what the first had just written, and wrote last.
    const Vec3 secondStart{0.25f, 0.25f, 0.25f};
    EXPECT_EQ(p, secondStart + (Vec3{-4, 0, 2} - secondStart) * 0.25f);
    // The first tween keeps writing too, but is overwritten in the same frame, so the second's
    // target stands.
    Step(3);
    EXPECT_EQ(p, (Vec3{-4, 0, 2}));
    Color c = Color::Black();
    Tweens::To([&] { return c; }, [&](Color v) { c = v; }, Color::White(), 1.f).SetEase(Ease::Linear);
    // Black and white share an alpha of 1, so alpha stays put while the other channels reach the
    // middle.
    Step(2);
    EXPECT_EQ(c, (Color{0.5f, 0.5f, 0.5f, 1}));
}

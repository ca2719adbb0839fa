/*
 * Sequences are checked on hand-built timelines. A Step without a duration runs frames of 0.25 s,
 * and the tween legs write the fixture's x and y, so values can be worked out per frame. The
 * builder calls place legs and callbacks first; then playing, jumping, reversing, looping and
 * killing act on the sequence as a whole, and the handle of an appended leg has no more say.
 */
#include "platform/tween/Tweens.h"
#include "support/TweenFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace platform;

namespace {
using TweenSequenceTest = TweenFixture;
} // namespace

TEST_F(TweenSequenceTest, EachLegReadsItsStartWhenThePlayheadReachesIt) {
    // Append puts a leg at the current end and Join starts one together with the last appended:
    // the first leg fills 0..1 s, the callback sits at 1 s, and the second x leg and the y leg
    // share 1..2 s.
    SequenceHandle s = Tweens::Sequence()
                           .Append(Tweens::To(GetX(), SetX(), 10, 1.f).SetEase(Ease::Linear))
                           .AppendCallback([this] { x = 100; })
                           .Append(Tweens::To(GetX(), SetX(), 0, 1.f).SetEase(Ease::Linear))
                           .Join(Tweens::To(GetY(), SetY(), 1, 1.f).SetEase(Ease::Linear));
    EXPECT_EQ(s.Duration(), 2.f);
    Step(2);
    EXPECT_EQ(x, 5.f);
    y = 8; // moved by someone else before its leg starts
    Step(2);
    EXPECT_EQ(x, 100.f) << "the first leg ended at 10, then the callback at 1 s ran";
    Step(2);
    EXPECT_EQ(x, 50.f) << "the second leg started from where the callback left x";
    // The y leg began at 1 s from the 8 set above, so halfway to 1 it stands at 8 - 3.5 = 4.5.
    EXPECT_EQ(y, 4.5f);
    Step(2);
    EXPECT_EQ(x, 0.f);
    EXPECT_EQ(y, 1.f);
    EXPECT_FALSE(s.IsActive());
}

TEST_F(TweenSequenceTest, AppendJoinInsertIntervalsAndLegDelaysShareOneTimeline) {
    std::vector<std::string> order;
    auto mark = [&](std::string name) { return [&order, name] { order.push_back(name); }; };
    // Before the prepend, a mark's name gives its time. The last leg is appended at 1.25, after 1
    // s and the interval, waits its 0.25 and runs 1 s to 2.5. Prepending 0.5 moves all of them and
    // makes the length 3.
    SequenceHandle s = Tweens::Sequence()
                           .Append(Tweens::DelayedCall(1.f, mark("a@1")))
                           .Join(Tweens::DelayedCall(0.5f, mark("join@0.5")))
                           .AppendInterval(0.25f)
                           .Append(Tweens::DelayedCall(1.f, mark("delayed@2.5")).SetDelay(0.25f))
                           .Insert(0.75f, Tweens::DelayedCall(0.5f, mark("insert@1.25")))
                           .InsertCallback(1.5f, mark("callback@1.5"))
                           .PrependInterval(0.5f);
    EXPECT_FLOAT_EQ(s.Duration(), 3.f);
    std::vector<std::string> expected{"join@0.5", "a@1", "insert@1.25", "callback@1.5", "delayed@2.5"};
    std::vector<float> times;
    // One time is stored per update, which suffices because no two marks fall into the same 0.25 s
    // frame.
    s.OnUpdate([&] {
        if (order.size() > times.size())
            times.push_back(s.Elapsed());
    });
    Step(12);
    EXPECT_EQ(order, expected);
    EXPECT_EQ(times, (std::vector<float>{1.f, 1.5f, 1.75f, 2.f, 3.f})) << "each shifted by the prepended 0.5";
}

TEST_F(TweenSequenceTest, GotoAcrossVeryManyLoopsKeepsYoyoParity) {
    struct Case {
        LoopType type;
        double at;
        float x;
    } cases[] = {
        {LoopType::Yoyo, 1000001.25, 7.5f}, // odd loop: backwards
        {LoopType::Yoyo, 2000000.25, 2.5f},
        {LoopType::Restart, 1000001.25, 2.5f},
        {LoopType::Yoyo, 999999.75, 2.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.at);
        Tweens::ResetForTests();
        x = 0;
        int callbacks = 0;
        SequenceHandle s = Tweens::Sequence()
                               .Append(Tweens::To(GetX(), SetX(), 5, 0.5f).SetEase(Ease::Linear))
                               .Append(Tweens::To(GetX(), SetX(), 10, 0.5f).SetEase(Ease::Linear))
                               .InsertCallback(0.5f, [&] { ++callbacks; })
                               .SetLoops(-1, c.type);
        // 1000001.25 is 0.25 into loop 1000001, an odd one, so a yoyo runs it backwards and stands
        // at 0.75: halfway through the second leg, x = 7.5. Under Restart the same time gives 2.5.
        s.Goto(c.at);
        EXPECT_FLOAT_EQ(x, c.x);
        EXPECT_EQ(callbacks, 0) << "a goto fires nothing it jumps over";
        Step(1, 0.25f);
        EXPECT_FLOAT_EQ(x, c.x) << "a goto without andPlay leaves it paused";
        s.Play();
        Step(1, 0.125f);
        EXPECT_NE(x, c.x);
    }
}

TEST_F(TweenSequenceTest, CallbacksFireWhenCrossedInEitherDirection) {
    int atStart = 0, middle = 0, atEnd = 0, completes = 0, rewinds = 0;
    // The callbacks sit at 0, 0.5 and 1 s. One at either end fires when the playhead arrives
    // there; on the very first play the one at 0 fires as well.
    SequenceHandle s = Tweens::Sequence()
                           .Append(Tweens::To(GetX(), SetX(), 1, 1.f))
                           .PrependCallback([&] { ++atStart; })
                           .InsertCallback(0.5f, [&] { ++middle; })
                           .AppendCallback([&] { ++atEnd; })
                           .SetAutoKill(false)
                           .OnComplete([&] { ++completes; })
                           .OnRewind([&] { ++rewinds; });
    // Four frames reach the end; the fifth shows that nothing fires again while the sequence rests
    // there.
    Step(5);
    EXPECT_EQ(atStart, 1);
    EXPECT_EQ(middle, 1);
    EXPECT_EQ(atEnd, 1);
    EXPECT_EQ(completes, 1);
    s.PlayBackwards();
    Step(1);
    EXPECT_EQ(atEnd, 1) << "leaving the end is not crossing it";
    Step(4);
    EXPECT_EQ(middle, 2);
    EXPECT_EQ(atStart, 2);
    EXPECT_EQ(rewinds, 1);
    EXPECT_EQ(x, 0.f);
    s.PlayForward();
    Step(5);
    EXPECT_EQ(atStart, 2) << "leaving the start is not crossing it";
    EXPECT_EQ(middle, 3);
    EXPECT_EQ(atEnd, 2);
    EXPECT_EQ(completes, 2);
}

TEST_F(TweenSequenceTest, LoopsReplayLegsAndCallbacksAndYoyoCrossesBack) {
    int legCompletes = 0, middle = 0, steps = 0;
    Tweens::Sequence()
        .Append(Tweens::To(GetX(), SetX(), 4, 1.f).SetEase(Ease::Linear).OnComplete([&] { ++legCompletes; }))
        .InsertCallback(0.5f, [&] { ++middle; })
        .SetLoops(3, LoopType::Restart)
        .OnStepComplete([&] { ++steps; });
    // 1.25 s is a quarter into the second loop, so x has gone back to 0 and risen to 1.
    Step(5);
    EXPECT_EQ(x, 1.f) << "a restart loop begins from the legs' start values";
    Step(7);
    EXPECT_EQ(x, 4.f);
    EXPECT_EQ(legCompletes, 3);
    EXPECT_EQ(middle, 3);
    EXPECT_EQ(steps, 3);

    x = 0;
    middle = 0;
    Tweens::Sequence()
        .Append(Tweens::To(GetX(), SetX(), 4, 1.f).SetEase(Ease::Linear))
        .InsertCallback(0.5f, [&] { ++middle; })
        .SetLoops(2, LoopType::Yoyo);
    // Also 1.25 s, but the second loop runs backwards: 0.75 of 4 is 3. The callback at 0.5 is
    // crossed once each way.
    Step(5);
    EXPECT_EQ(x, 3.f);
    Step(3);
    EXPECT_EQ(x, 0.f);
    EXPECT_EQ(middle, 2);
}

TEST_F(TweenSequenceTest, OwnTimeScaleAndKillingTheSequenceStopsItsLegs) {
    int legKills = 0;
    SequenceHandle s =
        Tweens::Sequence().Append(Tweens::To(GetX(), SetX(), 8, 2.f).SetEase(Ease::Linear)).SetTimeScale(2);
    // At scale 2 a 0.25 s frame advances 0.5 s, a quarter of the 2 s leg, so x = 2.
    Step(1);
    EXPECT_EQ(x, 2.f);
    EXPECT_EQ(s.Elapsed(), 0.5f);
    s.SetTimeScale(0);
    Step(4);
    EXPECT_EQ(x, 2.f);
    s.SetTimeScale(1);
    Step(1);
    EXPECT_EQ(x, 3.f);

    TweenHandle leg = Tweens::To(GetY(), SetY(), 1, 1.f).OnKill([&] { ++legKills; });
    SequenceHandle t = Tweens::Sequence().Append(leg);
    EXPECT_FALSE(leg.IsActive()) << "a leg belongs to its sequence";
    // The handle went dead when the leg was appended, so this must not stop y from moving.
    leg.Kill(); // no individual control
    Step(1);
    EXPECT_GT(y, 0.f);
    t.Kill();
    const float yWhenKilled = y;
    Step(4);
    EXPECT_EQ(y, yWhenKilled);
    EXPECT_EQ(legKills, 0) << "legs die with their sequence, silently";
    EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenSequenceTest, ADestroyedLegTargetStopsThatLegOnlyTheSequenceKeepsTime) {
    int completes = 0;
    Tweens::Sequence()
        .Append(Tweens::To(GetX(), SetX(), 1, 1.f).SetEase(Ease::Linear).SetTarget(11))
        .Join(Tweens::To(GetY(), SetY(), 1, 1.f).SetEase(Ease::Linear).SetTarget(12))
        .OnComplete([&] { ++completes; });
    Step(2);
    EXPECT_TRUE(Tweens::IsTweening(11));
    // Stopped at 0.5 s, the x leg stays at 0.5, while y goes on and the sequence still completes
    // at 1 s.
    Tweens::OnTargetDestroyed(11);
    EXPECT_FALSE(Tweens::IsTweening(11));
    Step(1);
    EXPECT_EQ(x, 0.5f);
    EXPECT_EQ(y, 0.75f);
    Step(1);
    EXPECT_EQ(y, 1.f);
    EXPECT_EQ(completes, 1);
}

TEST_F(TweenSequenceTest, KillingTheSequenceFromInsideItsLegsOrCallbacksIsSafe) {
    int laterLeg = 0, kills = 0;
    // Declared first and assigned after, because a callback captures it by reference and looks it
    // up when it runs.
    SequenceHandle s;
    s = Tweens::Sequence()
            .Append(Tweens::To(GetX(), SetX(), 1, 0.5f).OnComplete([&] { s.Kill(); }))
            .Join(Tweens::To(GetY(), SetY(), 1, 0.5f).OnUpdate([&] { ++laterLeg; }))
            .Append(Tweens::To(GetY(), SetY(), 5, 0.5f).OnStart([&] { ++laterLeg; }))
            .OnKill([&] { ++kills; });
    Step(1);
    EXPECT_EQ(laterLeg, 1);
    Step(1); // the first leg completes and kills the sequence: the joined leg after it never draws again
    EXPECT_EQ(laterLeg, 1);
    EXPECT_EQ(kills, 1);
    EXPECT_FALSE(s.IsActive());
    Step(4);
    EXPECT_EQ(laterLeg, 1);

    SequenceHandle t;
    t = Tweens::Sequence().AppendInterval(1).InsertCallback(0.5f, [&] {
        // The callback ends its own sequence and then everything else while the update that called
        // it is still running.
        t.Kill();
        Tweens::KillAll();
    });
    Step(4);
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

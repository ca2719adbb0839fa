/*
 * Drives coroutines on a host component frame by frame and checks when they resume and what ends
 * them. Each routine writes to a Trace, and the tests compare its events after a known number of
 * steps. A routine runs at once up to its first wait and then continues inside later steps. It
 * ends early by its handle, by its owner's deactivation or destruction, or by the death of an
 * object it is bound to.
 */
#include <string>
#include <vector>

#include "platform/routine/Routine.h"
#include "platform/scene/Scene.h"
#include "platform/time/Time.h"
#include "support/EngineFixture.h"

using namespace platform;

namespace {
class Host : public Component {};

struct Trace {
    std::vector<std::string> events;
    void operator()(std::string e) { events.push_back(std::move(e)); }
};

// The wait and the name are taken by value because the coroutine outlives the call and keeps its
// own copies while suspended. The trace is a reference, so it must outlive the routine.
Routine Waits(Trace& t, WaitAwaiter wait, std::string name) {
    t(name + " begin");
    co_await std::move(wait);
    t(name + " end @" + std::to_string(Time::frameCount()));
}

class RoutineTest : public EngineFixture {
protected:
    Host* host = nullptr;
    void SetUp() override {
        EngineFixture::SetUp();
        host = CreateObject("host")->AddComponent<Host>();
    }
};
} // namespace

TEST_F(RoutineTest, BodyRunsToItsFirstWaitAndResumesOnTheRightFrame) {
    // At 60 fps half a second is 30 frames. A wait of zero seconds still gives up the current
    // frame and resumes in the next.
    struct Case {
        const char* name;
        WaitAwaiter wait;
        int64_t expectedFrame; // starting in frame 0, 60 fps
    } cases[] = {
        {"next", NextFrame(), 1},   {"frames3", Frames(3), 3},          {"zeroSeconds", Seconds(0), 1},
        {"half", Seconds(0.5), 30}, {"realHalf", RealSeconds(0.5), 30},
    };
    for (auto& c : cases) {
        Trace t;
        // Expected frames count from 0, so each case restarts the engine, and the host has to be
        // created again with it.
        Engine::ResetForTests();
        host = CreateObject("host")->AddComponent<Host>();
        host->StartCoroutine(Waits(t, c.wait, c.name));
        ASSERT_EQ(t.events.size(), 1u) << "runs synchronously to its first wait: " << c.name;
        Step(40);
        ASSERT_EQ(t.events.size(), 2u) << c.name;
        EXPECT_EQ(t.events[1], std::string(c.name) + " end @" + std::to_string(c.expectedFrame)) << c.name;
    }
}

TEST_F(RoutineTest, ScaledWaitsFreezeWhilePausedRealWaitsDoNot) {
    Trace t;
    host->StartCoroutine(Waits(t, Seconds(0.25), "scaled"));
    host->StartCoroutine(Waits(t, RealSeconds(0.25), "real"));
    auto pause = TimeScale::Pause(PauseReason::PausePanel);
    // Both waits need 15 frames. After 30 paused frames the trace holds two begins and only the
    // real-time end.
    Step(30);
    ASSERT_EQ(t.events.size(), 3u);
    // rfind from position 0 is a prefix test, so the frame number in the text does not matter.
    EXPECT_EQ(t.events[2].rfind("real end", 0), 0u);
    pause.Release();
    Step(30);
    EXPECT_EQ(t.events.size(), 4u);
}

TEST_F(RoutineTest, StopOwnerDeathAndDeactivationEndRoutines) {
    Trace t;
    // A coroutine lambda reads its captures through the closure object, so the closure must stay
    // alive as long as any routine made from it.
    auto forever = [&t]() -> Routine {
        for (;;) {
            co_await NextFrame();
            t("tick");
        }
    };
    RoutineHandle h = host->StartCoroutine(forever());
    Step(2);
    EXPECT_EQ(t.events.size(), 2u);
    h.Stop();
    h.Stop(); // stopping a stopped routine is a no-op
    Step(2);
    EXPECT_EQ(t.events.size(), 2u);

    host->StartCoroutine(forever());
    host->StartCoroutine(forever()); // concurrent runs of one body are independent
    Step();
    EXPECT_EQ(t.events.size(), 4u);
    host->gameObject().SetActive(false);
    Step();
    EXPECT_EQ(t.events.size(), 4u) << "deactivation ends the owner's routines";
    {
        LogCapture log;
        EXPECT_FALSE(host->StartCoroutine(forever()).running()) << "refused while inactive";
        EXPECT_TRUE(log.Contains("inactive"));
    }
    // Activation does not bring the two ended routines back, so only the new one adds a tick.
    host->gameObject().SetActive(true);
    host->StartCoroutine(forever());
    Destroy(&host->gameObject());
    Step(3);
    EXPECT_EQ(t.events.size(), 5u) << "one tick in the destroy frame, none after";
}

TEST_F(RoutineTest, PredicateAwaitAndNestedRoutines) {
    Trace t;
    bool ready = false;
    auto child = [&t]() -> Routine {
        co_await Frames(2);
        t("child done");
    };
    auto parent = [&]() -> Routine {
        co_await Until([&] { return ready; });
        t("ready");
        // The parent stays suspended until the child has finished, so its last event has to follow
        // the child's.
        co_await child();
        t("parent after child");
    };
    host->StartCoroutine(parent());
    Step(5);
    EXPECT_TRUE(t.events.empty());
    ready = true;
    Step(1);
    ASSERT_EQ(t.events.size(), 1u);
    Step(3);
    EXPECT_EQ(t.events, (std::vector<std::string>{"ready", "child done", "parent after child"}));
}

TEST_F(RoutineTest, BoundGuardEndsTheRoutineAtItsObjectsDeath) {
    Trace t;
    GameObject* target = CreateObject("target");
    // The use count reveals when the coroutine frame is freed: the frame holds one copy, so the
    // count falls back to 1 only once that is destroyed.
    auto held = std::make_shared<int>(0);
    auto body = [&t](std::shared_ptr<int> keep) -> Routine {
        co_await Seconds(10);
        t("ran");
    };
    RoutineHandle h = host->StartCoroutine(body(held));
    // The routine now depends on the target as well as on its owner, the host, which stays alive
    // here.
    h.BindTo(RefBase(target));
    Step(2);
    EXPECT_TRUE(h.running());
    Destroy(target);
    Step();
    EXPECT_FALSE(h.running()) << "ended at the death, not when its wait would end";
    EXPECT_EQ(held.use_count(), 1) << "the body's locals are released at the death";
    Step(5);
    EXPECT_TRUE(t.events.empty());
}

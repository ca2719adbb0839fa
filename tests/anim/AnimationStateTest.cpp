/*
 * Checks how animation playback reports itself and poses a skeleton, using small clips parsed from
 * a JSON string. A recorder turns listener calls into lines of text, so a test compares whole
 * sequences, order included. Update advances time and raises events, while Apply writes the pose,
 * which the tests read from the arm bone. The arm's setup rotation is 10 and keyed angles add to
 * it, so clip "a" gives 50 and clip "b" gives 90.
 */
#include "platform/anim/AnimationState.h"
#include "platform/anim/Skeleton.h"
#include "platform/log/Log.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace platform;

namespace {
// Durations and key times are binary fractions so that summed frame times land exactly on them.
const char* CLIPS = R"({
  "name": "clips",
  "bones": [{"name": "root"}, {"name": "arm", "parent": "root", "rotation": 10}],
  "slots": [{"name": "body", "bone": "arm", "attachment": "box"}],
  "skins": {"default": {"body": {"box": {"type": "box", "width": 1, "height": 1},
                                 "other": {"type": "box", "width": 2, "height": 2}}}},
  "events": {"zero": {}, "e": {"int": 7}},
  "animations": {
    "a": {"duration": 1, "events": [{"time": 0, "name": "zero"}, {"time": 0.5, "name": "e"}],
          "bones": {"arm": {"rotate": [{"time": 0, "angle": 40}]}}},
    "b": {"duration": 0.5, "events": [{"time": 0.25, "name": "e", "int": 9}],
          "bones": {"arm": {"rotate": [{"time": 0, "angle": 80}]}}},
    "c": {"duration": 0.25},
    "ramp": {"bones": {"arm": {"rotate": [{"time": 0, "angle": 0}, {"time": 1, "angle": 100}]}}},
    "steps": {"bones": {"arm": {"rotate": [{"time": 0, "angle": 0, "curve": "stepped"}, {"time": 1, "angle": 100}]}},
              "slots": {"body": {"attachment": [{"time": 0.5, "name": "other"}]}}}
  }
})";

// Parsed once on the first call and then shared. The data is const, so one test cannot alter it
// for the next.
std::shared_ptr<const SkeletonData> Clips() {
    static auto data = SkeletonData::Parse(CLIPS, "clips.json");
    return data;
}

// Records every listener call as "kind animation[:event]".
struct Recorder {
    std::vector<std::string> log;
    // The callbacks hold a pointer to this recorder, so it has to stay at the same address for as
    // long as a state may call them.
    AnimationStateListener Listener() {
        AnimationStateListener l;
        auto add = [this](const char* kind) {
            // The inner lambda copies its captures, so it remains usable after add has gone out of
            // scope.
            return
                [this, kind](TrackEntry& e) { log.push_back(std::string(kind) + " " + e.AnimationName()); };
        };
        l.onStart = add("start");
        l.onInterrupt = add("interrupt");
        l.onEnd = add("end");
        l.onComplete = add("complete");
        l.onDispose = add("dispose");
        l.onEvent = [this](TrackEntry& e, const AnimationEvent& ev) {
            log.push_back("event " + e.AnimationName() + ":" + ev.name);
        };
        return l;
    }
};

class AnimationStateTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp keeps the test body from running, so a parse error shows up
        // here and not as a string of odd results.
        ASSERT_TRUE(Clips());
        state.AddListener(recorder.Listener());
    }
    // Updates while the time before the step is below seconds, so a length that is no multiple of
    // the step overshoots: Run(1, 0.3f) makes four updates, 1.2 seconds in all.
    void Run(float seconds, float step) {
        for (float t = 0; t < seconds; t += step)
            state.Update(step);
    }
    // Poses the skeleton at the current time without advancing it. Index 1 is "arm", the second
    // bone in CLIPS.
    float ArmRotation() {
        state.Apply(skeleton);
        return skeleton.Bones()[1].rotation;
    }
    AnimationState state{Clips()};
    Skeleton skeleton{Clips()};
    Recorder recorder;
};

using Log_ = std::vector<std::string>;
} // namespace

// The same playback cut into different frame lengths must report the same sequence: one start per entry,
// each event once per pass crossed, complete at every pass end, the queued entry starting when the
// current one completes.
TEST_F(AnimationStateTest, SequenceIsIndependentOfFrameLength) {
    // Entries after the first are queued with delay 0, so each starts where the one before it
    // ends. In the queue of three, "a" ends at 1.0, "b" at 1.5 and "c" at 1.75, all within the 2
    // seconds played. The looping case stops exactly at 3.0, where three passes are complete and
    // the fourth has not yet raised its "zero" event.
    struct Case {
        const char* name;
        bool loopA;
        std::vector<const char*> queued;
        float seconds;
        Log_ expected;
    };
    const Case cases[] = {
        {"queued after a non-looping entry",
         false,
         {"b"},
         1.5f,
         {"start a", "event a:zero", "event a:e", "complete a", "end a", "dispose a", "start b", "event b:e",
          "complete b"}},
        {"looping entry over three passes",
         true,
         {},
         3.0f,
         {"start a", "event a:zero", "event a:e", "complete a", "event a:zero", "event a:e", "complete a",
          "event a:zero", "event a:e", "complete a"}},
        {"queue of three",
         false,
         {"b", "c"},
         2.0f,
         {"start a", "event a:zero", "event a:e", "complete a", "end a", "dispose a", "start b", "event b:e",
          "complete b", "end b", "dispose b", "start c", "complete c"}},
    };
    for (const Case& c : cases) {
        // The last step plays the whole case in a single update, which then has to cross several
        // entries or passes and still report them in order.
        for (float step : {0.125f, 0.25f, 0.5f, c.seconds}) {
            AnimationState s(Clips());
            Recorder r;
            s.AddListener(r.Listener());
            s.SetAnimation(0, "a", c.loopA);
            for (const char* q : c.queued)
                s.AddAnimation(0, q, false, 0);
            for (float t = 0; t < c.seconds; t += step)
                s.Update(step);
            EXPECT_EQ(r.log, c.expected) << c.name << ", step " << step;
        }
    }
}

// Three seconds is three times the clip's length, which gives a repeated "complete" the chance to
// show. The entry stays current afterwards, with its time held at the clip's end, 1.0.
TEST_F(AnimationStateTest, NonLoopingEntryCompletesOnceAndHoldsItsLastFrame) {
    auto entry = state.SetAnimation(0, "a", false);
    Run(3, 0.25f);
    EXPECT_EQ(std::count(recorder.log.begin(), recorder.log.end(), "complete a"), 1);
    ASSERT_TRUE(entry);
    EXPECT_EQ(state.CurrentAnimationName(0), "a");
    EXPECT_FLOAT_EQ(entry->AnimationTime(), 1.0f);
    EXPECT_TRUE(entry->IsComplete());
}

// At 0.75 seconds "a" has not finished its first pass and "c", due at 1.0, is still waiting. That
// is why neither a "complete a" nor a "start c" may turn up later.
TEST_F(AnimationStateTest, SetAnimationInterruptsAndEndsTheReplacedEntryAndDropsTheQueue) {
    auto a = state.SetAnimation(0, "a", true);
    state.AddAnimation(0, "c", false, 0);
    Run(0.75f, 0.25f);
    recorder.log.clear();
    state.SetAnimation(0, "b", false);
    // A queued entry that never started gets a dispose but no end. The dispose of "a" is not in
    // the list, because it comes with a later update.
    EXPECT_EQ(recorder.log, (Log_{"dispose c", "interrupt a", "end a", "start b"}));
    EXPECT_FALSE(a) << "a handle reads as empty once its entry ended";
    Run(2, 0.25f);
    for (const std::string& line : recorder.log) {
        EXPECT_NE(line, "complete a");
        EXPECT_NE(line, "start c");
    }
}

// Queued entries with delay <= 0 start at the previous entry's end minus the mix, plus the delay; a positive
// delay counts from the previous entry's start; on an empty track from the call.
TEST_F(AnimationStateTest, AddAnimationDelayRules) {
    // Clip "a" lasts 1 second, so a delay of -0.25 gives 1 - 0.25 = 0.75, and so does a mix of
    // 0.25 with no delay. A positive 0.5 counts from the start of "a" and gives 0.5 however long
    // the clip is.
    struct Case {
        const char* name;
        bool firstOnTrack;
        bool loopA;
        float delay;
        float mix;
        float expectedStart; // seconds after the first Update began
    };
    const Case cases[] = {
        {"after a non-looping entry", false, false, 0, 0, 1.0f},
        {"after one pass of a looping entry", false, true, 0, 0, 1.0f},
        {"negative delay starts earlier", false, false, -0.25f, 0, 0.75f},
        {"mix duration starts earlier", false, false, 0, 0.25f, 0.75f},
        {"positive delay from the start", false, true, 0.5f, 0, 0.5f},
        {"empty track waits the delay", true, false, 0.5f, 0, 0.5f},
    };
    for (const Case& c : cases) {
        AnimationState s(Clips());
        Recorder r;
        s.AddListener(r.Listener());
        if (!c.firstOnTrack)
            s.SetAnimation(0, "a", c.loopA);
        auto b = s.AddAnimation(0, "b", false, c.delay);
        ASSERT_TRUE(b) << c.name;
        // The start time has to take account of a mix set after the entry was queued, so it cannot
        // be final when AddAnimation returns.
        b->mixDuration = c.mix; // settable right after the call
        float started = -1;
        // Here t is the time at the end of the update, so a start seen after the eighth update
        // reads as 1.0. An entry that never starts leaves -1, which fails the comparison.
        for (float t = 0.125f; t <= 2 && started < 0; t += 0.125f) {
            s.Update(0.125f);
            if (std::find(r.log.begin(), r.log.end(), "start b") != r.log.end())
                started = t;
        }
        EXPECT_FLOAT_EQ(started, c.expectedStart) << c.name;
    }
}

// No Update is called, so the start has to be raised from within AddAnimation itself. Track 3 also
// shows that lower tracks may stay unused.
TEST_F(AnimationStateTest, AddOnAnEmptyTrackWithoutDelayStartsAtOnce) {
    auto b = state.AddAnimation(3, "b", false, 0);
    EXPECT_EQ(recorder.log, (Log_{"start b"}));
    EXPECT_EQ(state.CurrentAnimationName(3), "b");
}

// A handed-over entry mixing out still raises its remaining events and complete, then ends when the mix is
// over.
TEST_F(AnimationStateTest, HandedOverEntryFinishesItsPassWhileMixingOut) {
    // With a mix of 0.5 the queued "b" starts at 1 - 0.5 = 0.5 seconds, while "a" still has its
    // event and its completion ahead.
    state.MixData().SetMix("a", "b", 0.5f);
    state.SetAnimation(0, "a", false);
    state.AddAnimation(0, "b", false, 0);
    Run(1.25f, 0.25f);
    // There is no "interrupt a": a queued handover does not raise it, while replacing an entry
    // through SetAnimation does.
    EXPECT_EQ(recorder.log, (Log_{"start a", "event a:zero", "start b", "event a:e", "complete a",
                                  "event b:e", "complete b", "end a", "dispose a"}));
}

// Each entry is set to loop, so neither runs out during the mix. After 0.25 of the 0.5 second mix
// the weight is one half: 50 + (90 - 50) / 2 = 70.
TEST_F(AnimationStateTest, CrossfadeBlendsTowardTheNewEntry) {
    state.SetAnimation(0, "a", true);
    state.Update(0.25f);
    EXPECT_FLOAT_EQ(ArmRotation(), 50); // setup 10 + 40
    auto b = state.SetAnimation(0, "b", true);
    b->mixDuration = 0.5f;
    state.Update(0.25f);
    EXPECT_FLOAT_EQ(ArmRotation(), 70); // halfway between 50 and 90
    state.Update(0.25f);
    EXPECT_FLOAT_EQ(ArmRotation(), 90);
}

// At 0.25 the ramp gives 10 + 25 = 35, and at 1.5 it holds its last key, 10 + 100 = 110. The
// stepped key keeps angle 0 until the next key at 1.0, so 0.75 still reads 10, while the
// attachment has already changed at 0.5.
TEST_F(AnimationStateTest, LinearAndSteppedKeys) {
    struct Case {
        const char* animation;
        float time;
        float rotation;
        const char* attachment;
    } cases[] = {
        {"ramp", 0.25f, 35, "box"},    {"ramp", 1.5f, 110, "box"},    {"steps", 0.25f, 10, "box"},
        {"steps", 0.75f, 10, "other"}, {"steps", 1.0f, 110, "other"},
    };
    for (const Case& c : cases) {
        // A fresh skeleton for each case keeps an attachment switched by one case from showing in
        // another.
        Skeleton sk(Clips());
        AnimationState s(Clips());
        s.SetAnimation(0, c.animation, false);
        s.Update(c.time);
        s.Apply(sk);
        EXPECT_FLOAT_EQ(sk.Bones()[1].rotation, c.rotation) << c.animation << " at " << c.time;
        EXPECT_EQ(sk.Slots()[0].AttachmentName(), c.attachment) << c.animation << " at " << c.time;
    }
}

// Fading to the empty animation leads back to the setup pose: half of the mix gives (50 + 10) / 2
// = 30 and the end of it gives 10. Only then is the track without a current entry, and its name
// reads as an empty string.
TEST_F(AnimationStateTest, EmptyAnimationMixesOutAndEmptiesTheTrack) {
    state.SetAnimation(0, "a", true);
    state.Update(0.25f);
    state.SetEmptyAnimation(0, 0.5f);
    state.Update(0.25f);
    EXPECT_FLOAT_EQ(ArmRotation(), 30); // halfway from 50 back to the setup 10
    state.Update(0.25f);
    EXPECT_FLOAT_EQ(ArmRotation(), 10);
    EXPECT_FALSE(state.GetCurrent(0));
    EXPECT_EQ(state.CurrentAnimationName(0), "");
}

TEST_F(AnimationStateTest, HigherTracksOverrideWithTheirAlpha) {
    state.SetAnimation(0, "a", true);
    auto top = state.SetAnimation(1, "b", true);
    state.Update(0.125f);
    EXPECT_FLOAT_EQ(ArmRotation(), 90);
    // No Update follows the change, so alpha has to be read when the pose is applied.
    top->alpha = 0.5f;
    EXPECT_FLOAT_EQ(ArmRotation(), 70);
    state.ClearTrack(1);
    EXPECT_FLOAT_EQ(ArmRotation(), 50);
}

// The entry advances by 0.25 * 2 * 0.5 = 0.25. A state scale of 0 then freezes it however large
// the update is, so the event at 0.5 is never reached.
TEST_F(AnimationStateTest, TimeScalesMultiply) {
    auto a = state.SetAnimation(0, "a", true);
    a->timeScale = 2;
    state.timeScale = 0.5f;
    state.Update(0.25f);
    EXPECT_FLOAT_EQ(a->TrackTime(), 0.25f);
    state.timeScale = 0;
    state.Update(10);
    EXPECT_FLOAT_EQ(a->TrackTime(), 0.25f);
    EXPECT_EQ(recorder.log, (Log_{"start a", "event a:zero"}));
}

// The key in "a" names no number and takes the declared 7, while the key in "b" brings its own 9.
// The callbacks sit on the single entries, so each hears its own clip alone.
TEST_F(AnimationStateTest, EventPayloadComesFromTheKeyOrTheDeclaration) {
    std::vector<int> payloads;
    auto a = state.SetAnimation(0, "a", false);
    a->onEvent = [&](TrackEntry&, const AnimationEvent& e) {
        // Clip "a" also raises "zero", which would otherwise add a payload of its own.
        if (e.name == "e")
            payloads.push_back(e.intValue);
    };
    state.AddAnimation(0, "b", false, 0)->onEvent = [&](TrackEntry&, const AnimationEvent& e) {
        payloads.push_back(e.intValue);
    };
    Run(1.5f, 0.25f);
    EXPECT_EQ(payloads, (std::vector<int>{7, 9}));
}

// The update runs half a second past the end of "a", but that rest is not given to the entry set
// by the listener: "b" starts at 0 and raises nothing until the next update.
TEST_F(AnimationStateTest, SetAnimationFromACompleteListener) {
    auto a = state.SetAnimation(0, "a", false);
    a->onComplete = [this](TrackEntry&) { state.SetAnimation(0, "b", true); };
    state.Update(1.5f);
    EXPECT_EQ(recorder.log, (Log_{"start a", "event a:zero", "event a:e", "complete a", "interrupt a",
                                  "end a", "start b"}));
    EXPECT_EQ(state.CurrentAnimationName(0), "b");
    recorder.log.clear();
    state.Update(0.5f);
    // The replaced entry is disposed of in the following update, ahead of the new entry's events.
    EXPECT_EQ(recorder.log, (Log_{"dispose a", "event b:e", "complete b"}));
}

// A listener replacing or clearing the entry stops the entry's events still waiting from the same update.
TEST_F(AnimationStateTest, ReplacingFromAnEventListenerStopsTheRestOfThatEntry) {
    // The clear case ends with "dispose a" in the same update. In the set case the dispose is
    // still outstanding when the log is compared.
    struct Case {
        const char* name;
        bool clear;
        Log_ expected;
    } cases[] = {
        {"set", false, {"start a", "event a:zero", "event a:e", "interrupt a", "end a", "start c"}},
        {"clear", true, {"start a", "event a:zero", "event a:e", "end a", "dispose a"}},
    };
    for (const Case& c : cases) {
        AnimationState s(Clips());
        Recorder r;
        s.AddListener(r.Listener());
        auto a = s.SetAnimation(0, "a", true);
        a->onEvent = [&](TrackEntry&, const AnimationEvent& e) {
            if (e.name != "e")
                return;
            if (c.clear)
                s.ClearTrack(0);
            else
                s.SetAnimation(0, "c", false);
        };
        // Without the stop, "complete a" and the events of the later passes would follow in the
        // log.
        s.Update(2.5f); // a single update crossing two passes of "a"
        EXPECT_EQ(r.log, c.expected) << c.name;
    }
}

// The event callback resets the owning pointer while Update is still running on that state, so the
// code that delivers events must notice the destruction before it touches a member or calls
// another listener.
TEST(AnimationStateLifetimeTest, ListenerMayDestroyTheState) {
    auto state = std::make_unique<AnimationState>(Clips());
    int calls = 0;
    AnimationStateListener l;
    l.onEvent = [&](TrackEntry&, const AnimationEvent& e) {
        ++calls;
        if (e.name == "e")
            state.reset();
    };
    // Counts completions too, so a delivery that went on after the reset would push the total
    // above 2.
    l.onComplete = [&](TrackEntry&) { ++calls; };
    state->AddListener(l);
    state->SetAnimation(0, "a", true);
    state->Update(3); // queues many events; the drain stops once the state is gone
    EXPECT_EQ(state, nullptr);
    EXPECT_EQ(calls, 2); // "zero", then "e" which destroyed it
}

// The queued "b" goes first, with a dispose alone as it never started, then "a" ends and is
// disposed of at once. No interrupt is raised, since nothing takes its place.
TEST_F(AnimationStateTest, ClearTrackEndsWithoutMixing) {
    state.SetAnimation(0, "a", true);
    state.AddAnimation(0, "b", false, 0);
    Run(0.25f, 0.25f);
    recorder.log.clear();
    state.ClearTrack(0);
    EXPECT_EQ(recorder.log, (Log_{"dispose b", "end a", "dispose a"}));
    // With the track empty, applying the state leaves the arm at its setup rotation.
    EXPECT_FLOAT_EQ(ArmRotation(), 10);
}

// A failed request returns an empty handle and must leave the playing entry alone: "a" stays
// current and no listener is called. This holds for an unknown name, set or queued, and for a
// track number above the limit.
TEST_F(AnimationStateTest, MissingAnimationLogsAndLeavesTheTrack) {
    LogCapture capture;
    Log::SetConsole(false);
    state.SetAnimation(0, "a", true);
    recorder.log.clear();
    EXPECT_FALSE(state.SetAnimation(0, "no-such-clip", true));
    EXPECT_FALSE(state.AddAnimation(0, "no-such-queued-clip", true, 0));
    EXPECT_FALSE(state.SetAnimation(AnimationState::MAX_TRACK + 1, "a", true));
    EXPECT_EQ(state.CurrentAnimationName(0), "a");
    EXPECT_TRUE(recorder.log.empty());
    EXPECT_TRUE(capture.Contains(LogLevel::Warn, "no animation 'no-such-clip'"));
    EXPECT_TRUE(capture.Contains(LogLevel::Warn, "no animation 'no-such-queued-clip'"));
    // The console switch is shared by the whole process, so it is put back for later tests. The
    // checks above use EXPECT and not ASSERT, so a failed one still lets this line run.
    Log::SetConsole(true);
}

/*
 * Runs the real director frame by frame over a small timeline and checks what reaches the bound
 * objects: signals, activation, skeleton poses and door transforms. The fixture registers the
 * timeline under an address, builds a tree whose object names match the track bindings, and gives
 * the director that address. Signals are logged in g_heard with the director's time, while
 * FakeSkeleton and EnableCounter record their own calls. Tests step with DT, so times can be
 * compared exactly, and use PlayUntil to reach a moment or the end.
 */
#include <string>
#include <vector>

#include "platform/scene/Scene.h"
#include "platform/template/ComponentRegistry.h"
#include "platform/template/Templates.h"
#include "platform/time/Time.h"
#include "platform/timeline/ITimelineAnimatable.h"
#include "platform/timeline/PlayableDirector.h"
#include "platform/timeline/SignalReceiver.h"
#include "platform/timeline/TimelineSystem.h"
#include "support/EngineFixture.h"

using namespace platform;

namespace {
// One sixteenth of a second: 16 steps make exactly one second at normal speed.
constexpr float DT = 0.0625f; // exact in binary: marker crossings land on known frames

struct Heard {
    std::string what;
    double at; // director time when heard
};
std::vector<Heard> g_heard;
PlayableDirector* g_director = nullptr;

// Receives the test timeline's signals.
class SignalLog : public Component {
public:
    // Reads the director's clock at the moment of the call, so the log shows on which frame a
    // signal arrived; -1 stands in when no director is set.
    void Note(const char* what) { g_heard.push_back({what, g_director ? g_director->time() : -1}); }
    void OnStart() { Note("OnStart"); }
    void OnA() { Note("OnA"); }
    void OnB() { Note("OnB"); }
    void OnC() { Note("OnC"); }
    void OnBoard() { Note("OnBoard"); }
    void OnFinish() { Note("OnFinish"); }
    // The names given here are what a marker's signal is matched against, so they have to agree
    // with the timeline text. "cutscene-finish" is no method name and arrives through the
    // SignalReceiver reaction instead.
    static void Reflect(TypeBuilder<SignalLog>& t) {
        t.Method("OnStart", &SignalLog::OnStart);
        t.Method("OnA", &SignalLog::OnA);
        t.Method("OnB", &SignalLog::OnB);
        t.Method("OnC", &SignalLog::OnC);
        t.Method("OnBoard", &SignalLog::OnBoard);
        t.Method("OnFinish", &SignalLog::OnFinish);
    }
};

class EnableCounter : public Component {
public:
    int enables = 0;
    void OnEnable() override { ++enables; }
};

class FakeSkeleton : public Component, public ITimelineAnimatable {
public:
    struct Pose {
        std::string animation;
        double time;
        bool loop;
    };
    std::vector<Pose> poses;
    // Keeps the request instead of posing anything, so a test can see both the values sent and how
    // often they were sent.
    void PoseAt(const std::string& animation, double time, bool loop) override {
        poses.push_back({animation, time, loop});
    }
};

// The first track lists its markers out of time order, and OnBoard sits in a group. Played
// through, the order heard is OnStart 0, OnA 1, OnB 1.125, OnC 1.25, OnBoard 2 and, through the
// reaction, OnFinish 3. The last second holds no marker. The door has position keys at 0 and 2 but
// scale keys at 0 and 4, so the two channels move over different spans.
const char* kTimeline = R"({"name": "intro", "duration": 4, "tracks": [
  {"type": "signal", "name": "signals", "binding": "actor", "markers": [
     {"time": 1.25, "signal": "OnC"}, {"time": 0, "signal": "OnStart"}, {"time": 1, "signal": "OnA"},
     {"time": 1.125, "signal": "OnB"}, {"time": 3, "signal": "cutscene-finish"}]},
  {"type": "group", "name": "board", "children": [
     {"type": "signal", "name": "board-signals", "binding": "actor", "markers": [{"time": 2, "signal": "OnBoard"}]},
     {"type": "activation", "name": "board-light", "binding": "light", "clips": [{"start": 0, "duration": 4}]}]},
  {"type": "activation", "name": "vcam", "binding": "cams/vcam", "postPlayback": "Revert",
   "clips": [{"start": 1, "duration": 1}]},
  {"type": "animation", "name": "hero", "binding": "hero", "clips": [
     {"start": 1, "duration": 2, "animation": "run", "speed": 1.5, "clipIn": 0.25, "loop": false}]},
  {"type": "transform", "name": "door", "binding": "door", "keys": [
     {"time": 0, "position": [0, 0, 0], "scale": [1, 1, 1]}, {"time": 2, "position": [0, 4, 0]},
     {"time": 4, "scale": [3, 1, 1]}]}]})";

class PlayableDirectorTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        RegisterTimelineComponents();
        TimelineSystem::Install();
        ComponentRegistry::Add<SignalLog>("SignalLog");
        g_heard.clear();
        auto asset = TimelineAsset::FromText(kTimeline, "intro.json");
        ASSERT_NE(asset, nullptr);
        TimelineLibrary::Register("timelines/intro", asset);

        root = CreateObject("cutscene");
        actor = CreateObject("actor", root);
        actor->AddComponent<SignalLog>();
        actor->AddComponent<SignalReceiver>()->AddReaction("cutscene-finish", "OnFinish");
        vcam = CreateObject("vcam", CreateObject("cams", root));
        // Switched off before the counter is added, so enables stays 0 until the activation track
        // turns the object on.
        vcam->SetActive(false);
        vcamEnables = vcam->AddComponent<EnableCounter>();
        CreateObject("light", root);
        skeleton = CreateObject("hero", root)->AddComponent<FakeSkeleton>();
        door = CreateObject("door", root);
        director = root->AddComponent<PlayableDirector>();
        g_director = director;
        // Set after the component was added: the director wakes with no timeline and stays stopped
        // until a test calls Play.
        director->SetAssetAddress("timelines/intro");
    }
    void TearDown() override {
        // The log must not read a director that the engine's tear-down is about to destroy.
        g_director = nullptr;
        EngineFixture::TearDown();
    }
    std::vector<std::string> HeardNames() const {
        std::vector<std::string> out;
        for (auto& h : g_heard)
            out.push_back(h.what);
        return out;
    }
    // Plays frames until the director's time reaches `t` (exact with DT steps).
    void PlayUntil(double t) {
        // The state test is what ends PlayUntil(10) on a timeline of 4 seconds: stopping puts the
        // time back to 0, so the time alone would never get there. Do not call this under a root
        // pause, where the state stays Playing while the time stands still.
        while (director->state() == PlayState::Playing && director->time() < t)
            Step(1, DT);
    }

    GameObject* root = nullptr;
    GameObject* actor = nullptr;
    GameObject* vcam = nullptr;
    GameObject* door = nullptr;
    EnableCounter* vcamEnables = nullptr;
    FakeSkeleton* skeleton = nullptr;
    PlayableDirector* director = nullptr;
};
} // namespace

TEST_F(PlayableDirectorTest, EachSignalFiresOnceWhenTimePassesItsMarkerAndTheEndStops) {
    int stopped = 0;
    auto sub = director->onStopped.Add([&](IDirector& d) {
        ++stopped;
        EXPECT_EQ(&d, static_cast<IDirector*>(director));
    });
    EXPECT_EQ(director->state(), PlayState::Stopped) << "nothing to play when it woke";
    director->Play();
    EXPECT_EQ(director->assetName(), "intro");
    EXPECT_DOUBLE_EQ(director->duration(), 4);
    Step(1, DT);
    ASSERT_EQ(HeardNames(), (std::vector<std::string>{"OnStart"}))
        << "a marker at 0 fires on the first frame";
    // 0.9375 is one step short of 1, so OnA must still be unheard here and arrive with the next
    // step.
    PlayUntil(0.9375);
    EXPECT_EQ(g_heard.size(), 1u);
    Step(1, DT);
    ASSERT_EQ(g_heard.size(), 2u);
    EXPECT_EQ(g_heard[1].what, "OnA");
    EXPECT_DOUBLE_EQ(g_heard[1].at, 1.0) << "fires on the frame whose time reaches it";
    // Past the duration of 4, so this plays until the director stops by itself.
    PlayUntil(10);
    EXPECT_EQ(HeardNames(),
              (std::vector<std::string>{"OnStart", "OnA", "OnB", "OnC", "OnBoard", "OnFinish"}));
    EXPECT_EQ(stopped, 1);
    EXPECT_EQ(director->state(), PlayState::Stopped);
    EXPECT_DOUBLE_EQ(director->time(), 0);
    Step(10, DT);
    EXPECT_EQ(g_heard.size(), 6u) << "nothing more once stopped";
}

TEST_F(PlayableDirectorTest, FastForwardFiresSeveralMarkersPerFrameInTimeOrder) {
    director->Play();
    PlayUntil(0.9375);
    g_heard.clear();
    // Each step now moves the time by 3 x 0.0625 = 0.1875, enough to cross OnA at 1 and land on
    // OnB at 1.125 in one frame.
    director->SetRootSpeed(3);
    Step(1, DT); // 0.9375 -> 1.125
    EXPECT_DOUBLE_EQ(director->time(), 1.125);
    EXPECT_EQ(HeardNames(), (std::vector<std::string>{"OnA", "OnB"}));
    Step(1, DT); // -> 1.3125
    EXPECT_EQ(HeardNames(), (std::vector<std::string>{"OnA", "OnB", "OnC"}));

    // The clock is scaled game time; a root pause holds it while the director still counts as playing.
    {
        // The pause lasts as long as this handle, so the block's end lets game time run again and
        // the next hold is due to PauseRoot alone.
        auto pause = TimeScale::Pause(PauseReason::PausePanel);
        Step(20, DT);
        EXPECT_DOUBLE_EQ(director->time(), 1.3125);
    }
    director->PauseRoot();
    Step(20, DT);
    EXPECT_EQ(director->state(), PlayState::Playing);
    EXPECT_DOUBLE_EQ(director->time(), 1.3125);
    // The root runs again before Pause is called, so what holds the time now is the director's own
    // pause.
    director->PlayRoot();
    director->Pause();
    Step(20, DT);
    EXPECT_DOUBLE_EQ(director->time(), 1.3125);
    EXPECT_EQ(g_heard.size(), 3u) << "paused directors fire nothing";
    director->Resume();
    Step(4, DT); // 3 x 0.0625 x 4 = 0.75 -> 2.0625
    EXPECT_EQ(HeardNames().back(), "OnBoard");
}

TEST_F(PlayableDirectorTest, SeekingNeverFiresTheMarkersItJumpsOver) {
    // Each case plays to `from`, seeks to `to` and plays out. A marker exactly at the landing time
    // counts as passed: landing on 3.0 leaves nothing to hear, and going back to 1.0 repeats OnB
    // at 1.125 but not OnA at 1.
    struct Case {
        double from, to;
        std::vector<std::string> heardAfterwards;
    } cases[] = {
        {0.5, 2.5, {"OnFinish"}},                          // over OnA, OnB, OnC and OnBoard
        {0.5, 3.0, {}},                                    // onto the finish marker itself
        {0.5, 2.9, {"OnFinish"}},                          // a skip to just before the finish still finishes
        {2.5, 1.0, {"OnB", "OnC", "OnBoard", "OnFinish"}}, // backwards: the later markers fire again
    };
    for (const Case& c : cases) {
        // The case before ended stopped with the time at 0, so Play starts from the beginning
        // again.
        director->Play();
        PlayUntil(c.from);
        // Signals heard on the way to `from` are dropped; what remains is due to the seek and the
        // play after it.
        g_heard.clear();
        director->SetTime(c.to);
        EXPECT_DOUBLE_EQ(director->time(), c.to);
        PlayUntil(10);
        EXPECT_EQ(HeardNames(), c.heardAfterwards) << c.from << " -> " << c.to;
        EXPECT_EQ(director->state(), PlayState::Stopped);
    }
}

TEST_F(PlayableDirectorTest, MutingTakesEffectAtRebuildGraphWhichKeepsTimeAndState) {
    director->Play();
    PlayUntil(1.5);
    TimelineTrack* board = director->RootTrack("board");
    ASSERT_NE(board, nullptr);
    ASSERT_EQ(board->Children().size(), 2u);
    EXPECT_EQ(board->Children()[0]->name(), "board-signals");
    // Muting marks the track alone. The running graph keeps the value it was built with until
    // RebuildGraph takes the marks over, for children of a muted group too.
    board->SetMuted(true);
    EXPECT_FALSE(board->Children()[0]->IsMutedInGraph()) << "not before the rebuild";

    director->RebuildGraph();
    EXPECT_DOUBLE_EQ(director->time(), 1.5);
    EXPECT_EQ(director->state(), PlayState::Playing);
    EXPECT_TRUE(board->Children()[0]->IsMutedInGraph()) << "a muted group mutes its children";
    g_heard.clear();
    PlayUntil(10);
    EXPECT_EQ(HeardNames(), (std::vector<std::string>{"OnFinish"})) << "OnBoard at 2 is muted";

    // Muted without a rebuild: the running graph still fires it.
    board->SetMuted(false);
    // The graph has to be rebuilt unmuted first, otherwise the silence from the earlier part would
    // carry over into this one.
    director->RebuildGraph();
    director->Play();
    PlayUntil(1.5);
    board->SetMuted(true);
    g_heard.clear();
    PlayUntil(10);
    EXPECT_EQ(HeardNames(), (std::vector<std::string>{"OnBoard", "OnFinish"}));

    std::vector<std::string> outputs;
    // The flat list leaves out the group itself and puts its two children in its place, in the
    // order of the timeline text.
    for (TimelineTrack* t : director->OutputTracks())
        outputs.push_back(t->name());
    EXPECT_EQ(outputs,
              (std::vector<std::string>{"signals", "board-signals", "board-light", "vcam", "hero", "door"}));
    // The finish marker is the latest in time, so code can find a cutscene's end at the back of
    // the list.
    EXPECT_EQ(director->OutputTracks()[0]->Markers().back().signal, "cutscene-finish");
}

TEST_F(PlayableDirectorTest, ActivationTracksDriveObjectsInsideClipsAndApplyTheirPostPlaybackStateOnStop) {
    director->Play();
    PlayUntil(0.5);
    EXPECT_FALSE(vcam->activeSelf());
    // The clip covers 1 up to but not including 2: the object is on at 1.0 and off again at 2.0.
    PlayUntil(1.0);
    EXPECT_TRUE(vcam->activeSelf()) << "inside the clip";
    EXPECT_EQ(vcamEnables->enables, 1) << "through the normal activation: enable callbacks run";
    PlayUntil(2.0);
    EXPECT_FALSE(vcam->activeSelf()) << "a clip's end is exclusive";
    director->Stop();

    // Revert gives back the state from before Play, while Active and Inactive force theirs.
    // LeaveAsIs keeps what the track set last: on when stopped at 1.5 inside the clip, off when
    // stopped at 2.5 after it.
    struct Case {
        const char* post;
        bool activeBefore;
        double stopAt;
        bool activeAfter;
    } cases[] = {
        {"Revert", false, 1.5, false},  {"Revert", true, 2.5, true},     {"Active", false, 2.5, true},
        {"Inactive", true, 1.5, false}, {"LeaveAsIs", false, 1.5, true}, {"LeaveAsIs", true, 2.5, false},
    };
    for (const Case& c : cases) {
        std::string text =
            std::string(R"({"duration": 4, "tracks": [{"type": "activation", "binding": "cams/vcam",
            "postPlayback": ")") +
            c.post + R"(", "clips": [{"start": 1, "duration": 1}]}]})";
        director->SetAsset(TimelineAsset::FromText(text, "post.json"));
        // Has to come before Play, since this is the state that Revert returns to.
        vcam->SetActive(c.activeBefore);
        director->Play();
        PlayUntil(c.stopAt);
        // While playing, the clip alone decides: 1.5 is inside it and 2.5 is past its end,
        // whatever the state was before.
        EXPECT_EQ(vcam->activeSelf(), c.stopAt < 2) << c.post;
        director->Stop();
        EXPECT_EQ(vcam->activeSelf(), c.activeAfter)
            << c.post << " from " << c.activeBefore << " at " << c.stopAt;
        EXPECT_DOUBLE_EQ(director->time(), 0);
    }
}

TEST_F(PlayableDirectorTest, AnimationAndTransformTracksFollowTheTimelineTimeExactly) {
    director->Play();
    PlayUntil(0.5);
    EXPECT_TRUE(skeleton->poses.empty()) << "before its clip the skeleton is left alone";
    // A quarter of the way to the key at 2 seconds: 4 x 0.5 / 2 = 1.
    EXPECT_EQ(door->transform().localPosition(), (Vec3{0, 1, 0}));
    PlayUntil(1.5);
    ASSERT_FALSE(skeleton->poses.empty());
    EXPECT_EQ(skeleton->poses.back().animation, "run");
    // Half a second into the clip at speed 1.5, from clipIn 0.25: 0.25 + 0.75 = 1.
    EXPECT_DOUBLE_EQ(skeleton->poses.back().time, 0.25 + 0.5 * 1.5) << "clipIn + (t - start) x speed";
    EXPECT_FALSE(skeleton->poses.back().loop);

    director->SetTime(2.5);
    director->SetRootSpeed(2);
    // At double speed one step adds 0.125, so the time becomes 2.625 and the pose 0.25 + 1.625 x
    // 1.5 = 2.6875.
    Step(1, DT);
    EXPECT_DOUBLE_EQ(skeleton->poses.back().time, 0.25 + (2.625 - 1) * 1.5) << "seeks and speed stay exact";
    EXPECT_EQ(door->transform().localPosition(), (Vec3{0, 4, 0})) << "holds the last key";
    // The scale runs from 1 at 0 to 3 at 4, giving 2.3125 at 2.625, although the position stopped
    // changing at 2.
    EXPECT_FLOAT_EQ(door->transform().localScale().x, 1 + 2 * 2.625f / 4) << "each channel has its own keys";

    // The clip ended at 3, so by 3.25 its end pose has been sent. The two steps below reach 3.5,
    // still inside the timeline, and must add no pose.
    PlayUntil(3.25);
    size_t posed = skeleton->poses.size();
    EXPECT_DOUBLE_EQ(skeleton->poses.back().time, 0.25 + 2 * 1.5) << "the clip's end pose, once";
    Step(2, DT);
    EXPECT_EQ(skeleton->poses.size(), posed);
}

TEST_F(PlayableDirectorTest, TemplatesPlayOnAwakeAndDirectorsRunIndependently) {
    GameObject* tpl = Templates::FromText(R"({"name": "idle", "components": [
        {"type": "PlayableDirector", "fields": {"asset": {"asset": "timelines/intro"}, "wrapMode": "Loop"}}],
        "children": [{"name": "actor", "components": [{"type": "SignalLog"}]}]})",
                                          "idle.json");
    ASSERT_NE(tpl, nullptr);
    // The template names its asset in its fields, so unlike the fixture's director this one has a
    // timeline when it wakes and needs no Play.
    auto* idle = Instantiate(*tpl)->GetComponent<PlayableDirector>();
    EXPECT_EQ(idle->state(), PlayState::Playing) << "plays on awake";
    EXPECT_EQ(idle->wrapMode(), DirectorWrapMode::Loop);
    director->Play();
    // 32 steps of 0.0625 are exactly 2 seconds for both directors.
    Step(32, DT);
    EXPECT_DOUBLE_EQ(idle->time(), 2.0);
    director->SetTime(3.5);
    director->Stop();
    Step(40, DT); // idle: 2 + 2.5 -> loops to 0.5
    EXPECT_DOUBLE_EQ(idle->time(), 0.5) << "another director's skip and stop change nothing";
    EXPECT_EQ(idle->state(), PlayState::Playing);

    LogCapture log;
    auto* lost = CreateObject("lost")->AddComponent<PlayableDirector>();
    lost->SetAssetAddress("timelines/none");
    lost->Play();
    // The second Play fails as the first did, yet the missing timeline is logged once.
    lost->Play();
    EXPECT_EQ(lost->state(), PlayState::Stopped);
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
    EXPECT_TRUE(log.Contains("no timeline at address \"timelines/none\""));
}

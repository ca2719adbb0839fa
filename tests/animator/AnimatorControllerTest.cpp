/*
 * Drives an animator state graph frame by frame and compares the exact order of its exit, play and
 * enter callbacks with what each transition rule should produce. Most tests share one JSON graph:
 * the fixture parses it, turns the controller's callbacks into text lines, and each test sets
 * parameters, calls Update and reads the lines gathered since its last look. Default states are
 * entered by an Update and not by construction, so tests spend one Update on the entry before they
 * check transitions. Two further tests leave the fixture aside, one feeding malformed graphs to
 * the parser and one connecting a controller to a real skeleton and animation state.
 */
#include "platform/animator/AnimatorController.h"
#include "platform/util/ContentPaths.h"
#include "platform/anim/AnimationState.h"
#include "platform/anim/Skeleton.h"
#include "platform/log/Log.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {
// The body layer lists walk first but names idle as its default, so entering idle proves that
// defaultState is read. The face layer names no default and is expected to start in calm, its
// first state. Hurt appears in the anyState list of both layers, which lets one trigger move two
// layers at once.
const char* GRAPH = R"({
  "name": "graph",
  "parameters": [
    {"name": "Hurt", "type": "trigger"},
    {"name": "Jump", "type": "trigger"},
    {"name": "Go", "type": "bool"},
    {"name": "Speed", "type": "float", "default": 0.5},
    {"name": "Combo", "type": "int", "default": 2}
  ],
  "layers": [
    {"name": "body", "defaultState": "idle",
     "states": [
       {"name": "walk", "animation": "walk",
        "transitions": [{"to": "run", "conditions": [{"parameter": "Go", "mode": "If"},
                                                     {"parameter": "Speed", "mode": "Greater", "threshold": 1}]},
                        {"to": "jump", "conditions": [{"parameter": "Jump", "mode": "If"}]}]},
       {"name": "idle", "animation": "idle",
        "transitions": [{"to": "walk", "conditions": [{"parameter": "Go", "mode": "If"}]}]},
       {"name": "run", "animation": "run"},
       {"name": "jump", "animation": "jump", "loop": false},
       {"name": "hurt", "animation": "hurt", "loop": false,
        "transitions": [{"to": "idle", "hasExitTime": true, "exitTime": 1, "duration": 0.2}]},
       {"name": "combo", "animation": "combo", "loop": false,
        "transitions": [{"to": "idle", "conditions": [{"mode": "StateDone"},
                                                      {"parameter": "Combo", "mode": "Equals", "threshold": 3}]}]}
     ],
     "anyState": [{"to": "hurt", "conditions": [{"parameter": "Hurt", "mode": "If"}]}]},
    {"name": "face", "states": [{"name": "calm"}, {"name": "angry"}],
     "anyState": [{"to": "angry", "conditions": [{"parameter": "Hurt", "mode": "If"}]}]}
  ]
})";

// Parses anew on each call, so controllers built from separate calls do not share graph data. The
// file name is only a label for messages, as the text comes from memory.
std::shared_ptr<const AnimatorData> Graph(const char* json = GRAPH) {
    return AnimatorData::Parse(json, "graph.json");
}

class AnimatorControllerTest : public ::testing::Test {
protected:
    // The callbacks are installed after the controller is built and before any Update, so the
    // entry into the default states is recorded too.
    void SetUp() override {
        ASSERT_TRUE(animator.Data().layers.size() == 2);
        animator.onStateEnter = [this](int layer, const std::string& s) { Record("enter", layer, s); };
        animator.onStateExit = [this](int layer, const std::string& s) { Record("exit", layer, s); };
        // The crossfade is written in whole tenths of a second to keep the lines free of float
        // text: 0.2 becomes "/2" and no crossfade becomes "/0". States without an animation, such
        // as calm and angry, write no play line.
        animator.onPlay = [this](int layer, const AnimatorState& s, float d) {
            if (!s.animation.empty())
                Record("play", layer, s.animation + "/" + std::to_string(int(d * 10)));
        };
    }
    void Record(const char* what, int layer, const std::string& s) {
        log.push_back(std::string(what) + " " + std::to_string(layer) + " " + s);
    }
    // Handing the lines over also empties the log, so each comparison covers only what happened
    // since the previous call.
    std::vector<std::string> TakeLog() { return std::exchange(log, {}); }

    AnimatorController animator{Graph()};
    std::vector<std::string> log;
};
using Lines = std::vector<std::string>;
} // namespace

TEST_F(AnimatorControllerTest, DefaultStatesAreEnteredOnTheFirstUpdate) {
    EXPECT_EQ(animator.CurrentState(0), "");
    EXPECT_TRUE(log.empty());
    animator.SetBool("Go", true); // a change already possible: the entry is this frame's change
    animator.Update(0.02f);
    EXPECT_EQ(TakeLog(), (Lines{"play 0 idle/0", "enter 0 idle", "enter 1 calm"}));
    // Go is a bool and stays set after the entry, so the transition held back in the first frame
    // is taken now without setting it again. The lines also fix the order within a change: exit,
    // play, enter.
    animator.Update(0.02f);
    EXPECT_EQ(TakeLog(), (Lines{"exit 0 idle", "play 0 walk/0", "enter 0 walk"}));
}

// Both layers react to the same Hurt within one Update, so the trigger has to stay visible to
// layer 1 after layer 0 has used it, and reads as unset only once the Update is over.
TEST_F(AnimatorControllerTest, TriggerTakesAnyStateTransitionOnEveryLayerAndIsConsumed) {
    animator.Update(0.02f);
    TakeLog();
    animator.SetTrigger("Hurt");
    EXPECT_TRUE(animator.GetTrigger("Hurt"));
    animator.Update(0.02f);
    EXPECT_EQ(TakeLog(),
              (Lines{"exit 0 idle", "play 0 hurt/0", "enter 0 hurt", "exit 1 calm", "enter 1 angry"}));
    EXPECT_FALSE(animator.GetTrigger("Hurt")) << "consumed by the transition";
    // The layers already stand in hurt and angry, the targets of their Any State transitions, so
    // nothing can use this second Hurt. The exit-time transition out of hurt does not fire either,
    // as Update gets no source of passes here.
    animator.SetTrigger("Hurt");
    animator.Update(0.02f);
    EXPECT_TRUE(TakeLog().empty()) << "no transition into the current state without canTransitionToSelf";
    EXPECT_TRUE(animator.GetTrigger("Hurt")) << "an unused trigger stays set";
}

TEST_F(AnimatorControllerTest, OneTransitionPerLayerPerFrame) {
    animator.Update(0.02f);
    animator.SetBool("Go", true);
    animator.SetFloat("Speed", 2); // idle -> walk -> run all hold
    animator.Update(0.02f);
    EXPECT_EQ(animator.CurrentState(0), "walk");
    animator.Update(0.02f);
    EXPECT_EQ(animator.CurrentState(0), "run");
}

// The source stands in for the animation's progress, where 1 means one full pass. It reads a local
// by reference, so the test moves the animation on by assigning to passes between updates.
TEST_F(AnimatorControllerTest, ExitTimeWaitsForTheAnimation) {
    float passes = 0;
    auto source = [&](int) { return passes; };
    animator.Update(0.02f, source);
    animator.SetTrigger("Hurt");
    animator.Update(0.02f, source);
    ASSERT_EQ(animator.CurrentState(0), "hurt");
    TakeLog();
    // The transition asks for exitTime 1, so 0.9 must keep the state and exactly 1.0 must release
    // it.
    passes = 0.9f;
    animator.Update(0.02f, source);
    EXPECT_EQ(animator.CurrentState(0), "hurt");
    passes = 1.0f;
    animator.Update(0.02f, source);
    // The 2 in "idle/2" is the transition's duration of 0.2 s, in tenths.
    EXPECT_EQ(TakeLog(), (Lines{"exit 0 hurt", "play 0 idle/2", "enter 0 idle"}));
}

TEST_F(AnimatorControllerTest, StateDoneConditionWithoutATimeSource) {
    animator.Update(0.02f);
    animator.Play("combo");
    // The way out of combo needs both conditions. Combo now equals 3 instead of its default 2, but
    // StateDone does not hold until NotifyStateDone reports it for layer 0, so the first Update
    // must stay.
    animator.SetInteger("Combo", 3);
    animator.Update(0.02f);
    EXPECT_EQ(animator.CurrentState(0), "combo");
    animator.NotifyStateDone(0);
    animator.Update(0.02f);
    EXPECT_EQ(animator.CurrentState(0), "idle");
}

// A Play made inside a callback has to wait until the running change is complete. If it ran at
// once, jump would be entered in the middle of the change to run, and "enter 0 run" would come
// last.
TEST_F(AnimatorControllerTest, PlayFromAnExitCallbackRunsAfterTheChange) {
    animator.Update(0.02f);
    TakeLog();
    // This replaces the recorder from SetUp, so it has to write the exit line itself. Leaving run
    // calls it again, but only idle asks for another Play, so the chain ends there.
    animator.onStateExit = [this](int layer, const std::string& s) {
        Record("exit", layer, s);
        if (s == "idle")
            animator.Play("jump");
    };
    animator.Play("run");
    EXPECT_EQ(TakeLog(), (Lines{"exit 0 idle", "play 0 run/0", "enter 0 run", "exit 0 run", "play 0 jump/0",
                                "enter 0 jump"}));
    EXPECT_EQ(animator.CurrentState(0), "jump");
}

TEST_F(AnimatorControllerTest, ControllerMayBeDestroyedFromACallback) {
    auto owned = std::make_unique<AnimatorController>(Graph());
    int enters = 0;
    // The count goes up before the reset, because the reset destroys the controller together with
    // its onStateEnter member. With the controller alive both layers would enter a state and the
    // count would be 2.
    owned->onStateEnter = [&](int, const std::string&) {
        ++enters;
        owned.reset();
    };
    owned->Update(0.02f);
    EXPECT_EQ(owned, nullptr);
    EXPECT_EQ(enters, 1) << "the second layer is not evaluated by a destroyed controller";
}

TEST_F(AnimatorControllerTest, TriggerAutoClearSparesTheIgnoredOnes) {
    // Replacing zero characters at the position of "layers" inserts the new setting in front of it
    // and leaves the rest of the graph unchanged.
    const std::string json = std::string(GRAPH).replace(std::string(GRAPH).find("\"layers\""), 0,
                                                        R"("triggerAutoClear": {"ignore": ["Jump"]}, )");
    AnimatorController a(Graph(json.c_str()));
    ASSERT_TRUE(a.Data().triggerAutoClear);
    a.Update(0.02f);
    a.SetTrigger("Jump"); // no transition from idle uses it
    a.Update(0.02f);
    EXPECT_TRUE(a.GetTrigger("Jump"));
    // Go would allow idle to walk in this same frame. Ending in hurt shows that the Any State
    // transition wins over the state's own.
    a.SetBool("Go", true);
    a.SetTrigger("Hurt");
    a.Update(0.02f); // Any State to hurt consumes Hurt, then the change clears what is not ignored
    EXPECT_EQ(a.CurrentState(0), "hurt");
    EXPECT_TRUE(a.GetTrigger("Jump"));
    EXPECT_EQ(a.Parameters(AnimatorParameterType::Trigger), (Lines{"Hurt", "Jump"}));
}

TEST_F(AnimatorControllerTest, UnknownNamesLogOnceAndChangeNothing) {
    LogCapture capture;
    Log::SetConsole(false);
    animator.Update(0.02f);
    animator.SetBool("NoSuchFlag", true);
    animator.SetBool("NoSuchFlag", true);
    EXPECT_FALSE(animator.GetBool("NoSuchFlag"));
    animator.SetBool("Speed", true); // a float
    EXPECT_FLOAT_EQ(animator.GetFloat("Speed"), 0.5f);
    EXPECT_EQ(animator.GetInteger("Combo"), 2);
    EXPECT_FALSE(animator.Play("no-such-state"));
    EXPECT_EQ(animator.CurrentState(0), "idle");
    // Three warnings come from five bad calls: one for NoSuchFlag, however often it is set or
    // read, one for the type mismatch on Speed, and one for the unknown state.
    EXPECT_EQ(capture.Count(LogLevel::Warn), 3u);
    EXPECT_TRUE(capture.Contains("no parameter 'NoSuchFlag'"));
    EXPECT_TRUE(capture.Contains("'Speed' is a float, not a bool"));
    EXPECT_TRUE(capture.Contains("no state 'no-such-state'"));
    Log::SetConsole(true);
}

TEST(AnimatorDataTest, BadGraphsAreRefusedWithTheirPath) {
    // Wraps the given states in a graph that is otherwise valid, with one bool parameter B and a
    // single layer, so the states are the only thing that can be refused.
    auto layer = [](const std::string& states) {
        return R"({"parameters": [{"name": "B", "type": "bool"}], "layers": [{"states": [)" + states + "]}]}";
    };
    // The expected text is matched as part of a logged line, so a case may leave out the file name
    // or the start of the path.
    struct Case {
        std::string json;
        const char* expected;
    } cases[] = {
        {"nope", "g.json: not valid JSON"},
        {R"({"layers": []})", "g.json: layers: an animator needs at least one layer"},
        {R"({"parameters": [{"name": "P", "type": "string"}], "layers": []})",
         "parameters[0].type: unknown parameter type 'string'"},
        {R"({"parameters": [{"name": "P", "type": "bool", "default": 1}], "layers": []})",
         "parameters[0].default: expected true or false"},
        {layer(R"({"name": "a", "transitions": [{"to": "b"}]})"),
         "layers[0].states[0].transitions[0].to: unknown state 'b'"},
        {layer(
             R"({"name": "a", "transitions": [{"to": "a", "conditions": [{"parameter": "X", "mode": "If"}]}]})"),
         "layers[0].states[0].transitions[0].conditions[0].parameter: unknown parameter 'X'"},
        {layer(
             R"({"name": "a", "transitions": [{"to": "a", "conditions": [{"parameter": "B", "mode": "Greater"}]}]})"),
         "layers[0].states[0].transitions[0].conditions[0].mode: mode 'Greater' does not apply to parameter "
         "'B'"},
        {layer(
             R"({"name": "a", "transitions": [{"to": "a", "conditions": [{"parameter": "B", "mode": "Maybe"}]}]})"),
         "conditions[0].mode: unknown condition mode 'Maybe'"},
        {layer(R"({"name": "a"}, {"name": "a"})"), "layers[0].states[1].name: duplicate state 'a'"},
        {layer(R"({"name": "a", "speed": -1})"), "layers[0].states[0].speed: must not be negative"},
        {R"({"layers": [{"states": [{"name": "a"}], "defaultState": "z"}]})",
         "layers[0].defaultState: unknown state 'z'"},
        {R"({"triggerAutoClear": {"ignore": ["T"]}, "layers": [{"states": [{"name": "a"}]}]})",
         "triggerAutoClear.ignore[0]: no trigger parameter 'T'"},
    };
    Log::SetConsole(false);
    for (const Case& c : cases) {
        // A new capture for each case keeps an error logged for an earlier graph from satisfying a
        // later one.
        LogCapture capture;
        EXPECT_EQ(AnimatorData::Parse(c.json, "g.json"), nullptr) << c.json;
        EXPECT_TRUE(capture.Contains(LogLevel::Error, c.expected))
            << c.json << "\n  got: " << (capture.Lines().empty() ? "" : capture.Lines()[0].text);
    }
    Log::SetConsole(true);
}

// The shipped figure and its graph together, the way the animator component drives them: the animator plays
// states on track 0 and reads back the entry's passes for exit times.
TEST(AnimatorFigureTest, AttackPlaysOnceAndReturnsToIdle) {
    const std::string content = platform::SourceContentDir();
    auto skeletonData = SkeletonData::LoadFile(content + "/skeletons/test-figure.json");
    auto graph = AnimatorData::LoadFile(content + "/animators/test-figure-animator.json");
    ASSERT_TRUE(skeletonData && graph);
    Skeleton skeleton(skeletonData);
    AnimationState state(skeletonData);
    AnimatorController animator(graph);
    // Each layer plays on the track of the same number. The crossfade and the state's speed are
    // set on the entry that SetAnimation returns, and are skipped when it returns none.
    animator.onPlay = [&](int layer, const AnimatorState& s, float duration) {
        if (auto e = state.SetAnimation(layer, s.animation, s.loop)) {
            e->mixDuration = duration;
            e->timeScale = s.speed;
        }
    };
    // Progress is track time divided by the animation's end, so 0.25 s into a 0.5 s animation
    // gives 0.5. An empty track or an animation of zero length gives 0, which avoids a division by
    // zero.
    auto passes = [&](int layer) {
        TrackEntry* e = state.GetCurrent(layer).Get();
        return e && e->AnimationEnd() > 0 ? e->TrackTime() / e->AnimationEnd() : 0.0f;
    };
    int hits = 0;
    AnimationStateListener l;
    l.onEvent = [&](TrackEntry&, const AnimationEvent& e) { hits += e.name == "hit"; };
    state.AddListener(l);
    std::vector<std::string> states;
    // The animator decides first, from the passes the previous frame left, and only then does the
    // animation advance and pose the skeleton. States are noted only when they change, so the list
    // shows the path and not the frame count.
    auto frame = [&] {
        animator.Update(0.02f, passes);
        state.Update(0.02f);
        state.Apply(skeleton);
        skeleton.UpdateWorldTransform();
        if (states.empty() || states.back() != animator.CurrentState(0))
            states.push_back(animator.CurrentState(0));
    };
    frame();
    animator.SetTrigger("Attack");
    // Fifty frames of 0.02 s make one second, enough for the attack to finish and for idle to
    // return.
    for (int i = 0; i < 50; ++i)
        frame();
    EXPECT_EQ(states, (std::vector<std::string>{"idle", "attack", "idle"}));
    EXPECT_EQ(hits, 1);
    EXPECT_EQ(state.CurrentAnimationName(0), "idle");
}

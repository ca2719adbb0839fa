// The hero's animator bridge: clipless animator states mapped to skeletal animations by AnimationHandler,
// reported by StateMachineHandler, with transitions between animations, trigger auto-clear and messages.
#include "core/AnimationHandler.h"
#include "core/StateMachineHandler.h"
#include "platform/animator/Animator.h"
#include "platform/random/Random.h"
#include "platform/template/ComponentRegistry.h"
#include "support/AnimationFixture.h"

#include <gtest/gtest.h>

#include <map>

using namespace platform;

namespace {
using Lines = std::vector<std::string>;

// The states carry no clip, so the StateDone condition of Hurt-1 depends on the skeletal
// animation's end being passed on to the animator. Jump and Fight occur in no transition, which
// leaves the automatic clearing as the only thing here that can reset them. The second layer lets
// tests tell track 1 from track 0.
constexpr const char* GRAPH = R"({
  "name": "bridge-test",
  "parameters": [{"name": "Jump", "type": "trigger"}, {"name": "Fight", "type": "trigger"},
                 {"name": "Hurt", "type": "trigger"}, {"name": "IsRun", "type": "bool"},
                 {"name": "Fx", "type": "bool"}, {"name": "Quiet", "type": "bool"}],
  "layers": [
    {"name": "base", "defaultState": "idle", "states": [
      {"name": "idle", "transitions": [{"to": "Run", "conditions": [{"parameter": "IsRun", "mode": "If"}]},
                                       {"to": "Quiet", "conditions": [{"parameter": "Quiet", "mode": "If"}]}]},
      {"name": "Run", "transitions": [{"to": "idle", "conditions": [{"parameter": "IsRun", "mode": "IfNot"}]}]},
      {"name": "Hurt-1", "transitions": [{"to": "idle", "conditions": [{"mode": "StateDone"}]}]},
      {"name": "Quiet"}],
     "anyState": [{"to": "Hurt-1", "conditions": [{"parameter": "Hurt", "mode": "If"}]}]},
    {"name": "effects", "defaultState": "none", "states": [
      {"name": "none", "transitions": [{"to": "fx", "conditions": [{"parameter": "Fx", "mode": "If"}]}]},
      {"name": "fx", "transitions": [{"to": "none", "conditions": [{"parameter": "Fx", "mode": "IfNot"}]}]}]}
  ]
})";

// Stands for the hero view: receives the state names by message.
class StateReceiver : public Component {
public:
    // Points to the fixture's messages and is not owned. Build must set it before the first step,
    // because the methods below use it unchecked.
    Lines* log = nullptr;
    void OnStateEnter(std::string state) { log->push_back("enter " + state); }
    void OnStateExit(std::string state) { log->push_back("exit " + state); }
    static void Reflect(TypeBuilder<StateReceiver>& b) {
        // Messages find their method by name, so these strings must stay equal to the names the
        // handler sends.
        b.Method("OnStateEnter", &StateReceiver::OnStateEnter)
            .Method("OnStateExit", &StateReceiver::OnStateExit);
    }
};
} // namespace

class AnimationHandlerTest : public AnimationFixture {
protected:
    void SetUp() override {
        AnimationFixture::SetUp();
        ComponentRegistry::Add<StateReceiver>("TestStateReceiver");
        // A fixed seed makes the counts of the random-pick test the same on each run.
        Random::Seed(11);
    }

    // The hero: skeleton, animator, and (optionally) the handler and the state behaviour.
    void Build(bool withHandler = true) {
        skeleton = Figure("hero");
        GameObject& hero = skeleton->gameObject();
        // Only track 0 is recorded, so animations of the effects layer do not appear in started.
        // Listening begins before any state is entered, which is why the first idle is in the
        // list.
        skeleton->Listen(skeleton->onStart, [this](TrackEntry& e) {
            if (e.TrackIndex() == 0)
                started.push_back(e.AnimationName());
        });
        animator = hero.AddComponent<Animator>();
        animator->SetController(AnimatorData::Parse(GRAPH, "bridge-test.json"));
        if (withHandler) {
            handler = hero.AddComponent<AnimationHandler>();
            handler->m_spine = skeleton;
            // Each entry gives the state, the animations to pick from, the loop flag and the mix
            // time. Quiet and none have empty lists: they count as mapped, so they send messages,
            // but they have nothing to play.
            handler->m_statesAndAnimations = {
                {"idle", {"idle"}, true, 0}, {"Run", {"run"}, true, 0.2f}, {"Hurt-1", {"attack"}, false, 0},
                {"Quiet", {}, false, 0},     {"none", {}, false, 0},       {"fx", {"run"}, true, 0},
            };
            // Going from run to idle plays attack in between. The rule is keyed by animation
            // names, not state names.
            handler->m_stateTransitions = {{"run", "idle", "attack"}};
            auto* receiver = CreateObject("view")->AddComponent<StateReceiver>();
            receiver->log = &messages;
            // Enter and exit go to the same receiver, so messages keeps their relative order in
            // one list.
            handler->m_stateEnter = &receiver->gameObject();
            handler->m_stateExit = &receiver->gameObject();
        }
        // Added with or without the handler, since one test checks how it behaves alone.
        machine = hero.AddComponent<StateMachineHandler>();
        machine->m_ignoreTriggerAutoClear = {"Jump"};
    }

    SkeletonAnimation* skeleton = nullptr;
    Animator* animator = nullptr;
    AnimationHandler* handler = nullptr;
    StateMachineHandler* machine = nullptr;
    Lines started, messages;
};

TEST_F(AnimationHandlerTest, StatesPlayTheirAnimationsWithTransitionsAndReportByMessage) {
    Build();
    Step();
    EXPECT_EQ(skeleton->CurrentAnimationName(0), "idle");
    // Both layers enter their default state in the first step, the base layer first.
    EXPECT_EQ(messages, (Lines{"enter idle", "enter none"}));

    messages.clear();
    animator->SetBool("IsRun", true);
    Step();
    EXPECT_EQ(skeleton->CurrentAnimationName(0), "run");
    EXPECT_FLOAT_EQ(skeleton->GetCurrent(0)->mixDuration, 0.2f) << "the entry's mix time";
    EXPECT_EQ(messages, (Lines{"exit idle", "enter Run"}));

    // Run -> idle goes through the stop animation once, then idle with its loop flag.
    animator->SetBool("IsRun", false);
    Step();
    EXPECT_EQ(skeleton->CurrentAnimationName(0), "attack");
    // 40 frames are about 0.67 s, enough for the 0.5 s attack to finish and the idle queued behind
    // it to start.
    Step(40);
    EXPECT_EQ(skeleton->CurrentAnimationName(0), "idle");
    EXPECT_TRUE(skeleton->GetCurrent(0)->loop);
    // Looping does not count as a new start, so each change of animation appears once.
    EXPECT_EQ(started, (Lines{"idle", "run", "attack", "idle"}));

    // A mapped state without animations on layer 0 changes nothing but still reports.
    messages.clear();
    animator->SetBool("Quiet", true);
    Step();
    EXPECT_EQ(animator->CurrentState(), "Quiet");
    // On layer 0 an empty list leaves the old animation running, so the figure is never without a
    // pose; higher tracks are mixed out instead.
    EXPECT_EQ(skeleton->CurrentAnimationName(0), "idle");
    EXPECT_EQ(messages, (Lines{"exit idle", "enter Quiet"}));
}

TEST_F(AnimationHandlerTest, AStateWithoutAnimationsAboveLayerZeroMixesItsTrackOut) {
    Build();
    Step();
    animator->SetBool("Fx", true);
    Step();
    // The layer index is also the track index, so the effects layer plays on track 1 beside the
    // idle on track 0.
    EXPECT_EQ(skeleton->CurrentAnimationName(1), "run");
    animator->SetBool("Fx", false);
    Step();
    EXPECT_EQ(animator->CurrentState(1), "none");
    EXPECT_EQ(skeleton->CurrentAnimationName(1), "run") << "the empty animation waits for the pass to end";
    // 45 frames are 0.75 s, a little more than the 0.7 s needed.
    Step(45); // 0.6 s pass of run, then 0.1 s of mixing out
    EXPECT_EQ(skeleton->CurrentAnimationName(1), "");
    EXPECT_EQ(skeleton->CurrentAnimationName(0), "idle") << "layer 0 is untouched";
}

TEST_F(AnimationHandlerTest, TheHurtStateEndsWhenItsAnimationCompletes) {
    Build();
    Step();
    animator->SetTrigger("Hurt");
    Step();
    EXPECT_EQ(animator->CurrentState(), "Hurt-1");
    EXPECT_EQ(skeleton->CurrentAnimationName(0), "attack");
    // With the entering step this makes about 0.43 s, still inside the 0.5 s attack, so the state
    // must hold.
    Step(25);
    EXPECT_EQ(animator->CurrentState(), "Hurt-1");
    Step(10); // the 0.5 s animation completed
    EXPECT_EQ(animator->CurrentState(), "idle");
    // The transition list only covers run to idle, so idle follows attack directly.
    EXPECT_EQ(skeleton->CurrentAnimationName(0), "idle");
}

TEST_F(AnimationHandlerTest, StateEntryResetsEveryTriggerButTheIgnoredOnes) {
    Build();
    Step();
    // Set after the first step, because entering the default states there would already have
    // cleared Fight.
    animator->SetTrigger("Jump");
    animator->SetTrigger("Fight"); // no transition uses it
    Step();
    EXPECT_TRUE(animator->GetTrigger("Fight")) << "no state was entered yet";
    // Entering Run is what triggers the reset: Fight is cleared, while Jump survives because Build
    // put it on the ignore list.
    animator->SetBool("IsRun", true);
    Step();
    EXPECT_EQ(animator->CurrentState(), "Run");
    EXPECT_TRUE(animator->GetTrigger("Jump"));
    EXPECT_FALSE(animator->GetTrigger("Fight"));
}

TEST_F(AnimationHandlerTest, OneOfSeveralAnimationsIsPickedWithEqualChance) {
    Build();
    Step();
    // The graph has no state called Pick, so the handler is called directly below instead of
    // through the animator.
    handler->m_statesAndAnimations.push_back({"Pick", {"idle", "run", "attack"}, true, 0});
    // With the rule left in, picking idle after run would show attack and distort the counts.
    handler->m_stateTransitions.clear(); // so the track shows the pick itself
    std::map<std::string, int> picks;
    for (int i = 0; i < 3000; ++i) {
        handler->OnStateEnter("Pick", 0);
        ++picks[skeleton->CurrentAnimationName(0)];
    }
    ASSERT_EQ(picks.size(), 3u);
    // 3000 picks over three animations give 1000 each with a standard deviation of about 26, so
    // the margin of 100 is nearly four deviations.
    for (const auto& [name, count] : picks)
        EXPECT_NEAR(count, 1000, 100) << name;
    // A state without an entry plays nothing and sends nothing.
    messages.clear();
    // Unlike Quiet, which is mapped to an empty list and still reports, a state missing from the
    // table is ignored on both enter and exit.
    handler->OnStateEnter("Unmapped", 0);
    handler->OnStateExit("Unmapped", 0);
    EXPECT_TRUE(messages.empty());
}

TEST_F(AnimationHandlerTest, WithoutAnAnimationHandlerTheBehaviourReturnsQuietlyAndSaysSoOnce) {
    // Capturing starts before Build, so that the single line is caught whenever it is written.
    LogCapture capture;
    Build(false);
    Step();
    animator->SetTrigger("Fight");
    animator->SetBool("IsRun", true);
    Step();
    animator->SetBool("IsRun", false);
    Step();
    // The animator's own transitions do not depend on the handler; only the animations, messages
    // and trigger resets do.
    EXPECT_EQ(animator->CurrentState(), "idle");
    EXPECT_TRUE(animator->GetTrigger("Fight")) << "nothing is reset without the handler";
    size_t lines = 0;
    for (const LogLine& l : capture.Lines())
        lines += l.text.find("no AnimationHandler") != std::string::npos;
    // Four states are entered on the way (idle, none, Run and idle again), yet the line appears
    // once.
    EXPECT_EQ(lines, 1u);
}

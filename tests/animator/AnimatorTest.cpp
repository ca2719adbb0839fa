// The animator component on the shipped figure: graph transitions played on the skeleton beside it, state
// callbacks in exit-then-enter order, exit times fed by the skeleton's own passes.
#include "platform/animator/Animator.h"
#include "platform/time/Time.h"
#include "support/AnimationFixture.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {
using Lines = std::vector<std::string>;

// A state behaviour that writes down what it is told.
class RecordingBehaviour : public AnimatorStateBehaviour {
public:
    // Borrowed from the test and written to without a null check, so it must be set before the
    // first state callback arrives.
    Lines* log = nullptr;
    void OnStateEnter(Animator&, const std::string& state, int layer) override {
        log->push_back("behaviour enter " + state + " " + std::to_string(layer));
    }
    void OnStateExit(Animator&, const std::string& state, int layer) override {
        log->push_back("behaviour exit " + state + " " + std::to_string(layer));
    }
};
} // namespace

class AnimatorTest : public AnimationFixture {
protected:
    // Builds a figure whose animator reports to the caller's log in two ways: through listeners
    // for every state, and through a behaviour limited to attack. The log is held by reference and
    // by pointer, so it has to outlive the stepping.
    Animator* FigureWithAnimator(Lines& log) {
        SkeletonAnimation* s = Figure("hero");
        auto* a = s->gameObject().AddComponent<Animator>();
        a->controller.address = "test-figure-animator";
        a->SetController(nullptr); // reload by name
        a->Listen(a->onStateExit, [&log](const std::string& state, int) { log.push_back("exit " + state); });
        a->Listen(a->onStateEnter,
                  [&log](const std::string& state, int) { log.push_back("enter " + state); });
        auto* b = s->gameObject().AddComponent<RecordingBehaviour>();
        b->log = &log;
        b->states = {"attack"};
        return a;
    }
};

TEST_F(AnimatorTest, ATriggerTakesTheTransitionAndReportsExitThenEnter) {
    Lines log;
    Animator* a = FigureWithAnimator(log);
    SkeletonAnimation* s = a->Skeleton();
    EXPECT_TRUE(log.empty()) << "the default state is entered on the first evaluation, not at creation";
    Step();
    EXPECT_EQ(log, (Lines{"enter idle"}));
    EXPECT_EQ(s->CurrentAnimationName(0), "idle");

    log.clear();
    // Listener lines come before the behaviour's line for the same event. Leaving idle brings no
    // behaviour line, because the behaviour names only attack.
    a->SetTrigger("Attack");
    Step();
    EXPECT_EQ(log, (Lines{"exit idle", "enter attack", "behaviour enter attack 0"}));
    EXPECT_EQ(a->CurrentState(), "attack");
    EXPECT_EQ(s->CurrentAnimationName(0), "attack");
    EXPECT_FALSE(a->GetTrigger("Attack")) << "the transition consumed its trigger";

    // The attack animation (0.5 s, not looping) completing is the exit time back to idle.
    log.clear();
    int framesInAttack = 0;
    // The limit of 100 ends the loop if the state is never left, so the test fails instead of
    // hanging. At 60 frames a second the attack lasts 30 frames, and the animator sees the
    // completed pass one frame later, which gives 31.
    while (a->IsInState("attack") && framesInAttack < 100) {
        Step();
        ++framesInAttack;
    }
    EXPECT_EQ(log, (Lines{"exit attack", "behaviour exit attack 0", "enter idle"}));
    EXPECT_NEAR(framesInAttack, 31, 1) << "0.5 s of attack, left on the frame after it completes";
    EXPECT_EQ(s->CurrentAnimationName(0), "idle");
}

TEST_F(AnimatorTest, ABoolHoldsTheStateAndAnUnscaledAnimatorRunsWhilePaused) {
    Lines log;
    Animator* a = FigureWithAnimator(log);
    Step();
    a->SetBool("IsRunning", true);
    Step();
    EXPECT_EQ(a->CurrentState(), "run");
    EXPECT_FLOAT_EQ(a->Skeleton()->GetCurrent(0)->mixDuration, 0.1f) << "the transition's crossfade";
    Step(10);
    EXPECT_EQ(a->CurrentState(), "run");

    TimeScale::SetEffect(0);
    // The way back to idle is open from here on, so the three steps that follow would show a
    // change if the animator were still evaluating.
    a->SetBool("IsRunning", false);
    a->SetEnabled(false);
    Step(3);
    EXPECT_EQ(a->CurrentState(), "run") << "a disabled animator does not evaluate";
    a->SetEnabled(true);
    a->updateMode = AnimatorUpdateMode::UnscaledTime;
    Step();
    EXPECT_EQ(a->CurrentState(), "idle");
    // The step that entered idle left its time at about zero, so this second step accounts for the
    // single sixtieth of a second checked below.
    Step();
    EXPECT_NEAR(a->TimeInState(), 1.0f / 60, 1e-4f)
        << "real time advances the state while the game is paused";
}

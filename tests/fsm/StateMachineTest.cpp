/*
 * Builds a small hero state graph on a fresh machine for each test and checks both the resulting
 * state and the exact order in which exit and entry actions run. SetUp registers actions that
 * append to a shared trace, so a test normally calls Start, clears the trace, makes a move, then
 * compares the trace with an expected list. Moves go through Fire, which takes a trigger, or
 * Request, which takes a target state. The last two tests call Fire from inside an action to pin
 * down how nested requests are deferred.
 */
#include "platform/fsm/StateMachine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace platform;

namespace {

enum class Hero { Other, Hurt, Fight, Dash, Lock };

const char* Name(Hero s) {
    switch (s) {
    case Hero::Other:
        return "Other";
    case Hero::Hurt:
        return "Hurt";
    case Hero::Fight:
        return "Fight";
    case Hero::Dash:
        return "Dash";
    case Hero::Lock:
        return "Lock";
    }
    return "?";
}

// The hero's control machine with string triggers named from + to ("OtherDash"), recording every action.
class StateMachineTest : public ::testing::Test {
protected:
    void SetUp() override {
        const std::vector<std::pair<Hero, std::vector<Hero>>> table{
            {Hero::Other, {Hero::Fight, Hero::Hurt, Hero::Dash, Hero::Lock}},
            {Hero::Fight, {Hero::Other, Hero::Hurt, Hero::Lock}},
            {Hero::Hurt, {Hero::Other, Hero::Lock}},
            {Hero::Dash, {Hero::Other, Hero::Hurt, Hero::Lock}},
            {Hero::Lock, {Hero::Other}},
        };
        for (const auto& [from, targets] : table) {
            auto& c = fsm.Configure(from);
            // The state is copied into each lambda because the table it comes from is gone once
            // SetUp returns, while the actions run later.
            c.OnEntry([this, s = from] { Record("enter ", s); }).OnExit([this, s = from] {
                Record("exit ", s);
            });
            for (Hero to : targets)
                c.Permit(Trigger(from, to), to);
        }
    }

    static std::string Trigger(Hero from, Hero to) { return std::string(Name(from)) + Name(to); }
    void Record(const char* what, Hero s) { trace.push_back(what + std::string(Name(s))); }
    // Builds the trigger from the state at the moment of the call, so inside an entry action it
    // already names the state being entered: in Hurt, Go(Lock) fires "HurtLock".
    bool Go(Hero to) { return fsm.Fire(Trigger(fsm.State(), to)); }

    StateMachine<Hero, std::string> fsm{Hero::Other};
    std::vector<std::string> trace;
};

} // namespace

TEST_F(StateMachineTest, StartEntersTheInitialStateAndDeclaredTriggersMoveExitThenEnter) {
    fsm.Start();
    EXPECT_EQ(trace, (std::vector<std::string>{"enter Other"}));
    trace.clear();
    EXPECT_TRUE(fsm.CanFire("OtherDash"));
    EXPECT_TRUE(Go(Hero::Dash));
    EXPECT_EQ(fsm.State(), Hero::Dash);
    EXPECT_EQ(trace, (std::vector<std::string>{"exit Other", "enter Dash"}));
}

TEST_F(StateMachineTest, UndeclaredRequestsAreIgnored) {
    fsm.Start();
    struct Case {
        Hero from, to;
    } cases[] = {{Hero::Lock, Hero::Hurt}, {Hero::Hurt, Hero::Fight}, {Hero::Fight, Hero::Dash}};
    for (const Case& c : cases) {
        SCOPED_TRACE(Trigger(c.from, c.to));
        // Every case starts from Other, which lists Lock, Hurt and Fight as targets; the matching
        // return at the end of the loop restores that start.
        ASSERT_TRUE(fsm.Request(c.from));
        trace.clear();
        EXPECT_FALSE(fsm.CanFire(Trigger(c.from, c.to)));
        EXPECT_FALSE(Go(c.to));
        EXPECT_FALSE(fsm.Request(c.to));
        EXPECT_FALSE(fsm.Fire("Nowhere"));
        EXPECT_EQ(fsm.State(), c.from);
        EXPECT_TRUE(trace.empty()) << "nothing ran";
        ASSERT_TRUE(fsm.Request(Hero::Other));
    }
    // Triggers belong to their state: "LockOther" means nothing in Other.
    EXPECT_FALSE(fsm.Fire("LockOther"));
    EXPECT_EQ(fsm.State(), Hero::Other);
}

TEST_F(StateMachineTest, ReentryRunsEnterOnly) {
    fsm.Start();
    Go(Hero::Hurt);
    trace.clear();
    EXPECT_TRUE(fsm.Request(Hero::Hurt)) << "re-entering the current state needs no declaration";
    EXPECT_EQ(trace, (std::vector<std::string>{"enter Hurt"}));

    fsm.Configure(Hero::Hurt).PermitReentry("HurtHurt");
    trace.clear();
    EXPECT_TRUE(fsm.Fire("HurtHurt"));
    EXPECT_EQ(trace, (std::vector<std::string>{"enter Hurt"}));
    EXPECT_EQ(fsm.State(), Hero::Hurt);
}

TEST_F(StateMachineTest, ARequestMadeWhileEnteringWinsAfterThatEntryFinishes) {
    bool dead = true;
    // This adds to the entry action from SetUp instead of replacing it, and both run in
    // registration order.
    fsm.Configure(Hero::Hurt).OnEntry([&] {
        if (dead) {
            // True here means accepted, not finished: "hurt entry done" is still recorded before
            // "exit Hurt".
            EXPECT_TRUE(Go(Hero::Lock)); // the hit was fatal: lock the hero
        }
        trace.push_back("hurt entry done");
    });
    fsm.Start();
    trace.clear();
    EXPECT_TRUE(Go(Hero::Hurt));
    EXPECT_EQ(fsm.State(), Hero::Lock);
    EXPECT_EQ(trace, (std::vector<std::string>{"exit Other", "enter Hurt", "hurt entry done", "exit Hurt",
                                               "enter Lock"}));
    // Requests made during the initial entry follow the same rule.
    StateMachine<Hero> lockedAtStart{Hero::Other};
    std::vector<std::string> order;
    lockedAtStart.Configure(Hero::Other).Permit(Hero::Lock, Hero::Lock).OnEntry([&] {
        lockedAtStart.Fire(Hero::Lock);
        order.push_back("other entered");
    });
    lockedAtStart.Configure(Hero::Lock).OnEntry([&] { order.push_back("lock entered"); });
    lockedAtStart.Start();
    EXPECT_TRUE(lockedAtStart.IsInState(Hero::Lock));
    EXPECT_EQ(order, (std::vector<std::string>{"other entered", "lock entered"}));
}

TEST_F(StateMachineTest, ARequestMadeWhileExitingWaitsForTheTransitionAndIsCheckedAgainstItsTarget) {
    fsm.Start();
    int fights = 0;
    // During the exit the state still reads Other, yet triggers are judged against Fight, the
    // target under way. "OtherDash" is therefore refused and "FightHurt" accepted, then carried
    // out after Fight has been entered.
    fsm.Configure(Hero::Other).OnExit([&] {
        if (fights++ > 0)
            return;
        EXPECT_EQ(fsm.State(), Hero::Other);
        EXPECT_FALSE(fsm.Fire("OtherDash")) << "by then the hero is fighting, not in Other";
        EXPECT_TRUE(fsm.Fire("FightHurt"));
    });
    trace.clear();
    EXPECT_TRUE(Go(Hero::Fight));
    EXPECT_EQ(fsm.State(), Hero::Hurt);
    EXPECT_EQ(trace, (std::vector<std::string>{"exit Other", "enter Fight", "exit Fight", "enter Hurt"}))
        << "Other exited once";
}

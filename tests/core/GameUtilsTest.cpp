/*
 * Checks how coin amounts are grouped for each system language, and how state machine transitions
 * are found by a name joined from the source and target enum names.
 */
#include "core/GameUtils.h"

#include <gtest/gtest.h>

#include "platform/device/Device.h"

namespace {
enum class Pose { Idle, Other, Dash };
}
// TransitionId joins these strings, so Other and Dash give "OtherDash"; changing a string here
// changes the expected name below.
EMBER_ENUM_NAMES(Pose, {"Idle", 0}, {"Other", 1}, {"Dash", 2})

TEST(GameUtilsTest, CoinTextsFollowTheSystemLanguage) {
    struct Case {
        const char* language;
        int64_t amount;
        const char* text;
    } cases[] = {
        {"en", 1234567, "1,234,567"}, {"vi", 1234567, "1.234.567"}, {"en", 0, "0"},
        {"en", -1234, "-1,234"},      {"vi", -1234, "-1.234"},      {"fr", 999, "999"},
    };
    for (auto& c : cases) {
        platform::Device::SetSystemLanguage(c.language);
        EXPECT_EQ(GameUtils::CoinToString(c.amount), c.text) << c.language << " " << c.amount;
    }
    // The system language is process-wide, so the last case's "fr" would otherwise carry over into
    // later tests.
    platform::Device::ResetForTests();
}

TEST(GameUtilsTest, TransitionsAreNamedSourceThenTargetAndUnregisteredOnesAreIgnored) {
    platform::StateMachine<Pose, std::string> fsm(Pose::Idle);
    // Transition is later given only a target, so the same target can succeed or fail depending on
    // the current state.
    GameUtils::SetTransition<Pose>(fsm.Configure(Pose::Idle), Pose::Idle, Pose::Other);
    GameUtils::SetTransition<Pose>(fsm.Configure(Pose::Other), Pose::Other, Pose::Dash);
    fsm.Start();
    EXPECT_EQ(GameUtils::TransitionId(Pose::Other, Pose::Dash), "OtherDash");
    EXPECT_FALSE(GameUtils::Transition(fsm, Pose::Dash)) << "Idle -> Dash was never registered";
    EXPECT_EQ(fsm.State(), Pose::Idle);
    EXPECT_TRUE(GameUtils::Transition(fsm, Pose::Other));
    EXPECT_TRUE(GameUtils::Transition(fsm, Pose::Dash));
    EXPECT_EQ(fsm.State(), Pose::Dash);
}

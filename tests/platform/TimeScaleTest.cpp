/*
 * Checks that open pauses hold the time scale at 0 whatever the effect is, and that the last
 * release brings in the newest effect, not the one set before the pause. Each deltaTime is read
 * after a Step, which applies the scale to the frame.
 */
#include "platform/time/Time.h"
#include "support/EngineFixture.h"

using namespace platform;

namespace {
class TimeScaleTest : public EngineFixture {};
} // namespace

TEST_F(TimeScaleTest, ThePauseWinsAndTheLastReleaseGivesBackTheCurrentEffect) {
    const float frame = 1.f / 60.f;
    TimeScale::SetEffect(0.2f); // a dash's slow motion
    auto panel = TimeScale::Pause(PauseReason::PausePanel);
    auto upgrade = TimeScale::Pause(PauseReason::Upgrade);
    Step(1, frame);
    EXPECT_EQ(Time::deltaTime(), 0.f);
    panel.Release();
    Step(1, frame);
    EXPECT_EQ(Time::deltaTime(), 0.f) << "one pause is still open";
    TimeScale::SetEffect(0.05f); // an effect written under the pause is kept, not shown
    EXPECT_EQ(TimeScale::Effective(), 0.f);
    upgrade.Release();
    Step(1, frame);
    EXPECT_FLOAT_EQ(TimeScale::Effective(), 0.05f);
    EXPECT_FLOAT_EQ(Time::deltaTime(), 0.05f * frame);
}

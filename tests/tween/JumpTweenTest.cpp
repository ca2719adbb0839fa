#include "platform/tween/Tweens.h"
#include "support/TweenFixture.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {
using JumpTweenTest = TweenFixture;
} // namespace

TEST_F(JumpTweenTest, EachArcPeaksPowerAboveTheStartToEndLineAtItsMiddle) {
    // 3 hops of 1 s each from (0, 0, 0) to (6, 3, 1): the line rises 1 per second.
    Tweens::Jump(GetP(), SetP(), {6, 3, 1}, 5, 3, 3.f).SetEase(Ease::Linear);
    struct Sample {
        float time;
        Vec3 expected;
    } samples[] = {
        {0.5f, {1, 0.5f + 5, 1.f / 6}}, {1.f, {2, 1, 2.f / 6}},         {1.5f, {3, 1.5f + 5, 0.5f}},
        {2.f, {4, 2, 4.f / 6}},         {2.5f, {5, 2.5f + 5, 5.f / 6}},
    };
    float now = 0;
    for (const Sample& s : samples) {
        Step(1, s.time - now);
        now = s.time;
        EXPECT_NEAR(p.x, s.expected.x, 1e-4f) << s.time;
        EXPECT_NEAR(p.y, s.expected.y, 1e-4f) << s.time;
        EXPECT_NEAR(p.z, s.expected.z, 1e-4f) << s.time;
    }
    Step(1, 0.5f);
    EXPECT_EQ(p.x, 6.f);
    EXPECT_EQ(p.y, 3.f);
    EXPECT_EQ(p.z, 1.f);
}

TEST_F(JumpTweenTest, ArcRisesOutQuadAndFallsInQuad) {
    // A quarter into a single arc: OutQuad(0.5) of the way up; three quarters: 1 - InQuad(0.5) of it.
    EXPECT_FLOAT_EQ(JumpTween::ArcHeight(0.25f, 1, 2), 2 * 0.75f);
    EXPECT_FLOAT_EQ(JumpTween::ArcHeight(0.75f, 1, 2), 2 * 0.75f);
    EXPECT_FLOAT_EQ(JumpTween::ArcHeight(0.5f, 1, 2), 2.f);
    EXPECT_FLOAT_EQ(JumpTween::ArcHeight(0.5f, 2, 2), 0.f) << "between two hops";
    EXPECT_FLOAT_EQ(JumpTween::ArcHeight(0.375f, 4, 2), 2.f);
}

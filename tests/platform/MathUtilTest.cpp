/*
 * Pins the numeric behaviour of the Math helpers with tables of inputs and expected results.
 * Scalars come first, then damping, angles, vector and quaternion interpolation, whole-number
 * conversion and the coin formula. Many rows sit at the edges where a plain formula would divide
 * by zero, overflow, overshoot or pass on a NaN. Exact comparison is used where a result must hit
 * its end value, and a tolerance where trigonometry or repeated steps add rounding.
 */
#include "platform/math/MathUtil.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

using namespace platform;

namespace {
constexpr float NaN = std::numeric_limits<float>::quiet_NaN();
constexpr float DENORM_MIN = std::numeric_limits<float>::denorm_min();

void ExpectNear(Vec2 actual, Vec2 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
}
} // namespace

TEST(MathUtilTest, ApproximatelyIsRelativeAndExactNearZero) {
    // The tolerance grows with the values: a gap of 0.5 is equal at one million, while 0.00001 is
    // already different at 1. Next to zero only the smallest denormal still counts as equal, and
    // NaN never equals itself.
    struct Case {
        float a, b;
        bool equal;
    } cases[] = {
        {0, 0, true},         {0, DENORM_MIN, true},     {0, -0.0f, true},
        {0, 1e-40f, false},   {0, 1e-30f, false},        {1, 1 + 1e-7f, true},
        {1, 1.00001f, false}, {1e6f, 1e6f + 0.5f, true}, {1e6f, 1e6f + 2, false},
        {-3, 3, false},       {NaN, NaN, false},
    };
    for (auto& c : cases)
        EXPECT_EQ(Math::Approximately(c.a, c.b), c.equal) << c.a << " vs " << c.b;
}

TEST(MathUtilTest, InterpolationAndStepping) {
    EXPECT_EQ(Math::Lerp(2, 4, 0.5f), 3);
    EXPECT_EQ(Math::Lerp(2, 4, 1.5f), 4);
    EXPECT_EQ(Math::Lerp(2, 4, -1), 2);
    EXPECT_EQ(Math::LerpUnclamped(2, 4, 1.5f), 5);
    EXPECT_EQ(Math::InverseLerp(2, 4, 3), 0.5f);
    EXPECT_EQ(Math::InverseLerp(2, 4, 9), 1);
    // Equal ends leave no range to divide by, so the result is 0 rather than NaN.
    EXPECT_EQ(Math::InverseLerp(2, 2, 2), 0);
    EXPECT_EQ(Math::Clamp(5, 0, 3), 3);
    EXPECT_EQ(Math::Clamp01(-0.5f), 0);
    // A step goes towards the target from either side and stops on it: 9 with a step of 3 gives
    // 10, not 12.
    struct Case {
        float current, target, maxDelta, expected;
    } steps[] = {{0, 10, 3, 3}, {0, -10, 3, -3}, {9, 10, 3, 10}, {10, 10, 3, 10}, {0, 1, 0, 0}};
    for (auto& c : steps)
        EXPECT_EQ(Math::MoveTowards(c.current, c.target, c.maxDelta), c.expected);
    // The distance is 5, so a step of 2.5 goes half the way, and a step of 6 lands on the target.
    ExpectNear(Math::MoveTowards(Vec2{0, 0}, Vec2{3, 4}, 2.5f), {1.5f, 2});
    ExpectNear(Math::MoveTowards(Vec2{0, 0}, Vec2{3, 4}, 6), {3, 4});
}

TEST(MathUtilTest, SmoothDampFollowsTheCriticallyDampedSpring) {
    // One step from 0 towards 10, smoothTime 1 s, dt 0.1 s: the closed-form values of the spring.
    float velocity = 0;
    // The velocity is passed by reference: the call reads it and writes the new value back, so a
    // caller must keep it between frames.
    EXPECT_NEAR(Math::SmoothDamp(0, 10, velocity, 1, Math::INFINITY_F, 0.1f), 0.172634f, 1e-5f);
    EXPECT_NEAR(velocity, 3.275789f, 1e-5f);

    // The vector overload has to match the scalar result along y and leave x untouched.
    Vec2 velocity2;
    Vec2 step = Math::SmoothDamp(Vec2{0, 0}, Vec2{0, 10}, velocity2, 1, Math::INFINITY_F, 0.1f);
    ExpectNear(step, {0, 0.172634f});
    ExpectNear(velocity2, {0, 3.275789f});

    // The speed limit holds, the target is reached and never passed, and dt 0 changes nothing.
    float position = 0;
    velocity = 0;
    // 300 frames are 5 seconds. At 5 units per second the 10 units take at least 2 seconds, which
    // leaves time to settle on the target.
    for (int frame = 0; frame < 300; ++frame) {
        float next = Math::SmoothDamp(position, 10, velocity, 0.3f, 5, 1 / 60.f);
        ASSERT_LE(next - position, 5 / 60.f + 1e-4f);
        ASSERT_LE(next, 10);
        position = next;
    }
    EXPECT_NEAR(position, 10, 1e-3f);
    float stillVelocity = 2;
    EXPECT_EQ(Math::SmoothDamp(1, 10, stillVelocity, 0.3f, 5, 0), 1);
    EXPECT_EQ(stillVelocity, 2);
}

TEST(MathUtilTest, AnglesInDegrees) {
    // Counter-clockwise is positive. A half turn must be 180 even when y is -0.0f, where a bare
    // atan2 would give -180, and a vector without length gives 0.
    struct Case {
        Vec2 from, to;
        float signedAngle;
    } cases[] = {
        {{1, 0}, {0, 1}, 90}, {{1, 0}, {0, -1}, -90}, {{1, 0}, {-1, 0}, 180}, {{1, 0}, {-1, -0.0f}, 180},
        {{1, 0}, {1, 1}, 45}, {{0, 2}, {1, 0}, -90},  {{0, 0}, {1, 0}, 0},    {{3, 0}, {5, 0}, 0},
    };
    for (auto& c : cases) {
        EXPECT_NEAR(Math::SignedAngle(c.from, c.to), c.signedAngle, 1e-3f) << c.to.x << "," << c.to.y;
        EXPECT_NEAR(Math::Angle(c.from, c.to), std::fabs(c.signedAngle), 1e-3f);
    }
    EXPECT_NEAR(Math::Atan2Deg(1, 1), 45, 1e-4f);
    // The y argument comes first, so this is the direction along negative x.
    EXPECT_NEAR(Math::Atan2Deg(0, -1), 180, 1e-4f);
    ExpectNear(Math::Rotate({1, 0}, 90), {0, 1});
    ExpectNear(Math::Rotate({2, 0}, -45), {std::sqrt(2.f), -std::sqrt(2.f)});
}

TEST(MathUtilTest, SlerpTurnsTheDirectionAndLerpsTheLength) {
    struct Case {
        Vec2 a, b;
        float t;
        Vec2 expected;
    } cases[] = {
        {{1, 0}, {0, 2}, 0.5f, {1.06066f, 1.06066f}}, // 45 degrees, length 1.5
        {{1, 0}, {0, 2}, 2, {0, 2}},                  // t clamped
        {{1, 0}, {0, 2}, -1, {1, 0}},
        {{1, 0}, {-1, 0}, 0.5f, {0, 1}}, // opposite: counter-clockwise
        {{0, 0}, {2, 0}, 0.5f, {1, 0}},  // no direction: plain lerp
    };
    for (auto& c : cases)
        ExpectNear(Math::Slerp(c.a, c.b, c.t), c.expected);

    // The turn and the change of length have separate limits: 30 of the 90 degrees, and length 2
    // to 3 on the way to 4.
    Vec3 turned = Math::RotateTowards(Vec3{2, 0, 0}, Vec3{0, 4, 0}, 30, 1);
    EXPECT_NEAR(turned.x, 3 * std::cos(30 * Math::DEG_TO_RAD), 1e-4f);
    EXPECT_NEAR(turned.y, 3 * std::sin(30 * Math::DEG_TO_RAD), 1e-4f);
    // Both limits exceed what is left, so the result must be the target itself.
    Vec3 arrived = Math::RotateTowards(Vec3{2, 0, 0}, Vec3{0, 4, 0}, 100, 10);
    EXPECT_TRUE(arrived == (Vec3{0, 4, 0}));
}

TEST(MathUtilTest, RotationInterpolation) {
    Quat from = Quat::Identity(), to = Quat::Euler(0, 0, 90);
    EXPECT_NEAR(Math::Angle(from, to), 90, 1e-3f);
    EXPECT_NEAR(Math::Slerp(from, to, 0.5f).EulerAngles().z, 45, 1e-3f);
    EXPECT_NEAR(Math::Lerp(from, to, 0.5f).EulerAngles().z, 45, 1e-3f);
    EXPECT_NEAR(Math::RotateTowards(from, to, 30).EulerAngles().z, 30, 1e-3f);
    EXPECT_TRUE(Math::RotateTowards(from, to, 120) == to);
    // The shorter way: from 350 to 10 degrees passes through 0.
    EXPECT_NEAR(Math::Slerp(Quat::Euler(0, 0, 350), Quat::Euler(0, 0, 10), 0.5f).EulerAngles().z, 0, 1e-3f);
}

TEST(MathUtilTest, WholeNumberConversions) {
    struct Case {
        // Halves round to the even neighbour, so 0.5 gives 0 while 1.5 and 2.5 both give 2. Values
        // beyond int saturate and NaN gives 0, because a plain cast of either is undefined in C++.
        float value;
        int round, ceil, floor;
    } cases[] = {
        {0.5f, 0, 1, 0},
        {1.5f, 2, 2, 1},
        {2.5f, 2, 3, 2},
        {-0.5f, 0, 0, -1},
        {-1.5f, -2, -1, -2},
        {2.49f, 2, 3, 2},
        {2.51f, 3, 3, 2},
        {3, 3, 3, 3},
        {NaN, 0, 0, 0},
        {1e20f, INT_MAX, INT_MAX, INT_MAX},
        {-1e20f, INT_MIN, INT_MIN, INT_MIN},
    };
    for (auto& c : cases) {
        EXPECT_EQ(Math::RoundToInt(c.value), c.round) << c.value;
        EXPECT_EQ(Math::CeilToInt(c.value), c.ceil) << c.value;
        EXPECT_EQ(Math::FloorToInt(c.value), c.floor) << c.value;
    }
}

TEST(MathUtilTest, WrapIsNegativeSafe) {
    // The result takes the sign of n. For -4 and 3 the % operator gives -1, and adding 3 gives 2;
    // for 7 and -3 it gives 1, and adding -3 gives -2. A zero n returns 0 instead of dividing.
    struct Case {
        int a, n, expected;
    } cases[] = {{5, 3, 2}, {-1, 3, 2}, {-3, 3, 0},  {-4, 3, 2},
                 {2, 3, 2}, {4, 0, 0},  {7, -3, -2}, {-7, -3, -1}};
    for (auto& c : cases)
        EXPECT_EQ(Math::Wrap(c.a, c.n), c.expected) << c.a << " mod " << c.n;
}

TEST(MathUtilTest, FiniteChecks) {
    EXPECT_TRUE(Math::IsFinite(Vec2{1, -1}));
    EXPECT_FALSE(Math::IsFinite(Vec2{NaN, 0}));
    EXPECT_FALSE(Math::IsFinite(Vec3{0, 0, Math::INFINITY_F}));
    EXPECT_FALSE(Math::IsFinite(-Math::INFINITY_F));
}

TEST(MathUtilTest, CoinsAreComputedInSinglePrecision) {
    // The rows fit units times (3 + extraLevel), times 1.3 with the bonus, fraction cut: 7 units
    // give 21, then 27.3, then 27. The row with 1000 units expects 3899, not 3900, so switching to
    // double or rounding would break it.
    struct Case {
        int units, extraLevel;
        bool bonus;
        int coins;
    } cases[] = {
        {7, 0, true, 27},  {10, 2, true, 65},      {10, 2, false, 50}, {1000, 0, true, 3899},
        {10, 0, true, 39}, {1000, 0, false, 3000}, {0, 5, true, 0},
    };
    for (auto& c : cases)
        EXPECT_EQ(Math::CoinsFromUnits(c.units, c.extraLevel, c.bonus), c.coins)
            << c.units << " units, extra " << c.extraLevel << (c.bonus ? ", bonus" : "");
}

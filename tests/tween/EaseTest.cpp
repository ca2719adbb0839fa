/*
 * Pins the easing curves by number: the exact ends, the middle and the held ends outside 0..1,
 * then the lookup between eases and their names. Both tests lean on AllEases: the first compares
 * its table's size with that list, so an ease added there without a row fails, and the second
 * looks up each listed ease by its name.
 */
#include "platform/tween/Ease.h"

#include <gtest/gtest.h>

#include <set>

using namespace platform;

// Values at the midpoint follow from each curve's closed form (Back overshoot 1.70158).
TEST(EaseTest, EveryEaseAtStartMiddleAndEnd) {
    // The In and Out rows of one family add up to 1, as the curves mirror each other: InBack
    // -0.0876975 and OutBack 1.0876975.
    struct Case {
        Ease ease;
        float middle;
    } cases[] = {
        {Ease::Linear, 0.5f},       {Ease::InSine, 0.2928932f},    {Ease::OutSine, 0.7071068f},
        {Ease::InOutSine, 0.5f},    {Ease::InQuad, 0.25f},         {Ease::OutQuad, 0.75f},
        {Ease::InOutQuad, 0.5f},    {Ease::InCubic, 0.125f},       {Ease::OutCubic, 0.875f},
        {Ease::InOutCubic, 0.5f},   {Ease::InQuart, 0.0625f},      {Ease::OutQuart, 0.9375f},
        {Ease::InOutQuart, 0.5f},   {Ease::InQuint, 0.03125f},     {Ease::OutQuint, 0.96875f},
        {Ease::InOutQuint, 0.5f},   {Ease::InExpo, 0.03125f},      {Ease::OutExpo, 0.96875f},
        {Ease::InOutExpo, 0.5f},    {Ease::InCirc, 0.1339746f},    {Ease::OutCirc, 0.8660254f},
        {Ease::InOutCirc, 0.5f},    {Ease::InBack, -0.0876975f},   {Ease::OutBack, 1.0876975f},
        {Ease::InOutBack, 0.5f},    {Ease::InElastic, -0.015625f}, {Ease::OutElastic, 1.015625f},
        {Ease::InOutElastic, 0.5f}, {Ease::InBounce, 0.234375f},   {Ease::OutBounce, 0.765625f},
        {Ease::InOutBounce, 0.5f},
    };
    ASSERT_EQ(std::size(cases), AllEases().size()) << "every ease has a row";
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(EaseName(c.ease)));
        // The ends are compared exactly, since a formula alone can miss them: 2^(10(t - 1)) for
        // InExpo gives about 0.001 at 0.
        EXPECT_EQ(EvaluateEase(c.ease, 0), 0.f);
        EXPECT_NEAR(EvaluateEase(c.ease, 0.5f), c.middle, 1e-5f);
        EXPECT_EQ(EvaluateEase(c.ease, 1), 1.f);
        // Outside 0..1 the ends hold.
        EXPECT_EQ(EvaluateEase(c.ease, -0.5f), 0.f);
        EXPECT_EQ(EvaluateEase(c.ease, 1.5f), 1.f);
    }
}

TEST(EaseTest, NamesRoundTripAndUnknownNamesAreRefused) {
    std::set<std::string_view> names;
    for (Ease e : AllEases()) {
        names.insert(EaseName(e));
        EXPECT_EQ(EaseFromName(EaseName(e)), e);
    }
    // The set drops duplicates, so equal sizes mean that no two eases share a name.
    EXPECT_EQ(names.size(), AllEases().size());
    EXPECT_EQ(EaseFromName("InOutQuint"), Ease::InOutQuint);
    EXPECT_FALSE(EaseFromName("outquad").has_value());
    EXPECT_FALSE(EaseFromName("").has_value());
}

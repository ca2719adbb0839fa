/*
 * Two paths are driven by fixed frames: a straight one is compared with hand-worked positions, and
 * a curved one is held to properties that need no knowledge of its formula, namely even steps,
 * passing the waypoints and returning to the start. Both also record the order in which waypoints
 * are reported.
 */
#include "platform/tween/Tweens.h"
#include "support/TweenFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using namespace platform;

namespace {
using PathTweenTest = TweenFixture;
} // namespace

TEST_F(PathTweenTest, LinearPathMovesAtConstantSpeedAndReportsEveryWaypoint) {
    // From (0, 0) right 3 m then up 4 m: 7 m in 7 s at 1 m/s.
    std::vector<int> waypoints;
    std::vector<float> when;
    TweenHandle t =
        Tweens::Path(GetP(), SetP(), {{3, 0, 0}, {3, 4, 0}}, 7.f, PathType::Linear).SetEase(Ease::Linear);
    t.OnWaypointChange([&](int index) {
        waypoints.push_back(index);
        when.push_back(t.Elapsed());
    });
    const Vec3 expected[] = {{1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {3, 1, 0}, {3, 2, 0}, {3, 3, 0}, {3, 4, 0}};
    for (const Vec3& e : expected) {
        Step(1, 1.f);
        EXPECT_NEAR(p.x, e.x, 1e-4f);
        EXPECT_NEAR(p.y, e.y, 1e-4f);
    }
    // Index 0 is the starting point, reported on the first update at 1 s. The corner follows after
    // 3 m at 3 s and the end after 7 m at 7 s.
    EXPECT_EQ(waypoints, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(when, (std::vector<float>{1, 3, 7}));
}

TEST_F(PathTweenTest, CurvedPathKeepsAnEvenSpeedThroughItsWaypointsAndYoyosBack) {
    p = {0, 0, 0};
    const std::vector<Vec3> points{{2, 3, 0}, {5, -1, 0}, {8, 2, 1}};
    std::vector<int> waypoints;
    Tweens::Path(GetP(), SetP(), points, 2.f, PathType::CatmullRom)
        .SetEase(Ease::Linear)
        .SetLoops(2, LoopType::Yoyo)
        .OnWaypointChange([&](int index) { waypoints.push_back(index); });
    std::vector<float> steps;
    std::vector<float> nearest(points.size(), 1e9f);
    Vec3 previous = p;
    for (int i = 0; i < 128; ++i) {
        // 1/64 is exact in binary, so 128 frames add up to exactly 2 s and the first loop ends on
        // the last point itself.
        Step(1, 1.f / 64);
        steps.push_back(Vec3::Distance(previous, p));
        for (size_t w = 0; w < points.size(); ++w)
            nearest[w] = std::min(nearest[w], Vec3::Distance(p, points[w]));
        previous = p;
    }
    const auto [lo, hi] = std::minmax_element(steps.begin(), steps.end());
    EXPECT_GT(*lo, 0.f);
    EXPECT_LT(*hi / *lo, 1.03f) << "distance per frame stays even along the curve";
    // At worst a waypoint falls between two frames, which still leaves one of them nearer than a
    // frame's travel.
    for (float d : nearest)
        EXPECT_LT(d, *hi) << "the curve passes through every waypoint";
    EXPECT_EQ(p, points.back());
    Step(128, 1.f / 64);
    EXPECT_EQ(p, (Vec3{0, 0, 0})) << "the yoyo loop runs back to the start";
    // The turning point 3 is reported once, not again when the way back begins.
    EXPECT_EQ(waypoints, (std::vector<int>{0, 1, 2, 3, 2, 1, 0}));
}

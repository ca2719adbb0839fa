// The mask of pixels later opaque drawing covers: what it says is covered, and the parts it says are left.
#include "platform/render/CoverageMask.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <vector>

using namespace platform;

namespace platform {
void PrintTo(const PixelRect& r, std::ostream* os) {
    *os << "{" << r.x << "," << r.y << " " << r.width << "x" << r.height << "}";
}
} // namespace platform

namespace {

// Every pixel of the mask's area, by whether the rectangles hold it.
std::vector<bool> Pixels(const std::vector<PixelRect>& rects, int width, int height) {
    std::vector<bool> on(size_t(width) * size_t(height), false);
    for (const PixelRect& r : rects)
        for (int y = std::max(r.y, 0); y < std::min(r.y + r.height, height); ++y)
            for (int x = std::max(r.x, 0); x < std::min(r.x + r.width, width); ++x)
                on[size_t(y) * size_t(width) + size_t(x)] = true;
    return on;
}

constexpr int W = 40, H = 30;

struct MaskCase {
    const char* name;
    std::vector<PixelRect> covered;
    PixelRect asked;
    std::vector<PixelRect> expected; // the uncovered parts, in the order the mask gives them
};

} // namespace

TEST(CoverageMaskTest, WhatIsLeftOfARectangleIsExactlyItsUncoveredPixels) {
    const MaskCase cases[] = {
        {"nothing covered", {}, {2, 3, 10, 4}, {{2, 3, 10, 4}}},
        {"wholly covered", {{0, 0, 20, 20}}, {2, 3, 10, 4}, {}},
        {"tiles that touch cover as one", {{0, 10, 10, 20}, {10, 10, 10, 20}}, {0, 12, 20, 5}, {}},
        {"tiles that overlap cover as one", {{0, 10, 12, 20}, {9, 10, 11, 20}}, {0, 12, 20, 5}, {}},
        {"a ground row covers the bottom", {{0, 20, 40, 10}}, {0, 0, 40, 30}, {{0, 0, 40, 20}}},
        {"a pillar splits the rows it crosses",
         {{10, 0, 5, 10}},
         {0, 5, 20, 10},
         {{0, 5, 10, 5}, {15, 5, 5, 5}, {0, 10, 20, 5}}},
        {"inside a larger cover", {{0, 0, 40, 30}}, {5, 5, 10, 10}, {}},
        {"cut to the mask", {}, {-5, -5, 10, 10}, {{0, 0, 5, 5}}},
        {"outside the mask", {}, {50, 50, 10, 10}, {}},
        {"empty", {}, {5, 5, 0, 10}, {}},
    };
    for (const MaskCase& c : cases) {
        SCOPED_TRACE(c.name);
        CoverageMask mask;
        mask.Reset(W, H);
        for (const PixelRect& r : c.covered)
            mask.Add(r);
        std::vector<PixelRect> left;
        ASSERT_TRUE(mask.Uncovered(c.asked, left, 16));
        EXPECT_EQ(left, c.expected);
        EXPECT_EQ(mask.Covers(c.asked), c.expected.empty());
        // Pixel for pixel: the parts are the asked pixels not covered, and no part overlaps another.
        std::vector<PixelRect> asked{c.asked};
        std::vector<bool> want = Pixels(asked, W, H), covered = Pixels(c.covered, W, H);
        for (size_t i = 0; i < want.size(); ++i)
            want[i] = want[i] && !covered[i];
        EXPECT_EQ(Pixels(left, W, H), want);
        int area = 0;
        for (const PixelRect& r : left)
            area += r.width * r.height;
        EXPECT_EQ(area, int(std::count(want.begin(), want.end(), true)));
    }
}

TEST(CoverageMaskTest, AScatteredRemainderIsRefusedAndAResetForgetsEverything) {
    CoverageMask mask;
    mask.Reset(W, H);
    // A comb: every other column covered leaves 20 one-pixel-wide strips.
    for (int x = 0; x < W; x += 2)
        mask.Add({x, 0, 1, H});
    std::vector<PixelRect> left;
    EXPECT_FALSE(mask.Uncovered({0, 0, W, H}, left, 8));
    ASSERT_TRUE(mask.Uncovered({0, 0, W, H}, left, 20));
    EXPECT_EQ(left.size(), 20u);
    EXPECT_FALSE(mask.Covers({0, 0, 2, 1}));
    EXPECT_TRUE(mask.Covers({0, 0, 1, H}));

    mask.Reset(W, H);
    EXPECT_FALSE(mask.Covers({0, 0, 1, 1}));
    mask.Add({0, 0, W, H});
    EXPECT_TRUE(mask.Covers({0, 0, W, H}));
}

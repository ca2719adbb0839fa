// The mask of pixels later opaque drawing covers: what it says is covered, and the parts it says are left.
#include "platform/render/CoverageMask.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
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

// A panel with cut corners and a translucent stripe: the opaque parts found are opaque to the pixel, bands
// that line up become one rectangle, and narrow runs are left out.
TEST(CoverageMaskTest, OpaquePartsOfARasterAreOpaqueAndJoinedAcrossBands) {
    constexpr int PW = 64, PH = 48;
    std::vector<std::uint32_t> raster(size_t(PW * PH), 0xFF000000u | 0x336699u);
    auto set = [&](int x, int y, std::uint32_t argb) { raster[size_t(y * PW + x)] = argb; };
    // Corners cut off, 6 pixels each way.
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 6; ++x) {
            set(x, y, 0), set(PW - 1 - x, y, 0), set(x, PH - 1 - y, 0), set(PW - 1 - x, PH - 1 - y, 0);
        }
    // A translucent stripe down column 40.
    for (int y = 0; y < PH; ++y)
        set(40, y, 0x80FFFFFFu);
    const std::vector<PixelRect> rects = OpaqueRects(raster.data(), PW, PH, PW * 4, 16, 16);
    ASSERT_FALSE(rects.empty());
    for (const PixelRect& r : rects)
        for (int y = r.y; y < r.y + r.height; ++y)
            for (int x = r.x; x < r.x + r.width; ++x)
                ASSERT_EQ(raster[size_t(y * PW + x)] >> 24, 0xFFu) << "at " << x << "," << y;
    // Each band between the corners and either side of the stripe; the middle band clears the corners.
    const std::vector<PixelRect> expected = {
        {6, 0, 34, 16}, {41, 0, 17, 16}, {0, 16, 40, 16}, {41, 16, 23, 16}, {6, 32, 34, 16}, {41, 32, 17, 16},
    };
    EXPECT_EQ(rects, expected);
    // Bands that match are joined.
    std::vector<std::uint32_t> solid(size_t(PW * PH), 0xFF000000u);
    for (int y = 0; y < PH; ++y)
        solid[size_t(y * PW)] = 0; // the left column transparent
    EXPECT_EQ(OpaqueRects(solid.data(), PW, PH, PW * 4, 16, 16), (std::vector<PixelRect>{{1, 0, 63, PH}}));
    // Runs narrower than asked for are not kept.
    EXPECT_TRUE(OpaqueRects(raster.data(), PW, PH, PW * 4, 16, 41).empty());
}

/*
 * Drives the ghost spawner directly with chosen frame times, without a scene or frame loop, so
 * each spawn and age can be worked out by hand. An active spawner copies the skeleton's current
 * pose during Update, ages its copies there and drops them when they have faded or exceed the
 * limit.
 */
#include "platform/anim/SkeletonGhost.h"
#include "platform/util/ContentPaths.h"
#include "platform/anim/Skeleton.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {
std::shared_ptr<const SkeletonData> Figure() {
    // Loaded on the first call and shared by all later ones; the data is const, so tests cannot
    // affect each other through it.
    static auto data =
        SkeletonData::LoadFile(std::string(platform::SourceContentDir()) + "/skeletons/test-figure.json");
    return data;
}
} // namespace

TEST(SkeletonGhostTest, SpawnCadence) {
    // In the last row copies are due 0.25, 0.5 and 0.75 s after the first. With steps of 0.1 s
    // that means frames 4, 6 and 9; restarting the interval at each spawn would give 4, 7 and 10.
    struct Case {
        float interval, dt;
        int frames, expected;
    } cases[] = {
        {0.1f, 0.02f, 50, 10},     // frames 1, 6, 11, ...
        {0.1f, 1.0f / 60, 60, 10}, // frames 1, 7, 13, ...
        {0.001f, 0.02f, 50, 50},   // shorter than a frame: one per frame
        {0.25f, 0.1f, 10, 4},      // frames 1, 4, 6, 9: the remainder carries over
    };
    ASSERT_TRUE(Figure());
    Skeleton skeleton(Figure());
    for (const Case& c : cases) {
        SkeletonGhost ghost;
        ghost.spawnInterval = c.interval;
        // Far above the 50 copies of the busiest row, so the limit plays no part here.
        ghost.maxCount = 1000;
        ghost.SetActive(true);
        for (int i = 0; i < c.frames; ++i)
            ghost.Update(c.dt, skeleton);
        EXPECT_EQ(ghost.SpawnCount(), c.expected) << "interval " << c.interval << " dt " << c.dt;
    }
}

TEST(SkeletonGhostTest, GhostsFreezeTheirPoseFadeAndOutliveDeactivation) {
    Skeleton skeleton(Figure());
    skeleton.UpdateWorldTransform();
    SkeletonGhost ghost;
    ghost.spawnInterval = 0.1f;
    ghost.fadeTime = 0.25f;
    ghost.color = {1, 0, 0, 0.8f};
    ghost.SetActive(true);
    ghost.Update(0.05f, skeleton); // first copy
    const Vec2 frozen = ghost.Ghosts().front().polygons.front().vertices.front();
    // Moving the skeleton would show up in the copy if it shared vertices with the live pose.
    skeleton.x = 5;
    skeleton.UpdateWorldTransform();
    ghost.SetActive(false);
    ghost.Update(0.125f, skeleton);
    ASSERT_EQ(ghost.Ghosts().size(), 1u) << "off: no new copy, the old one keeps fading";
    EXPECT_EQ(ghost.Ghosts().front().polygons.front().vertices.front(), frozen);
    // At an age of 0.125 s half of the 0.25 s fade is left, so the alpha is 0.8 * 0.5 = 0.4.
    EXPECT_FLOAT_EQ(ghost.Alpha(ghost.Ghosts().front()), 0.8f * 0.5f);
    std::vector<DrawPolygon> out;
    ghost.AppendDrawList(out);
    ASSERT_FALSE(out.empty());
    EXPECT_EQ(out.front().color.g, 0) << "tinted by the ghost colour";
    ghost.Update(0.125f, skeleton);
    EXPECT_TRUE(ghost.Ghosts().empty());
}

TEST(SkeletonGhostTest, MaxCountRecyclesTheOldest) {
    Skeleton skeleton(Figure());
    SkeletonGhost ghost;
    ghost.spawnInterval = 0.001f;
    ghost.fadeTime = 10;
    ghost.maxCount = 3;
    ghost.SetActive(true);
    for (int i = 0; i < 5; ++i)
        ghost.Update(0.02f, skeleton);
    ASSERT_EQ(ghost.Ghosts().size(), 3u);
    // Five updates make five copies and the first two are dropped. The third has aged through two
    // more updates of 0.02 s, which gives 0.04, and the oldest stays at the front.
    EXPECT_FLOAT_EQ(ghost.Ghosts().front().age, 0.04f);
}

/*
 * Shakes are random, so they are held to bounds, to repeatability under one seed and to the exact
 * place where they end, not to fixed positions. ShakePath plays a tween and records the positions,
 * which the tests then examine as a whole.
 */
#include "platform/tween/Tweens.h"
#include "support/TweenFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace platform;

namespace {
using ShakeTweenTest = TweenFixture;

// p must be the property the tween writes, as it is read after every update. The loop stops once
// the tween is dead, so the last entry of a finished shake is its resting place; the frame limit
// is what ends the loop for an endless one.
std::vector<Vec3> ShakePath(Vec3& p, TweenHandle t, int frames) {
    std::vector<Vec3> seen;
    for (int i = 0; i < frames && t.IsActive(); ++i) {
        Tweens::Update(1.f / 60, 1.f / 60);
        seen.push_back(p);
    }
    return seen;
}
} // namespace

TEST_F(ShakeTweenTest, ShakesAroundTheStartOnlyOnStrongAxesAndEndsExactlyThere) {
    struct Case {
        Vec3 strength;
        int vibrato;
        bool snapping, fadeOut;
    } cases[] = {
        {{0.3f, 0.3f, 0}, 10, false, true},
        {{0.15f, 0, 0}, 50, false, false},
        {{2, 1, 0.5f}, 10, true, true},
    };
    for (const Case& c : cases) {
        Tweens::ResetForTests();
        const Vec3 start{1.3f, -2.7f, 0.1f};
        p = start;
        TweenHandle t = Tweens::Shake(GetP(), SetP(), 0.5f, c.strength, c.vibrato, 90, c.snapping, c.fadeOut);
        // 120 frames are 2 s, well beyond the 0.5 s shake, so the tween ends by itself.
        const std::vector<Vec3> seen = ShakePath(p, t, 120);
        ASSERT_FALSE(seen.empty());
        float farthest = 0;
        for (const Vec3& v : seen) {
            // An axis of strength 0 must keep its value exactly, not merely stay close.
            if (c.strength.y == 0) {
                EXPECT_EQ(v.y, start.y);
            }
            if (c.strength.z == 0) {
                EXPECT_EQ(v.z, start.z);
            }
            if (!c.snapping) {
                EXPECT_LE(std::abs(v.x - start.x), c.strength.x + 1e-5f);
            }
            farthest = std::max(farthest, std::abs(v.x - start.x));
        }
        EXPECT_GT(farthest, 0.f) << "it shook";
        EXPECT_EQ(p.x, start.x);
        EXPECT_EQ(p.y, start.y);
        EXPECT_EQ(p.z, start.z);
        EXPECT_FALSE(t.IsActive());
    }
}

TEST_F(ShakeTweenTest, SameSeedSameShakeAndAnEndlessTrembleStopsAtItsStart) {
    auto run = [&](uint32_t seed) {
        Tweens::ResetForTests();
        Tweens::SeedRandom(seed);
        p = {};
        return ShakePath(p, Tweens::Shake(GetP(), SetP(), 0.5f, {1, 1, 0}), 40);
    };
    const std::vector<Vec3> a = run(7);
    EXPECT_EQ(a, run(7));
    EXPECT_NE(a, run(8));

    Tweens::ResetForTests();
    p = {4, 0, 0};
    TweenHandle tremble = Tweens::Shake(GetP(), SetP(), 0.1f, {0.15f, 0, 0}).SetLoops(-1);
    // 25 frames are about 0.417 s, a little into the fifth 0.1 s loop, so the value is caught away
    // from its start. Kill(true) must bring it back although an endless tween has no last loop.
    ShakePath(p, tremble, 25);
    EXPECT_NE(p.x, 4.f);
    tremble.Kill(true);
    EXPECT_EQ(p, (Vec3{4, 0, 0}));
    EXPECT_EQ(p.x, 4.f);
}

TEST_F(ShakeTweenTest, PunchSwingsOutAndSettlesBack) {
    p = {1, 1, 0};
    TweenHandle t = Tweens::Punch(GetP(), SetP(), {0, 0.5f, 0}, 0.5f, 4, 0);
    const std::vector<Vec3> seen = ShakePath(p, t, 60);
    float highest = 1;
    for (const Vec3& v : seen) {
        EXPECT_GE(v.y, 1.f) << "elasticity 0 never swings past the start";
        EXPECT_EQ(v.x, 1.f);
        highest = std::max(highest, v.y);
    }
    EXPECT_GT(highest, 1.2f);
    EXPECT_EQ(p.y, 1.f);
}

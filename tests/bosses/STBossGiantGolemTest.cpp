// The golem's bullet ring: whole-degree spacing from its start angle, and no bullets for an empty ring.
#include <cmath>

#include <gtest/gtest.h>

#include "bosses/STBossGiantGolem.h"

TEST(STBossGiantGolemTest, ARingSpacesItsBulletsByWholeDegreesAndAnEmptyRingFiresNone) {
    struct Case {
        int amount, start;
        float firstDegrees, stepDegrees;
    } cases[] = {{6, 0, 0, 60}, {7, 10, 10, 51}, {1, 90, 90, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.amount);
        const auto ring = STBossGiantGolem::RingDirections(c.amount, c.start);
        ASSERT_EQ(int(ring.size()), c.amount);
        for (size_t i = 0; i < ring.size(); ++i) {
            // Degrees from straight down, turning anticlockwise.
            const float r = (c.firstDegrees + c.stepDegrees * float(i)) * 3.14159265f / 180;
            EXPECT_NEAR(ring[i].x, std::sin(r), 1e-4f);
            EXPECT_NEAR(ring[i].y, -std::cos(r), 1e-4f);
        }
    }
    EXPECT_TRUE(STBossGiantGolem::RingDirections(0, 30).empty());
    EXPECT_TRUE(STBossGiantGolem::RingDirections(-3, 30).empty());
}

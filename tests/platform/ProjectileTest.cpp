/*
 * Tests launch velocities by flying them: a small simulation steps the projectile under gravity
 * and reports where it crosses the target's x and how high it got. The solver's answer is
 * therefore judged by its path and not by a second copy of its formula. A further table lists
 * inputs for which no launch exists and nullopt is expected.
 */
#include "platform/math/Projectile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace platform;

namespace {
struct Flight {
    Vec2 landing; // where the path crosses the end point's x
    float top;    // highest y reached
};

// Steps the flight as the physics world does (velocity first, then position) until it passes `endX`.
Flight Fly(Vec2 start, Vec2 velocity, float gravity, float endX) {
    constexpr float DT = 1 / 2000.f;
    Vec2 p = start, v = velocity;
    float top = p.y;
    // The cap is 100 simulated seconds, so a path that never reaches endX still ends the loop.
    for (int step = 0; step < 200000; ++step) {
        Vec2 next = p + Vec2{v.x, v.y + gravity * DT} * DT;
        // The product is zero or negative once endX lies between the two positions. The second
        // test keeps a purely vertical step from dividing by zero below.
        if ((next.x - endX) * (p.x - endX) <= 0 && next.x != p.x) {
            float f = (endX - p.x) / (next.x - p.x);
            return {p + (next - p) * f, top};
        }
        v.y += gravity * DT;
        p = next;
        top = std::max(top, p.y);
    }
    return {p, top};
}
} // namespace

TEST(ProjectileTest, LaunchVelocityReachesTheEndPoint) {
    struct Case {
        // The apex is measured from the end point, so the first row peaks at 1 + 2 = 3. In the
        // third row the start at 5 is already above the apex at 1, so the top is the start itself.
        const char* name;
        Vec2 start, end;
        float apexAboveEnd, gravity;
        float expectedTop;
    } cases[] = {
        {"apex above both points", {0, 0}, {6, 1}, 2, -9.81f, 3},
        {"target below the start", {0, 4}, {-5, 0}, 6, -9.81f * 2, 6},
        {"start above the apex: horizontal launch", {0, 5}, {4, 0}, 1, -9.81f, 5},
        {"level target with an arc", {-2, 1}, {2, 1}, 1.5f, -30, 2.5f},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::optional<Vec2> v = Projectile::LaunchVelocity(c.start, c.end, c.apexAboveEnd, c.gravity);
        ASSERT_TRUE(v.has_value());
        Flight flight = Fly(c.start, *v, c.gravity, c.end.x);
        EXPECT_NEAR(flight.landing.y, c.end.y, 0.02f);
        EXPECT_NEAR(flight.top, c.expectedTop, 0.02f);
    }
    std::optional<Vec2> flat = Projectile::LaunchVelocity({0, 5}, {4, 0}, 1, -9.81f);
    EXPECT_FLOAT_EQ(flat->y, 0);
    // Falling 5 units takes sqrt(2 * 5 / 9.81), about 1.01 s, to cover 4 units sideways.
    EXPECT_NEAR(flat->x, 4 / std::sqrt(10 / 9.81f), 1e-4f);
}

TEST(ProjectileTest, NoLaunchWithoutAFlight) {
    struct Case {
        const char* name;
        Vec2 start, end;
        float apexAboveEnd, gravity;
    } cases[] = {
        {"gravity zero", {0, 0}, {5, 0}, 2, 0},
        {"gravity upwards", {0, 0}, {5, 0}, 2, 9.81f},
        {"gravity not a number", {0, 0}, {5, 0}, 2, std::nanf("")},
        {"apex under the end but above the start", {0, 0}, {5, 3}, -1, -9.81f},
        {"no flight time: level target, no arc", {0, 0}, {5, 0}, 0, -9.81f},
        {"end above a start that is above the apex", {0, 2}, {5, 4}, -3, -9.81f},
    };
    for (auto& c : cases)
        EXPECT_EQ(Projectile::LaunchVelocity(c.start, c.end, c.apexAboveEnd, c.gravity), std::nullopt)
            << c.name;
}

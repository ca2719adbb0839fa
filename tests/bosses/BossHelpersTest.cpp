// The bosses' shared helpers: arrival that never overshoots, throws that always have a finite arc, points
// picked away from obstacles, and the portal summon's handles.
#include <algorithm>
#include <cmath>
#include <limits>
#include <set>

#include "bosses/BossHelpers.h"
#include "enemies/EnemyFixture.h"
#include "enemies/STObjectMonster.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/random/Random.h"
#include "platform/template/Templates.h"

using namespace platform;

class BossHelpersTest : public EnemyFixture {};

TEST_F(BossHelpersTest, AMoveArrivesWhenTheStepWouldReachOrPassThePoint) {
    // A step is speed * dt. In the first case it is 10 against a distance of 3, in the second 4 *
    // 0.5 = 2, exactly the distance. In the third it is only 0.01, but the distance of 0.2 is
    // inside the tolerance. In the fourth, 10 * 0.02 = 0.2 is far short of 5.
    struct Case {
        const char* name;
        Vec2 from, to;
        float speed, dt, tolerance;
        bool arrives;
    } cases[] = {
        {"a long frame would pass it", {0, 0}, {3, 0}, 10, 1, 0.3f, true},
        {"the step lands on it", {0, 0}, {0, 2}, 4, 0.5f, 0, true},
        {"within the tolerance", {0, 0}, {0.2f, 0}, 1, 0.01f, 0.3f, true},
        {"short of it", {0, 0}, {-3, 4}, 10, 0.02f, 0.3f, false},
        {"standing still never arrives from afar", {0, 0}, {5, 0}, 0, 1, 0.3f, false},
        {"a point that is not a number",
         {0, 0},
         {std::numeric_limits<float>::quiet_NaN(), 0},
         5,
         0.02f,
         0.3f,
         true},
    };
    // A target that is not a number counts as reached with zero velocity, so a boss neither runs
    // towards it for good nor hands such a velocity to its body.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const BossMotion::Step step = BossMotion::Towards(c.from, c.to, c.speed, c.dt, c.tolerance);
        EXPECT_EQ(step.arrived, c.arrives);
        if (c.arrives) {
            EXPECT_EQ(step.velocity, Vec2());
        } else if (c.speed > 0) {
            // The 5 is the distance from (0, 0) to (-3, 4), the one case that moves without
            // arriving; at speed 10 its velocity is (-6, 8).
            EXPECT_NEAR(step.velocity.x, (c.to.x - c.from.x) / 5 * c.speed, 1e-4f);
            EXPECT_NEAR(step.velocity.y, (c.to.y - c.from.y) / 5 * c.speed, 1e-4f);
        }
    }
}

TEST_F(BossHelpersTest, ABodyOnALongFrameStopsOnItsPointInsteadOfCrossingTheArena) {
    GameObject* g = CreateObject("boss");
    auto* body = g->AddComponent<Rigidbody2D>();
    body->SetGravityScale(0);
    g->AddComponent<BoxCollider2D>()->SetSize(Vec2(1, 1));
    Step();
    bool arrived = false;
    // Each frame covers about 10 * 0.1 = 1 unit, so a point 3 away takes three calls; the fourth
    // is spare.
    for (int i = 0; i < 4 && !arrived; ++i) {
        arrived = BossMotion::MoveBody(body, g->transform(), Vec2(3, 0), 10, 0.1f, 0.3f);
        Step(1, 0.1f);
    }
    EXPECT_TRUE(arrived);
    // Much tighter than the tolerance of 0.3 passed in: arriving puts the body on the point itself
    // and not just near it.
    EXPECT_NEAR(g->transform().position().x, 3, 1e-4f);
    EXPECT_EQ(body->velocity(), Vec2());
    // A frame of a whole second from afar: still no overshoot.
    EXPECT_TRUE(BossMotion::MoveBody(body, g->transform(), Vec2(-6, 0), 10, 1, 0.3f));
    // From 3 to -6 are 9 units and the step would be 10, so a single call arrives; this frame
    // carries the move out.
    Step(1, 0.1f);
    EXPECT_NEAR(g->transform().position().x, -6, 1e-4f);
}

TEST_F(BossHelpersTest, AThrowAlwaysHasAFiniteArcThatClearsBothEndsAndLandsOnTheTarget) {
    struct Case {
        const char* name;
        Vec2 from, to;
        float apex;
    } cases[] = {
        {"the usual lob", {0, 0}, {6, 0}, 4},
        {"a target above the thrower", {0, 0}, {3, 5}, 0},
        {"a thrower far above its target", {0, 8}, {-4, 0}, 1},
        {"a height that is not a number", {0, 0}, {5, 2}, std::numeric_limits<float>::infinity()},
        {"straight up onto itself", {2, 1}, {2, 1}, 0},
    };
    const float g = Physics2D::gravity().y;
    // The arc formulas below divide by -g and hold only while gravity pulls down.
    ASSERT_LT(g, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<Vec2> v = BossThrow::Velocity(c.from, c.to, c.apex, 1);
        ASSERT_TRUE(v);
        ASSERT_TRUE(std::isfinite(v->x) && std::isfinite(v->y));
        // Where the arc tops out, and where it passes the target's x on its way down.
        const float top = c.from.y + (v->y > 0 ? v->y * v->y / (-2 * g) : 0);
        // The arc must rise above both ends even when the requested height is 0 with the target at
        // 5, or is infinite.
        EXPECT_GT(top, std::max(c.from.y, c.to.y));
        // The rise takes vy / |g|, the fall from the top sqrt(2h / |g|) for a drop of h. With |g|
        // = 10, vy = 10 and both ends at height 0, the top is 5 and each half takes 1 s, so a
        // target 6 away needs a horizontal speed of 3.
        const float rise = std::max(0.f, v->y) / -g;
        const float fall = std::sqrt(2 * (top - c.to.y) / -g);
        EXPECT_NEAR(c.from.x + v->x * (rise + fall), c.to.x, 1e-2f);
    }
    Physics2D::SetGravity(Vec2(0, 5));
    EXPECT_FALSE(BossThrow::Velocity(Vec2(0, 0), Vec2(4, 0), 3, 1)) << "gravity pulling up has no arc";
    // Gravity is shared by all users of Physics2D, so the old pull is put back before the test
    // ends.
    Physics2D::SetGravity(Vec2(0, g));
}

TEST_F(BossHelpersTest, PointsAreDrawnClearOfObstaclesOrTakenAnywayWhenNoneIsFree) {
    // A fixed seed makes the draws the same on each run.
    Random::Seed(7);
    GameObject* area = CreateObject("area");
    area->transform().SetPosition(Vec3(10, 0, 0));
    auto* box = area->AddComponent<BoxCollider2D>();
    box->SetSize(Vec2(8, 2));
    // The mask used below covers all layers, the area's own among them. The area must still not
    // count as an obstacle, or no point inside it could ever be free.
    box->SetIsTrigger(true);
    GameObject* rock = CreateObject("rock");
    rock->transform().SetPosition(Vec3(8, 0, 0));
    // The area spans x from 6 to 14 and the rock covers 6 to 10. A body 1 wide is clear of it only
    // with its centre at 10.5 or beyond, the bound checked below.
    rock->AddComponent<BoxCollider2D>()->SetSize(Vec2(4, 2));
    Step();
    LayerMask all{~0u};

    for (int i = 0; i < 20; ++i) {
        const BossArea::Pick pick = BossArea::FreePoint(*box, Vec2(1, 1), all, 101);
        ASSERT_TRUE(pick.found);
        EXPECT_GE(pick.point.x, 10.5f) << "clear of the rock, inside the area";
        EXPECT_LE(pick.point.x, 14);
    }
    // Now 40 wide around x = 8, the rock reaches from -12 to 28 and covers the whole area, so no
    // draw can be free.
    rock->GetComponent<BoxCollider2D>()->SetSize(Vec2(40, 10));
    Step();
    const BossArea::Pick blocked = BossArea::FreePoint(*box, Vec2(1, 1), all, 101);
    EXPECT_FALSE(blocked.found);
    EXPECT_TRUE(box->bounds().Contains(blocked.point)) << "the last draw is used";

    const std::vector<Vec2> candidates = {{1, 0}, {2, 0}, {3, 0}};
    // With an empty mask the rock, which lies over all three candidates, is no obstacle.
    const std::vector<Vec2> some = BossArea::DistinctPoints(candidates, 3, Vec2(1, 1), LayerMask{});
    EXPECT_EQ(std::set<float>({some[0].x, some[1].x, some[2].x}).size(), 3u)
        << "free candidates are not shared";
    EXPECT_EQ(BossArea::DistinctPoints(candidates, 5, Vec2(1, 1), LayerMask{}).size(), 5u)
        << "more monsters than candidates still all get a point";
    EXPECT_TRUE(BossArea::DistinctPoints({}, 3, Vec2(1, 1), all).empty());

    // The x values come from the area, but y is the given one, here below the area's lower edge at
    // -1.
    for (const Vec2& p : BossArea::PointsAlongX(*box, 6, -1.5f)) {
        EXPECT_GE(p.x, 6);
        EXPECT_LE(p.x, 14);
        EXPECT_FLOAT_EQ(p.y, -1.5f);
    }
}

TEST_F(BossHelpersTest, SummonedMonstersWaitForTheirPortalsAndLeaveTheListsWhenGone) {
    GameObject* monster = scene().CreateTemplateObject("minion");
    monster->AddComponent<STObjectMonster>();
    // A scale other than 1 shows that a monster grows back to its own size and not to a fixed one.
    monster->transform().SetLocalScale(Vec3(1.5f, 1.5f, 1));
    Templates::Register("minion", monster);
    Templates::Register("portal", scene().CreateTemplateObject("portal"));
    GameObject* level = CreateObject("level");

    PortalSummon summon;
    int told = 0;
    // Has to be set before Summon, which calls it for each monster before it returns.
    summon.onSpawn = [&](STObjectMonster&) { ++told; };
    summon.Summon({{1, 0}, {4, 0}}, AssetRef{"minion"}, AssetRef{"portal"}, level, 1);
    ASSERT_EQ(summon.Monsters().size(), 2u);
    ASSERT_EQ(summon.Portals().size(), 2u);
    EXPECT_EQ(told, 2);
    GameObject* first = summon.Monsters()[0];
    EXPECT_FALSE(first->activeSelf()) << "hidden while its portal opens";
    EXPECT_FALSE(first->GetComponent<STObjectMonster>()->startBehaviour);
    EXPECT_FLOAT_EQ(summon.Portals()[1]->transform().position().y, 1);
    // The stages by time since the summon: at 1.1 s the monster is visible but still growing, at
    // 2.1 s it has its full size and starts to act, at 2.4 s the portals are gone.
    Seconds(1.1f);
    EXPECT_TRUE(first->activeSelf());
    EXPECT_FALSE(first->GetComponent<STObjectMonster>()->startBehaviour) << "still growing";
    Seconds(1);
    EXPECT_TRUE(first->GetComponent<STObjectMonster>()->startBehaviour);
    EXPECT_NEAR(first->transform().localScale().x, 1.5f, 1e-3f);
    Seconds(0.3f);
    EXPECT_TRUE(summon.Portals().empty()) << "the portals close 2.2 s after the summon";

    // Destroyed from outside, not through the summon; the list has to drop the monster by itself,
    // so holders of the list never meet a dead entry.
    Destroy(first);
    Step();
    EXPECT_EQ(summon.Monsters().size(), 1u);
    summon.DestroyAll();
    Step();
    EXPECT_TRUE(summon.Monsters().empty());
    // Monsters and portals were the level's only children, so a count of zero shows that neither
    // kind is left behind.
    EXPECT_EQ(level->childCount(), 0u);
}

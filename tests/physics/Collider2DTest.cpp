/*
 * Checks how 2D colliders turn settings and transforms into simulated shapes, and how bodies,
 * contacts and queries then see those shapes. Tests build objects through the fixture, change a
 * transform, size or component, and advance with Tick. Callbacks are logged as text, and TakeLines
 * hands the lines over and empties the log, so a later call reports what came since. Transform
 * changes reach the shapes at the next tick, while SetPoints and SetSize show at once, which
 * decides where a check needs a Tick before it.
 */
#include <algorithm>

#include "physics/PhysicsScene.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/EdgeCollider2D.h"
#include "platform/physics/PolygonCollider2D.h"

using namespace platform;

namespace {

class Collider2DTest : public PhysicsScene {};

} // namespace

TEST_F(Collider2DTest, ChildColliderFollowsAMirroredParentAndReportsToItsOwnObject) {
    // A monster facing right with a range trigger one metre ahead on a child object.
    GameObject* monster = Box("monster", {0, 0}, {1, 1}, BodyType::Kinematic);
    GameObject* range = scene().CreateObject("range", monster);
    // The child's position and the collider's offset add up to x = 0.5 + 0.5 = 1. Mirroring the
    // parent negates both, giving -1.
    range->transform().SetLocalPosition({0.5f, 0, 0});
    auto* area = range->AddComponent<BoxCollider2D>();
    area->SetOffset({0.5f, 0});
    area->SetSize({0.5f, 0.5f});
    area->SetIsTrigger(true);
    range->AddComponent<ContactLog>();
    // The child has no body of its own, so its collider attaches to the parent's.
    EXPECT_EQ(area->attachedRigidbody(), Body(monster));
    EXPECT_NEAR(area->bounds().center.x, 1, 1e-5);

    // The hero spans x -1.15 to -0.85, clear of the monster's own box, which ends at -0.5, but
    // inside the mirrored trigger's -1.25 to -0.75.
    GameObject* hero = Box("hero", {-1, 0}, {0.3f, 0.3f}, BodyType::Dynamic);
    Body(hero)->SetGravityScale(0);
    Tick(2);
    EXPECT_TRUE(TakeLines().empty()) << "the hero is behind the monster";

    monster->transform().SetLocalScale({-1, 1, 1});
    EXPECT_NEAR(area->bounds().center.x, 1, 1e-5) << "shapes are rebuilt at the next step";
    Tick();
    EXPECT_NEAR(area->bounds().center.x, -1, 1e-5);
    // A negative scale must not turn the size negative.
    EXPECT_NEAR(area->bounds().size().x, 0.5f, 1e-5);
    auto lines = TakeLines();
    // Sorted because the order of the two receivers is not under test.
    std::sort(lines.begin(), lines.end());
    EXPECT_EQ(lines, (std::vector<std::string>{"hero.TriggerEnter(range)", "range.TriggerEnter(hero)"}))
        << "the collider's own object hears it, not the body's";

    // Flipping back mirrors again: the hero is left behind.
    monster->transform().SetLocalScale({1, 1, 1});
    Tick();
    EXPECT_NEAR(area->bounds().center.x, 1, 1e-5);
    lines = TakeLines();
    EXPECT_TRUE(std::find(lines.begin(), lines.end(), "range.TriggerExit(hero)") != lines.end());
}

TEST_F(Collider2DTest, ZeroScaleRemovesTheShapesUntilTheScaleComesBack) {
    GameObject* g = Box("pad", {0, 0}, {1, 1});
    EXPECT_EQ(BoxOf(g)->shapeCount(), 1);
    // A height of 1 * 0 leaves nothing to simulate, so the shape goes while the collider component
    // stays.
    g->transform().SetLocalScale({1, 0, 1});
    Tick();
    EXPECT_EQ(BoxOf(g)->shapeCount(), 0);
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), nullptr);
    g->transform().SetLocalScale({1, 0.5f, 1});
    Tick();
    EXPECT_EQ(BoxOf(g)->shapeCount(), 1);
    EXPECT_NEAR(BoxOf(g)->bounds().size().y, 0.5f, 1e-5);
    // SetSize rebuilds at once, so no Tick is needed here, unlike after the scale changes above.
    BoxOf(g)->SetSize({2e-5f, 1});
    EXPECT_EQ(BoxOf(g)->shapeCount(), 0) << "a sliver thinner than the simulated minimum";
}

TEST_F(Collider2DTest, ConcavePolygonIsSplitIntoConvexPiecesCoveringExactlyTheOutline) {
    GameObject* g = scene().CreateObject("ledge");
    auto* poly = g->AddComponent<PolygonCollider2D>();
    // An L: the notch at the top right must stay empty. Given clockwise on purpose.
    poly->SetPoints({{0, 0}, {0, 3}, {1, 3}, {1, 1}, {3, 1}, {3, 0}});
    // A single convex shape would also cover the notch, so an L needs at least two.
    EXPECT_GE(poly->shapeCount(), 2);
    EXPECT_TRUE(poly->OverlapPoint({0.5f, 2.5f}));
    EXPECT_TRUE(poly->OverlapPoint({2.5f, 0.5f}));
    // This point lies in the notch, right of x = 1 and above y = 1, though still within the
    // bounds.
    EXPECT_FALSE(poly->OverlapPoint({2, 2}));
    Bounds2D b = poly->bounds();
    EXPECT_NEAR(b.min().x, 0, 1e-5);
    EXPECT_NEAR(b.max().y, 3, 1e-5);

    // A ray started inside one piece crosses the inner diagonal but never reports its own collider.
    GameObject* wall = Box("wall", {6, 0.5f}, {1, 1});
    // The ray leaves the L at x = 3 and goes on to the wall's face at x = 5.5.
    RaycastHit2D hit = Physics2D::Raycast({0.5f, 0.5f}, {1, 0});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.collider->gameObject().name(), "wall");
    (void)wall;

    // More than eight corners on a convex outline (a circle-ish platform) still builds.
    std::vector<Vec2> round;
    for (int i = 0; i < 16; ++i) {
        float a = 6.2831853f * float(i) / 16;
        round.push_back({std::cos(a), std::sin(a)});
    }
    // Replacing the points discards the L; the queries below see the new outline without a Tick.
    poly->SetPoints(round);
    EXPECT_GE(poly->shapeCount(), 2);
    EXPECT_TRUE(poly->OverlapPoint({0.9f, 0}));
    // The corner at 45 degrees lies at about (0.707, 0.707), so (0.72, 0.72), at distance 1.018,
    // is just outside the unit circle.
    EXPECT_FALSE(poly->OverlapPoint({0.72f, 0.72f}));
}

TEST_F(Collider2DTest, EdgeColliderIsTwoSidedAndCatchesFromBothSides) {
    GameObject* line = scene().CreateObject("line");
    // Both boxes meet the flat first segment at x = -1; the slope begins at x = 0 and plays no
    // part.
    line->AddComponent<EdgeCollider2D>()->SetPoints({{-3, 0}, {0, 0}, {3, 0.5f}});
    line->AddComponent<ContactLog>();
    GameObject* above = Box("above", {-1, 1}, {0.5f, 0.5f}, BodyType::Dynamic);
    GameObject* below = Box("below", {-1, -1}, {0.5f, 0.5f}, BodyType::Dynamic);
    // Negative gravity makes this box rise, so it meets the line from underneath.
    Body(below)->SetGravityScale(-1);
    Tick(60);
    // Half the box height is 0.25, so a resting centre sits that far from the line on either side.
    EXPECT_NEAR(Body(above)->position().y, 0.25f, 0.03f);
    EXPECT_NEAR(Body(below)->position().y, -0.25f, 0.03f);
    EXPECT_TRUE(Body(above)->IsTouching(*line->GetComponent<EdgeCollider2D>()));
    EXPECT_TRUE(Body(below)->IsTouching(*line->GetComponent<EdgeCollider2D>()));
}

TEST_F(Collider2DTest, CollidersJoinTheNearestBodyAndFallBackWhenItGoes) {
    GameObject* cart = Box("cart", {0, 0}, {2, 1}, BodyType::Kinematic);
    GameObject* seat = scene().CreateObject("seat", cart);
    seat->transform().SetLocalPosition({0, 1, 0});
    auto* seatBox = seat->AddComponent<BoxCollider2D>();
    // The seat starts without a body and the search goes up the hierarchy to the cart.
    EXPECT_EQ(seatBox->attachedRigidbody(), Body(cart));

    auto* own = seat->AddComponent<Rigidbody2D>();
    own->SetBodyType(BodyType::Kinematic);
    EXPECT_EQ(seatBox->attachedRigidbody(), own) << "a body added later takes the colliders below it";
    // The new body sits below the cart, so the cart's own collider is not taken over.
    EXPECT_EQ(BoxOf(cart)->attachedRigidbody(), Body(cart));

    seat->RemoveComponent(own);
    Tick();
    EXPECT_EQ(seatBox->attachedRigidbody(), Body(cart)) << "back to the next body up";
    cart->RemoveComponent(Body(cart));
    Tick();
    EXPECT_EQ(seatBox->attachedRigidbody(), nullptr);
    EXPECT_EQ(seatBox->shapeCount(), 1) << "a collider without a body keeps its shape";
    EXPECT_EQ(Physics2D::OverlapPoint({0, 1}), seatBox);

    // Without a body it follows its transform at the next step.
    cart->transform().SetPosition({5, 0, 0});
    Tick();
    // The seat keeps its local offset of 1 above the cart, so moving the cart to x = 5 puts it at
    // (5, 1) and leaves the old spot empty.
    EXPECT_EQ(Physics2D::OverlapPoint({5, 1}), seatBox);
    EXPECT_EQ(Physics2D::OverlapPoint({0, 1}), nullptr);
}

TEST_F(Collider2DTest, IgnoredPairEndsItsContactWithAnExit) {
    GameObject* ground = Box("ground", {0, 0}, {10, 1});
    // The ground's top is at 0.5 and the ball's underside at 0.501, so the gap closes within the
    // first ticks.
    GameObject* ball = Box("ball", {0, 1.001f}, {1, 1}, BodyType::Dynamic);
    Tick(3);
    // Drops the enter and stay lines, leaving just what the ignore causes.
    TakeLines();
    Physics2D::IgnoreCollision(*BoxOf(ball), *BoxOf(ground));
    // The arguments are swapped on purpose: the pair has no order.
    EXPECT_TRUE(Physics2D::GetIgnoreCollision(*BoxOf(ground), *BoxOf(ball)));
    Tick();
    auto lines = TakeLines();
    std::sort(lines.begin(), lines.end());
    EXPECT_EQ(lines, (std::vector<std::string>{"ball.CollisionExit(ground)", "ground.CollisionExit(ball)"}));
    Tick(30);
    EXPECT_LT(Body(ball)->position().y, 0) << "falls through what it ignores";
    EXPECT_TRUE(TakeLines().empty());
}

TEST_F(Collider2DTest, DebugDrawWalksEveryShapeInWorldSpace) {
    GameObject* crate = Box("crate", {2, 3}, {1, 2}, BodyType::Dynamic);
    GameObject* coin = scene().CreateObject("coin");
    coin->transform().SetPosition({-1, 0, 0});
    auto* circle = coin->AddComponent<CircleCollider2D>();
    circle->SetRadius(0.5f);
    circle->SetIsTrigger(true);
    // Holds copies of what the callback receives, points included, so the checks can run after the
    // walk is over.
    struct Seen {
        PhysicsDebugShape::Kind kind;
        std::vector<Vec2> points;
        Vec2 center;
        float radius;
        bool trigger;
        BodyType type;
    };
    std::vector<Seen> seen;
    Physics2D::DebugDraw([&](const PhysicsDebugShape& s) {
        seen.push_back(
            {s.kind, {s.points.begin(), s.points.end()}, s.center, s.radius, s.isTrigger, s.bodyType});
    });
    // The shapes are reported without a Tick having run. Stopping here on a wrong count protects
    // the indexing below.
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].kind, PhysicsDebugShape::Kind::Polygon);
    ASSERT_EQ(seen[0].points.size(), 4u);
    // The crate's centre (2, 3) and size (1, 2) give corners from (1.5, 2) to (2.5, 4); points 0
    // and 2 are opposite each other.
    EXPECT_EQ(seen[0].points[0], Vec2(1.5f, 2));
    EXPECT_EQ(seen[0].points[2], Vec2(2.5f, 4));
    EXPECT_EQ(seen[0].type, BodyType::Dynamic);
    EXPECT_FALSE(seen[0].trigger);
    EXPECT_EQ(seen[1].kind, PhysicsDebugShape::Kind::Circle);
    EXPECT_EQ(seen[1].center, Vec2(-1, 0));
    EXPECT_FLOAT_EQ(seen[1].radius, 0.5f);
    EXPECT_TRUE(seen[1].trigger);
    // The coin has no body and is reported as static.
    EXPECT_EQ(seen[1].type, BodyType::Static);
    (void)crate;
}

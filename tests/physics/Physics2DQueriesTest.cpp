/*
 * Runs ray, line, box and circle casts and overlap queries against small scenes with known
 * coordinates, then checks which colliders come back, in what order and at what distance. Each
 * test places its objects with round positions and sizes, runs one Tick and then queries, so the
 * expected numbers follow from box edges alone. The filtering test compares three sources of the
 * trigger rule: the default, the global setting and an explicit filter.
 */
#include <functional>

#include "physics/PhysicsScene.h"
#include "platform/physics/Collider2D.h"

using namespace platform;

namespace {

class Physics2DQueriesTest : public PhysicsScene {};

// Reduces hits to object names in their given order, so one comparison checks both content and
// sorting. It dereferences each collider, so pass it real hits only.
std::vector<std::string> Names(const std::vector<RaycastHit2D>& hits) {
    std::vector<std::string> out;
    for (const RaycastHit2D& h : hits)
        out.push_back(h.collider->gameObject().name());
    return out;
}

} // namespace

TEST_F(Physics2DQueriesTest, CastsNeverReportTheColliderTheyStartIn) {
    // The box spans x -1 to 1, so a cast from the origin begins inside it; "far" spans 3.5 to 4.5
    // and is the only valid answer.
    Box("start", {0, 0}, {2, 2});
    Box("far", {4, 0}, {1, 1});
    Tick();
    struct Case {
        const char* name;
        std::function<std::vector<RaycastHit2D>()> cast;
    };
    const Case cases[] = {
        {"raycast",
         [] {
             return std::vector<RaycastHit2D>{Physics2D::Raycast({0, 0}, {1, 0})};
         }},
        {"raycastAll",
         [] {
             return Physics2D::RaycastAll({0, 0}, {1, 0});
         }},
        {"linecastAll",
         [] {
             return Physics2D::LinecastAll({0, 0}, {6, 0});
         }},
        {"boxCast",
         [] {
             return std::vector<RaycastHit2D>{Physics2D::BoxCast({0, 0}, {0.5f, 0.5f}, 0, {1, 0})};
         }},
        {"circleCast",
         [] {
             return std::vector<RaycastHit2D>{Physics2D::CircleCast({0, 0}, 0.25f, {1, 0})};
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto hits = c.cast();
        // The single-result casts are wrapped in a one-element vector, so for them the size check
        // cannot fail; the test of hits[0] below is what catches a miss.
        ASSERT_EQ(hits.size(), 1u);
        ASSERT_TRUE(hits[0]);
        EXPECT_EQ(hits[0].collider->gameObject().name(), "far");
    }
    // The far box's near face is at 4 - 0.5 = 3.5.
    EXPECT_NEAR(Physics2D::Raycast({0, 0}, {1, 0}).distance, 3.5f, 1e-4);
    // The swept shape's leading side reaches the far box's face: 3.5 minus the half width.
    EXPECT_NEAR(Physics2D::BoxCast({0, 0}, {0.5f, 0.5f}, 0, {1, 0}).distance, 3.25f, 2e-3);
    EXPECT_NEAR(Physics2D::CircleCast({0, 0}, 0.25f, {1, 0}).distance, 3.25f, 2e-3);
}

TEST_F(Physics2DQueriesTest, AllHitsComeSortedByDistanceWithSurfaceNormals) {
    // Created out of distance order, so results in creation order would fail the checks below.
    Box("six", {6, 0}, {1, 1});
    Box("two", {2, 0}, {1, 1});
    Box("four", {4, 0}, {1, 1});
    Tick();
    auto hits = Physics2D::RaycastAll({0, 0}, {1, 0});
    EXPECT_EQ(Names(hits), (std::vector<std::string>{"two", "four", "six"}));
    for (size_t i = 1; i < hits.size(); ++i)
        EXPECT_LT(hits[i - 1].distance, hits[i].distance);
    // The ray travels toward +x and enters through left faces, whose outward normal is (-1, 0).
    for (const RaycastHit2D& h : hits)
        EXPECT_NEAR(h.normal.x, -1, 1e-5);
    // Cast from the right, so the order flips: sorting follows distance from the start point, not
    // x.
    EXPECT_EQ(Names(Physics2D::LinecastAll({7, 0}, {0, 0})),
              (std::vector<std::string>{"six", "four", "two"}));
    // The segment ends at 4.2, inside "four" (3.5 to 4.5) and short of "six", which begins at 5.5.
    EXPECT_EQ(Names(Physics2D::LinecastAll({0, 0}, {4.2f, 0})), (std::vector<std::string>{"two", "four"}));
    std::vector<RaycastHit2D> boxes;
    Physics2D::BoxCastAll({0, 0}, {0.2f, 0.2f}, 0, {1, 0}, 10, ContactFilter2D{}, boxes);
    EXPECT_EQ(Names(boxes), (std::vector<std::string>{"two", "four", "six"}));
}

TEST_F(Physics2DQueriesTest, TriggersAreHitByDefaultAndTheFilterOrSettingCanSkipThem) {
    GameObject* zone = Box("zone", {2, 0}, {1, 1}, BodyType::Static, true);
    BoxOf(zone)->SetIsTrigger(true);
    Box("wall", {5, 0}, {1, 1});
    Tick();
    EXPECT_TRUE(Physics2D::queriesHitTriggers());
    EXPECT_EQ(Physics2D::Raycast({0, 0}, {1, 0}).collider->gameObject().name(), "zone");
    EXPECT_EQ(Physics2D::OverlapPoint({2, 0}), BoxOf(zone));

    // A filter changes the rule for its own call only; the ray passes the zone (1.5 to 2.5) and
    // reaches the wall behind it.
    ContactFilter2D solidOnly;
    solidOnly.SetUseTriggers(false);
    EXPECT_EQ(Physics2D::Raycast({0, 0}, {1, 0}, solidOnly).collider->gameObject().name(), "wall");

    Physics2D::SetQueriesHitTriggers(false);
    EXPECT_EQ(Physics2D::Raycast({0, 0}, {1, 0}).collider->gameObject().name(), "wall");
    EXPECT_EQ(Physics2D::OverlapPoint({2, 0}), nullptr);
    // The explicit filter wins over the global setting, which is still off here.
    ContactFilter2D withTriggers;
    withTriggers.SetUseTriggers(true);
    EXPECT_EQ(Physics2D::Raycast({0, 0}, {1, 0}, withTriggers).collider->gameObject().name(), "zone");
}

TEST_F(Physics2DQueriesTest, OverlapsAreExactInCreationOrderAndSkipTheQueryingBody) {
    GameObject* hero = Box("hero", {0, 0}, {1, 2}, BodyType::Kinematic);
    // The feet have no Rigidbody2D of their own and sit under the hero. Their box spans y -1.1 to
    // -0.9, so it overlaps both the hero's box and the floor, whose top is at -1.
    GameObject* feet = scene().CreateObject("feet", hero);
    feet->transform().SetLocalPosition({0, -1, 0});
    auto* feetBox = feet->AddComponent<BoxCollider2D>();
    feetBox->SetSize({0.8f, 0.2f});
    feetBox->SetIsTrigger(true);
    Box("floor", {0, -1.5f}, {6, 1});
    Box("crate", {0.9f, 0}, {1, 1});
    GameObject* circle = scene().CreateObject("circle");
    circle->transform().SetPosition({3, 3, 0});
    circle->AddComponent<CircleCollider2D>()->SetRadius(1);
    Tick();

    std::vector<Collider2D*> found;
    feetBox->OverlapCollider(ContactFilter2D{}, found);
    ASSERT_EQ(found.size(), 1u) << "neither itself nor the hero's own body collider";
    EXPECT_EQ(found[0]->gameObject().name(), "floor");
    // The hero's bottom and the floor's top both lie at y = -1, so touching edges count as an
    // overlap. The crate starts at x = 0.4, inside the hero's right edge at 0.5. Two results
    // rather than three also show that the reused vector is refilled, not appended to.
    BoxOf(hero)->OverlapCollider(ContactFilter2D{}, found);
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0]->gameObject().name(), "floor");
    EXPECT_EQ(found[1]->gameObject().name(), "crate");

    // Just outside the circle's edge along the diagonal: inside its box but not the circle.
    EXPECT_EQ(Physics2D::OverlapPoint({3.75f, 3.75f}), nullptr);
    // 0.6 along each axis is 0.85 from the centre, inside the radius of 1; the point above is 1.06
    // away.
    EXPECT_NE(Physics2D::OverlapPoint({3.6f, 3.6f}), nullptr);
    // The centres are 2.12 apart: radii of 1 + 0.6 fall short, while 1 + 1.2 reach.
    EXPECT_EQ(Physics2D::OverlapCircle({4.5f, 4.5f}, 0.6f), nullptr);
    EXPECT_NE(Physics2D::OverlapCircle({4.5f, 4.5f}, 1.2f), nullptr);
    Collider2D* buffer[1] = {};
    EXPECT_EQ(Physics2D::OverlapBox({0, 0}, {4, 4}, 0, ContactFilter2D{}, buffer), 1)
        << "a one-slot buffer takes the first only";
    EXPECT_EQ(buffer[0]->gameObject().name(), "hero");
    // Hero, feet, floor and crate. The circle's bounding box touches this area's corner at (2, 2),
    // but that corner is 1.41 from its centre, so it is not counted.
    EXPECT_EQ(Physics2D::OverlapBoxAll({0, 0}, {4, 4}, 0).size(), 4u);
    EXPECT_EQ(Physics2D::OverlapAreaAll({2.5f, 2.5f}, {5, 5}).size(), 1u);
    EXPECT_EQ(Physics2D::OverlapBoxAll({0, 0}, {4, 4}, 0, Physics2D::DEFAULT_RAYCAST_LAYERS & ~1u).size(), 0u)
        << "all on the default layer";
}

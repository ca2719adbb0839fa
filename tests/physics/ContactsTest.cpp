/*
 * Brings pairs of colliders into and out of contact and checks which enter, stay and exit
 * callbacks each side hears, and in what order. Callbacks are raised while ticking and logged as
 * lines such as "box.CollisionEnter(ground)". TakeLines returns the lines and empties the log, so
 * taking them before an action isolates what that action causes. Tests that loop over cases reset
 * the engine, register the physics components again and rebuild their objects, since the pass
 * before has disabled, moved or destroyed them.
 */
#include <algorithm>
#include <functional>

#include "physics/PhysicsScene.h"
#include "platform/physics/Collider2D.h"
#include "platform/scene/Layers.h"
#include "platform/scene/Scene.h"

using namespace platform;

namespace {

// Compares whole lines, so receiver, event and other object must all match; the exact count lets a
// test catch a callback raised twice.
size_t Count(const std::vector<std::string>& lines, const std::string& line) {
    return size_t(std::count(lines.begin(), lines.end(), line));
}

bool Has(const std::vector<std::string>& lines, const std::string& line) {
    return Count(lines, line) > 0;
}

// Destroys its own object when it is hit; a second component on the same object must still hear the hit.
class DestroyOnHit : public Component {
public:
    // The destruction is deferred to the end of the frame, which is what lets later components on
    // this object still get the same callback.
    void OnTriggerEnter2D(Collider2D&) override { Destroy(&gameObject()); }
};

// On its first enter of any kind, disables its collider or destroys its object at once.
class LeaveOnFirstHit : public Component {
public:
    // Chooses how to leave: false disables the collider and keeps the object, true frees the
    // object inside the handler. Set it before the first contact.
    bool destroy = false;
    void OnCollisionEnter2D(const Collision2D&) override { Leave(); }
    void OnTriggerEnter2D(Collider2D&) override { Leave(); }

private:
    // Both kinds of enter end here, so a collision and a trigger starting in the same step count
    // as one first hit.
    void Leave() {
        if (done)
            return;
        // Set before leaving, because DestroyImmediate frees this component too and no member may
        // be touched after it.
        done = true;
        if (destroy) {
            Scene::Get().DestroyImmediate(&gameObject());
        } else {
            // Asked for by the base type, so it works for whichever collider shape the object
            // carries.
            gameObject().GetComponent<Collider2D>()->SetEnabled(false);
        }
    }
    bool done = false;
};

class ContactsTest : public PhysicsScene {
protected:
    // A box settled on the ground, both sides already past their enter.
    void RestingBox() {
        // The ground's top is at 0.5 and the box's underside at 0.501, close enough to touch on
        // the first tick without a real fall.
        ground = Box("ground", {0, 0}, {10, 1});
        box = Box("box", {0, 1.001f}, {1, 1}, BodyType::Dynamic);
        // The ticks run through the enter and the first stays, and TakeLines then throws those
        // lines away.
        Tick(3);
        TakeLines();
    }
    // RestingBox assigns both pointers anew, so a test that resets the engine in a loop has to
    // call it again before using them.
    GameObject* ground = nullptr;
    GameObject* box = nullptr;
};

} // namespace

TEST_F(ContactsTest, RestingBoxReportsEnterThenStayThenExitWhenLifted) {
    ground = Box("ground", {0, 0}, {10, 1});
    box = Box("box", {0, 1.001f}, {1, 1}, BodyType::Dynamic);
    Tick();
    auto lines = TakeLines();
    EXPECT_TRUE(Has(lines, "box.CollisionEnter(ground)"));
    EXPECT_TRUE(Has(lines, "ground.CollisionEnter(box)"));
    EXPECT_FALSE(Has(lines, "box.CollisionStay(ground)")) << "no stay on the enter tick";

    Tick();
    lines = TakeLines();
    // One stay for each side and nothing else, so the enter is not repeated.
    EXPECT_EQ(lines.size(), 2u);
    EXPECT_TRUE(Has(lines, "box.CollisionStay(ground)"));
    EXPECT_TRUE(Has(lines, "ground.CollisionStay(box)"));

    // The underside is now at 4.5, far above the ground, but the contact is not looked at again
    // until the next step.
    box->transform().SetPosition({0, 5, 0});
    EXPECT_TRUE(TakeLines().empty()) << "a teleport raises nothing by itself";
    Tick();
    lines = TakeLines();
    EXPECT_TRUE(Has(lines, "box.CollisionExit(ground)"));
    EXPECT_TRUE(Has(lines, "ground.CollisionExit(box)"));
    EXPECT_FALSE(Has(lines, "box.CollisionStay(ground)"));
    // The box is still in the air after these ticks, so a finished exit must not be followed by
    // anything.
    Tick(3);
    EXPECT_TRUE(TakeLines().empty());
}

TEST_F(ContactsTest, TriggerEnabledInsideAnOverlapEntersAtTheNextTickAndAFlickExitsThenEnters) {
    GameObject* zone = Box("zone", {0, 0}, {4, 4}, BodyType::Static, true);
    BoxOf(zone)->SetIsTrigger(true);
    // Disabled before the ball exists, so the two overlap from the start without ever having been
    // a pair.
    BoxOf(zone)->SetEnabled(false);
    GameObject* ball = Box("ball", {0, 0}, {1, 1}, BodyType::Dynamic);
    // Without gravity the ball stays in the zone, and the lines come from switching the collider
    // alone.
    Body(ball)->SetGravityScale(0);
    Tick(2);
    EXPECT_TRUE(TakeLines().empty());

    BoxOf(zone)->SetEnabled(true);
    EXPECT_TRUE(TakeLines().empty()) << "never synchronously";
    Tick();
    auto lines = TakeLines();
    EXPECT_TRUE(Has(lines, "zone.TriggerEnter(ball)"));
    EXPECT_TRUE(Has(lines, "ball.TriggerEnter(zone)"));
    Tick();
    EXPECT_TRUE(Has(TakeLines(), "zone.TriggerStay(ball)"));

    // Off and on again between two steps: the old pair exits and a new one enters, in that order.
    BoxOf(zone)->SetEnabled(false);
    BoxOf(zone)->SetEnabled(true);
    Tick();
    lines = TakeLines();
    // Both positions must be found before they are compared, since the end iterator would make the
    // order check meaningless.
    auto exit = std::find(lines.begin(), lines.end(), "zone.TriggerExit(ball)");
    auto enter = std::find(lines.begin(), lines.end(), "zone.TriggerEnter(ball)");
    ASSERT_NE(exit, lines.end());
    ASSERT_NE(enter, lines.end());
    EXPECT_LT(exit, enter);
    // The overlap looks the same before and after, yet the new pair must not be taken for a
    // continuation of the old one.
    EXPECT_FALSE(Has(lines, "zone.TriggerStay(ball)"));
}

TEST_F(ContactsTest, ContactNormalsPointFromTheOtherColliderIntoTheReceiver) {
    RestingBox();
    Tick();
    // References into the logs, which a later tick may overwrite, so no Tick follows in this test.
    const Collision2D& onBox = box->GetComponent<ContactLog>()->last;
    const Collision2D& onGround = ground->GetComponent<ContactLog>()->last;
    ASSERT_GT(onBox.contactCount, 0);
    ASSERT_GT(onGround.contactCount, 0);
    // The same contact is seen from both sides: up (+1) for the box, which the ground carries, and
    // down (-1) for the ground.
    EXPECT_NEAR(onBox.GetContact(0).normal.y, 1, 1e-4);
    EXPECT_NEAR(onGround.GetContact(0).normal.y, -1, 1e-4);
    EXPECT_EQ(onBox.gameObject.Get(), ground) << "the other collider's object";
    EXPECT_EQ(onBox.rigidbody.Get(), Body(box));

    // The rider scan of a catcher: a contact counts as "on top" when normal . (0, -1) passes its thresholds.
    std::vector<ContactPoint2D> contacts;
    ASSERT_GT(BoxOf(ground)->GetContacts(ContactFilter2D{}, contacts), 0);
    for (const ContactPoint2D& c : contacts) {
        // For the ground the normal is about (0, -1), so the product is about 1. The 0.98 limit
        // allows a tilt of roughly 11 degrees.
        float down = Vec2::Dot(c.normal, {0, -1});
        EXPECT_GE(down, 0.98f);
        EXPECT_EQ(c.otherCollider.Get(), BoxOf(box));
    }
    // The list is filled afresh: an entry left over from the ground would give +1 below instead of
    // about -1.
    ASSERT_GT(BoxOf(box)->GetContacts(ContactFilter2D{}, contacts), 0);
    EXPECT_LT(Vec2::Dot(contacts[0].normal, {0, -1}), -0.9f);
    EXPECT_TRUE(Physics2D::IsTouching(*BoxOf(box), *BoxOf(ground)));
    EXPECT_TRUE(Body(box)->IsTouching(*BoxOf(ground)));
}

TEST_F(ContactsTest, LeavingPhysicsExitsAtTheNextDispatchToReceiversStillAliveAndActive) {
    struct Case {
        const char* name;
        std::function<void(GameObject*)> leave;
        // True where the box's object stays active and can still receive callbacks; a deactivated
        // or destroyed one hears nothing.
        bool boxHearsExit;
    };
    // Each action is applied between two steps and ends the same contact, so the ground must hear
    // one exit in all cases.
    const Case cases[] = {
        {"collider disabled", [](GameObject* g) { BoxOf(g)->SetEnabled(false); }, true},
        {"object deactivated", [](GameObject* g) { g->SetActive(false); }, false},
        {"object destroyed", [](GameObject* g) { Destroy(g); }, false},
        {"body not simulated", [](GameObject* g) { Body(g)->SetSimulated(false); }, true},
        {"body removed", [](GameObject* g) { g->RemoveComponent(Body(g)); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::ResetForTests();
        RegisterPhysicsComponents();
        RestingBox();
        c.leave(box);
        // The exit is due at the first tick; the other two would reveal a repeated exit or a late
        // stay.
        Tick(3);
        auto lines = TakeLines();
        EXPECT_EQ(Count(lines, "ground.CollisionExit(box)"), 1u);
        EXPECT_EQ(Count(lines, "box.CollisionExit(ground)"), c.boxHearsExit ? 1u : 0u);
        EXPECT_FALSE(Has(lines, "ground.CollisionEnter(box)"));
        std::string lastOfGround;
        // Finding the prefix at position 0 picks the lines the ground received, and the last one
        // kept shows how the contact ended for it.
        for (const std::string& l : lines)
            if (l.rfind("ground.", 0) == 0)
                lastOfGround = l;
        EXPECT_EQ(lastOfGround, "ground.CollisionExit(box)") << "no stay after the exit";
    }
}

TEST_F(ContactsTest, DeferredDestructionLetsTheRemainingCallbacksOfTheContactRun) {
    GameObject* enemy = Box("enemy", {0, 0}, {1, 1});
    GameObject* bullet = scene().CreateObject("bullet");
    // The bullet's front starts at -1.0 and the enemy's face is at -0.5, so at speed 10 it needs
    // about 0.05 s, well within the ten ticks allowed below.
    bullet->transform().SetPosition({-1.2f, 0, 0});
    auto* rb = bullet->AddComponent<Rigidbody2D>();
    rb->SetGravityScale(0);
    auto* shape = bullet->AddComponent<CircleCollider2D>();
    shape->SetRadius(0.2f);
    shape->SetIsTrigger(true);
    // Added before the ContactLog on purpose: the log is then called after the destruction has
    // been requested.
    bullet->AddComponent<DestroyOnHit>();
    bullet->AddComponent<ContactLog>();
    rb->SetVelocity({10, 0});
    // Turns false when the bullet is gone, which ends the loop without touching the freed object.
    Ref<GameObject> alive(bullet);
    for (int i = 0; i < 10 && alive; ++i)
        Tick();
    auto lines = TakeLines();
    EXPECT_FALSE(alive) << "destroyed at the end of the frame of its hit";
    EXPECT_EQ(Count(lines, "bullet.TriggerEnter(enemy)"), 1u) << "the later component still hears the hit";
    EXPECT_EQ(Count(lines, "enemy.TriggerEnter(bullet)"), 1u);
    // The loop ends once the bullet is gone, so the enemy's exit must have been raised by then and
    // not in some later tick.
    EXPECT_EQ(Count(lines, "enemy.TriggerExit(bullet)"), 1u);
    Tick(2);
    EXPECT_TRUE(TakeLines().empty());
    (void)enemy;
}

TEST_F(ContactsTest, KinematicTriggerAgainstStaticColliderRaisesOnlyWithFullKinematicContacts) {
    for (bool full : {false, true}) {
        SCOPED_TRACE(full ? "full kinematic contacts" : "default");
        Engine::ResetForTests();
        RegisterPhysicsComponents();
        // The log is static and shared by both passes, so lines from the first must not leak into
        // the second.
        ContactLog::Lines().clear();
        Box("wall", {0, 0}, {1, 3});
        Box("post", {0, 3}, {1, 1}, BodyType::Static, true);
        // The probe spans x 0.25 to 0.75 and the wall ends at 0.5, so they overlap from the start;
        // the post begins at y = 2.5, out of reach.
        GameObject* probe = Box("probe", {0.5f, 0}, {0.5f, 0.5f}, BodyType::Kinematic);
        BoxOf(probe)->SetIsTrigger(true);
        Body(probe)->SetUseFullKinematicContacts(full);
        // Two ticks give one enter and one stay with full contacts, so each count below is exactly
        // 1.
        Tick(2);
        auto lines = TakeLines();
        EXPECT_EQ(Count(lines, "probe.TriggerEnter(wall)"), full ? 1u : 0u);
        EXPECT_EQ(Count(lines, "wall.TriggerEnter(probe)"), full ? 1u : 0u);
        EXPECT_EQ(Count(lines, "probe.TriggerStay(wall)"), full ? 1u : 0u);
        EXPECT_FALSE(Has(lines, "probe.TriggerEnter(post)"));

        // Moved by its transform onto the body-less post: the wall pair exits, the post pair enters.
        probe->transform().SetPosition({0, 3, 0});
        Tick();
        lines = TakeLines();
        EXPECT_EQ(Count(lines, "probe.TriggerExit(wall)"), full ? 1u : 0u);
        EXPECT_EQ(Count(lines, "post.TriggerEnter(probe)"), full ? 1u : 0u);
        // Four lines are an exit and an enter, each heard by both sides. By default there are
        // none.
        EXPECT_EQ(lines.size(), full ? 4u : 0u);
    }
}

TEST_F(ContactsTest, LayerMatrixBlocksContactsButNotQueries) {
    int player = Layers::IndexOf("player"), groundLayer = Layers::IndexOf("ground");
    ground = Box("ground", {0, 0}, {10, 1});
    // Layers are set before the first Tick, so no contact can form under the default ones.
    ground->SetLayer(groundLayer);
    box = Box("box", {0, 2}, {1, 1}, BodyType::Dynamic);
    box->SetLayer(player);
    Physics2D::SetLayerCollision(player, groundLayer, false);
    // Read with the arguments swapped: the setting holds for the pair in either order.
    EXPECT_FALSE(Physics2D::GetLayerCollision(groundLayer, player));
    Tick(50);
    EXPECT_TRUE(TakeLines().empty());
    EXPECT_LT(Body(box)->position().y, -2) << "fell through the ground";

    // The mask selects the ground's layer, so the ray ignores the box. From y = 3 down to the
    // ground's top at 0.5 the distance is 2.5.
    RaycastHit2D hit = Physics2D::Raycast({0, 3}, {0, -1}, 10, Layers::MaskOf({"ground"}));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.collider.Get(), BoxOf(ground));
    EXPECT_NEAR(hit.distance, 2.5f, 1e-4);

    // Turning the pair back on while overlapping makes the contact at the next step.
    box->transform().SetPosition({0, 0.8f, 0});
    Physics2D::SetLayerCollision(player, groundLayer, true);
    Tick();
    EXPECT_TRUE(Has(TakeLines(), "ground.CollisionEnter(box)"));
}

TEST_F(ContactsTest, TimeScaleZeroMovesNothingAndRaisesNothing) {
    RestingBox();
    // High enough to be still falling throughout, so any movement during the pause would show.
    GameObject* faller = Box("faller", {5, 8}, {1, 1}, BodyType::Dynamic);
    Tick();
    TakeLines();
    Vec2 before = Body(faller)->position();
    // The displayed position is kept besides the body's, since both have to stand still.
    Vec3 shown = faller->transform().position();
    TimeScale::SetEffect(0);
    // Half a second of frames passes, during which unpaused physics would have stepped many times.
    Step(30, 1.f / 60.f);
    EXPECT_TRUE(TakeLines().empty());
    EXPECT_EQ(Body(faller)->position(), before);
    EXPECT_EQ(faller->transform().position(), shown);
    TimeScale::SetEffect(1);
    Tick();
    EXPECT_LT(Body(faller)->position().y, before.y);
    // The resting contact outlives the pause and goes on with a stay.
    EXPECT_TRUE(Has(TakeLines(), "ground.CollisionStay(box)"));
}

TEST_F(ContactsTest, AColliderLeavingInsideAHandlerGetsNoLaterEntersOfThatDispatch) {
    for (bool destroy : {false, true}) {
        SCOPED_TRACE(destroy ? "destroyed at once" : "disabled");
        Engine::ResetForTests();
        RegisterPhysicsComponents();
        ContactLog::Lines().clear();
        Box("ground", {0, 0}, {10, 1});
        // A thin zone whose top is the ground's top.
        GameObject* zone = Box("zone", {0, 0.45f}, {3, 0.1f}, BodyType::Static, true);
        BoxOf(zone)->SetIsTrigger(true);
        // Lands on the ground inside the zone: both pairs begin in the same step.
        GameObject* crate = Box("crate", {0, 2}, {1, 1}, BodyType::Dynamic);
        crate->AddComponent<LeaveOnFirstHit>()->destroy = destroy;
        Ref<GameObject> alive(crate);
        std::vector<std::string> lines;
        // Stops at the first tick that logs anything, so lines holds that one dispatch and no
        // later ones.
        for (int i = 0; i < 40 && lines.empty(); ++i) {
            Tick();
            lines = TakeLines();
        }
        size_t crateEnters = 0;
        // Each crate line that is an enter adds 1. Two would mean the second pair was still
        // announced to a collider that had already left.
        for (const std::string& l : lines)
            crateEnters += l.rfind("crate.", 0) == 0 && l.find("Enter") != std::string::npos;
        EXPECT_EQ(crateEnters, 1u) << "the first enter only";
        // With one line for the crate, two remain for the other side; the last of them depends on
        // how the crate left.
        ASSERT_EQ(lines.size(), 3u);
        // Disabled: the zone still hears its enter. Freed at once: the ground hears its exit right away and
        // the zone's pair never starts.
        EXPECT_EQ(lines.back(), destroy ? "ground.CollisionExit(crate)" : "zone.TriggerEnter(crate)");
        Tick(3);
        lines = TakeLines();
        // Exits are allowed here, as the disabled crate still has contacts to end, but nothing may
        // start or go on.
        for (const std::string& l : lines) {
            EXPECT_EQ(l.find("Stay"), std::string::npos) << l;
            EXPECT_EQ(l.find("Enter"), std::string::npos) << l;
        }
        // Disabling keeps the object alive, while immediate destruction empties the Ref.
        EXPECT_EQ(bool(alive), !destroy);
    }
}

TEST_F(ContactsTest, ResizingAColliderUnderARestingBodyKeepsTheirContact) {
    // A platform that grows and shrinks under a rider must not drop the rider's contact for a step: riders
    // are looked up among the platform's touching contacts before the next physics step.
    RestingBox();
    auto* groundBox = ground->GetComponent<BoxCollider2D>();
    auto* boxCollider = box->GetComponent<BoxCollider2D>();
    for (int i = 0; i < 10; ++i) {
        // The width goes from 10 down to 5.5, still far wider than the box, so the box is
        // supported at each size.
        groundBox->SetSize({10.f - 0.5f * float(i), 1});
        std::vector<ContactPoint2D> points;
        // Asked before the Tick, because a resize that dropped the contact and remade it in the
        // next step would pass a later check.
        groundBox->GetContacts(ContactFilter2D{}, points);
        EXPECT_FALSE(points.empty()) << "right after the resize, step " << i;
        EXPECT_TRUE(groundBox->IsTouching(*boxCollider));
        Tick();
        auto lines = TakeLines();
        EXPECT_TRUE(Has(lines, "box.CollisionStay(ground)")) << "step " << i;
        EXPECT_FALSE(Has(lines, "box.CollisionExit(ground)")) << "step " << i;
    }
    // Shrunk away from under it, the box falls off: the new size is really there.
    groundBox->SetSize({0.2f, 1});
    // The ground now spans x 3.9 to 4.1 while the box spans -0.5 to 0.5, so nothing is left
    // beneath it.
    groundBox->SetOffset({4, 0});
    Tick(30);
    EXPECT_LT(box->transform().position().y, 0.f);
}

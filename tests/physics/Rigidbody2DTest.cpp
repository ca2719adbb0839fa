/*
 * Checks how a Rigidbody2D behaves through its public calls: mass, move requests, teleports, type
 * switches, constraints, parenting, template fields, simulation modes and switching simulation
 * off. Tests set up a body, advance whole steps with Tick and read the result from the body, the
 * transform or both, since the two must agree after a step. Tests that loop over cases either
 * destroy the object and run a Tick or reset the engine, so that one case's bodies cannot disturb
 * the next.
 */
#include <algorithm>
#include <cmath>
#include <functional>

#include "physics/PhysicsScene.h"
#include "platform/physics/Collider2D.h"
#include "platform/template/Templates.h"

using namespace platform;

namespace {

class Rigidbody2DTest : public PhysicsScene {};

} // namespace

TEST_F(Rigidbody2DTest, ExplicitMassGivesImpulseOverMassAndSurvivesFixtureRebuilds) {
    for (float mass : {1.f, 2.5f, 50.f}) {
        SCOPED_TRACE(mass);
        GameObject* g = Box("crate", {0, 10}, {1, 1}, BodyType::Dynamic);
        Rigidbody2D* rb = Body(g);
        rb->SetGravityScale(0);
        rb->SetMass(mass);
        // Collider area must not change the mass: grow the box, add a second shape, flip the scale.
        BoxOf(g)->SetSize({3, 2});
        g->AddComponent<CircleCollider2D>()->SetRadius(2);
        g->transform().SetLocalScale({-2, 1, 1});
        Tick();
        EXPECT_FLOAT_EQ(rb->mass(), mass);
        // The impulse is measured as a change from v0, so any velocity left by the rebuilds does
        // not count.
        Vec2 v0 = rb->velocity();
        rb->AddForce({500, 0}, ForceMode2D::Impulse);
        // The expected gains are 500, 200 and 10 for the three masses; the tolerance scales with
        // them to stay at 0.1 percent.
        EXPECT_NEAR(rb->velocity().x - v0.x, 500 / mass, 1e-3 * 500 / mass);
        // The next mass builds its crate at the same place, so the old one must be gone or the two
        // would collide.
        Destroy(g);
        Tick();
    }
}

TEST_F(Rigidbody2DTest, MovePositionLastRequestWinsAndLandsExactlyInOneStep) {
    struct Case {
        BodyType type;
        Vec2 target;
    };
    // A kinematic body lands exactly even beyond Box2D's per-step travel cap (2 m).
    const Case cases[] = {{BodyType::Kinematic, {7.3f, -3.7f}}, {BodyType::Dynamic, {2.3f, 0.3f}}};
    // From (1, 1) the kinematic target is about 7.9 m away, past the cap, and the dynamic one
    // about 1.5 m, within it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type == BodyType::Kinematic ? "kinematic" : "dynamic");
        GameObject* g = Box("mover", {1, 1}, {1, 1}, c.type);
        Body(g)->SetGravityScale(0);
        Rigidbody2D* rb = Body(g);
        // This request must leave no trace: if the two were added up or the first one won, the
        // exact landing checks would fail.
        rb->MovePosition({9, 9});
        rb->MovePosition(c.target);
        rb->MoveRotation(33);
        EXPECT_EQ(g->transform().position(), Vec3(1, 1, 0)) << "nothing moves before the step";
        Tick();
        // Compared without a tolerance: the body must end on the requested value itself, not on a
        // rounded sum of velocity times step.
        EXPECT_EQ(rb->position().x, c.target.x);
        EXPECT_EQ(rb->position().y, c.target.y);
        EXPECT_FLOAT_EQ(rb->rotation(), 33);
        EXPECT_EQ(g->transform().position(), Vec3(c.target.x, c.target.y, 0));
        EXPECT_NEAR(g->transform().eulerAngles().z, 33, 1e-3);
        EXPECT_EQ(rb->velocity(), Vec2{}) << "the carrying velocity lasts one step";
        // A second step with no new request shows that the move was used up and the body does not
        // drift on.
        Tick();
        EXPECT_EQ(rb->position().x, c.target.x);
        Destroy(g);
        Tick();
    }
}

TEST_F(Rigidbody2DTest, TransformWritesTeleportKeepingVelocityAndNonFiniteInputIsRejected) {
    GameObject* g = Box("ball", {0, 0}, {1, 1}, BodyType::Dynamic);
    Rigidbody2D* rb = Body(g);
    rb->SetGravityScale(0);
    rb->SetVelocity({2, 0});
    Tick();
    g->transform().SetPosition({10, 5, 0});
    Tick();
    // The write replaces the position before the step runs, and the step then adds one step of the
    // kept 2 m/s.
    EXPECT_NEAR(rb->position().x, 10 + 2 * Time::kFixedStep, 1e-4);
    EXPECT_NEAR(rb->position().y, 5, 1e-5);
    EXPECT_NEAR(rb->velocity().x, 2, 1e-5);

    LogCapture log;
    rb->SetVelocity({NAN, 0});
    rb->AddForce({INFINITY, 0}, ForceMode2D::Impulse);
    rb->MovePosition({0, NAN});
    BoxOf(g)->SetSize({NAN, 1});
    // One logged line for each of the four rejected calls.
    EXPECT_EQ(log.Lines().size(), 4u);
    // A step has to run here, because a stored NaN would spread into velocity and position only
    // once it is integrated.
    Tick();
    EXPECT_NEAR(rb->velocity().x, 2, 1e-5);
    EXPECT_TRUE(std::isfinite(rb->position().y));
}

TEST_F(Rigidbody2DTest, BodyTypeSwitchesAtRunTime) {
    GameObject* ground = Box("ground", {0, 0}, {10, 1});
    // A spike hanging still until it is released.
    GameObject* spike = Box("spike", {-3, 5}, {0.5f, 0.5f}, BodyType::Static);
    // A slime resting on the ground that turns kinematic for a leap and back.
    GameObject* slime = Box("slime", {3, 1.001f}, {1, 1}, BodyType::Dynamic);
    // The slime starts 0.001 above its resting height of 0.5 + 0.5 = 1, so a few steps are enough
    // to bring it into contact.
    Tick(5);
    EXPECT_FLOAT_EQ(Body(spike)->position().y, 5);
    // Drops the lines logged while settling, so the searches below find only callbacks caused by
    // the switches.
    TakeLines();

    Body(spike)->SetBodyType(BodyType::Dynamic);
    Body(slime)->SetBodyType(BodyType::Kinematic);
    Tick();
    EXPECT_LT(Body(spike)->position().y, 5);
    auto lines = TakeLines();
    EXPECT_TRUE(std::find(lines.begin(), lines.end(), "slime.CollisionExit(ground)") != lines.end())
        << "kinematic against static makes no contact";

    // The slime has not moved while kinematic, so turning dynamic again must raise a new enter
    // within one step.
    Body(slime)->SetBodyType(BodyType::Dynamic);
    Tick();
    lines = TakeLines();
    EXPECT_TRUE(std::find(lines.begin(), lines.end(), "slime.CollisionEnter(ground)") != lines.end());
    EXPECT_FLOAT_EQ(Body(slime)->mass(), 1) << "the explicit mass is kept through the switch";
    (void)ground;
}

TEST_F(Rigidbody2DTest, FrozenAxesKeepTheirCoordinate) {
    struct Case {
        uint8_t constraints;
        bool xMoves, yMoves, turns;
    };
    const Case cases[] = {
        {kConstraintsNone, true, true, true},
        {kFreezePositionX, false, true, true},
        {kFreezePositionY, true, false, true},
        {kFreezeAll, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.constraints));
        GameObject* g = Box("box", {0, 10}, {1, 1}, BodyType::Dynamic);
        Rigidbody2D* rb = Body(g);
        rb->SetConstraints(c.constraints);
        // The push acts 0.4 above the centre, so it gives sideways speed and spin together, while
        // gravity supplies the y motion. Without constraints all three coordinates therefore
        // change, and each frozen one can be told apart.
        rb->AddForceAtPosition({5, 0}, {0, 10.4f}, ForceMode2D::Impulse);
        Tick(5);
        // Exact comparison on purpose: a frozen coordinate must keep its starting value, not
        // merely stay close to it.
        EXPECT_EQ(rb->position().x != 0, c.xMoves);
        EXPECT_EQ(rb->position().y != 10, c.yMoves);
        EXPECT_EQ(rb->rotation() != 0, c.turns);
        EXPECT_EQ(g->transform().position().x, rb->position().x);
        Destroy(g);
        Tick();
    }
}

TEST_F(Rigidbody2DTest, RiderParentedUnderAMovingKinematicPlatformStaysOnItAndKeepsItsPoseOnRelease) {
    struct Case {
        const char* name;
        // The two cases drive the platform through its body and through its transform; the rider
        // must follow equally well either way.
        std::function<void(GameObject*, int)> move; // step index -> moves the platform for that step
    };
    const Case cases[] = {
        {"MovePosition",
         [](GameObject* p, int i) {
             Body(p)->MovePosition({0.05f * float(i + 1), 0.02f * float(i + 1)});
         }},
        {"transform",
         [](GameObject* p, int i) {
             p->transform().SetPosition({0.05f * float(i + 1), 0.02f * float(i + 1), 0});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A reset is followed by registering the physics components again, as SetUp does, before
        // any are added.
        Engine::ResetForTests();
        RegisterPhysicsComponents();
        GameObject* platform = Box("platform", {0, 0}, {4, 0.5f}, BodyType::Kinematic);
        GameObject* rider = Box("rider", {0.5f, 0.5f}, {0.5f, 0.5f}, BodyType::Dynamic);
        Body(rider)->SetFreezeRotation(true);
        Tick(10); // settle on top
        rider->SetParent(platform, true);
        // Measured after parenting, so the loop tests whether the rider keeps this offset,
        // whatever height it settled at.
        Vec2 offset = rider->transform().position().xy() - platform->transform().position().xy();
        for (int i = 0; i < 40; ++i) {
            c.move(platform, i);
            Tick();
            Vec2 now = rider->transform().position().xy() - platform->transform().position().xy();
            // The platform moves 0.05 in x per step, so a rider lagging by a single step already
            // exceeds the 0.02 tolerance.
            ASSERT_NEAR(now.x, offset.x, 0.02f) << "step " << i;
            ASSERT_NEAR(now.y, offset.y, 0.02f) << "step " << i;
        }
        // The last index is 39, giving 0.05 * 40 = 2.
        EXPECT_NEAR(platform->transform().position().x, 2.0f, 1e-4);
        EXPECT_TRUE(Body(rider)->IsTouching(*BoxOf(platform)));

        Vec3 world = rider->transform().position();
        rider->SetParent(nullptr, true);
        EXPECT_EQ(rider->transform().position(), world);
        Tick();
        EXPECT_NEAR(rider->transform().position().x, world.x, 0.01f)
            << "released where it was, not teleported";
        // The rider must not keep the platform's carrying speed as its own velocity, or it would
        // slide off after release.
        EXPECT_NEAR(Body(rider)->velocity().x, 0, 0.1f);
    }
}

TEST_F(Rigidbody2DTest, DesignerFieldsComeFromTemplateData) {
    const char* json = R"({
      "name": "spring", "layer": "item",
      "components": [
        {"type": "Rigidbody2D", "fields": {"bodyType": "Kinematic", "mass": 4, "gravityScale": 0.5,
                                            "freezeRotation": true, "useFullKinematicContacts": true}},
        {"type": "BoxCollider2D", "fields": {"size": [2, 0.5], "offset": [0, 0.25], "isTrigger": true}}
      ]})";
    GameObject* tpl = Templates::FromText(json, "spring.json");
    ASSERT_NE(tpl, nullptr);
    GameObject* g = Instantiate(*tpl);
    Rigidbody2D* rb = g->GetComponent<Rigidbody2D>();
    ASSERT_NE(rb, nullptr);
    EXPECT_EQ(rb->bodyType(), BodyType::Kinematic);
    EXPECT_FLOAT_EQ(rb->mass(), 4);
    EXPECT_FLOAT_EQ(rb->gravityScale(), 0.5f);
    EXPECT_TRUE(rb->freezeRotation());
    EXPECT_TRUE(rb->useFullKinematicContacts());
    auto* box = g->GetComponent<BoxCollider2D>();
    EXPECT_TRUE(box->isTrigger());
    EXPECT_EQ(box->attachedRigidbody(), rb);
    // Size 2 by 0.5 with offset 0.25 spans x -1 to 1 and y 0 to 0.5.
    Bounds2D b = box->bounds();
    EXPECT_NEAR(b.center.y, 0.25f, 1e-5);
    EXPECT_NEAR(b.size().x, 2, 1e-5);
    // The point at y = 0.4 is inside only if the offset is applied; otherwise the top would be at
    // 0.25. No Tick has run since Instantiate, so the collider must be ready for queries at once,
    // and as a trigger it is found under the default setting.
    EXPECT_EQ(Physics2D::OverlapPoint({0.9f, 0.4f}), box);
}

TEST_F(Rigidbody2DTest, PerFrameModeAdvancesOncePerRenderedFrameWithTheScaledFrameTime) {
    struct Case {
        SimulationMode2D mode;
        float scale;
        float expectedY; // after one 1/60 s frame, falling from rest at y = 0
    };
    const float frame = 1.f / 60.f;
    // The step updates velocity first and then moves by the new velocity, so a fall from rest
    // covers g * h * h in one step, not half of that. With h = 1/60 this is about 0.0027 m; at
    // half scale h = 1/120, and the square gives the factor 0.25.
    const Case cases[] = {
        {SimulationMode2D::FixedStep, 1, 0},                     // no fixed step yet in a 1/60 frame
        {SimulationMode2D::PerFrame, 1, -9.81f * frame * frame}, // one step of 1/60 s
        {SimulationMode2D::PerFrame, 0.5f, -9.81f * 0.25f * frame * frame}, // one step of 1/120 s
    };
    for (const Case& c : cases) {
        Engine::ResetForTests();
        RegisterPhysicsComponents();
        Physics2D::SetSimulationMode(c.mode);
        TimeScale::SetEffect(c.scale);
        GameObject* g = Box("ball", {0, 0}, {1, 1}, BodyType::Dynamic);
        // Drag would shorten the fall, and the expected values leave it out.
        Body(g)->SetLinearDrag(0);
        // Step is called directly because Tick would pass a frame of one whole fixed step.
        Step(1, frame);
        EXPECT_NEAR(Body(g)->position().y, c.expectedY, 1e-6) << int(c.mode) << " " << c.scale;
    }
}

TEST_F(Rigidbody2DTest, NonSimulatedBodyIsInvisibleAndFrozenUntilSwitchedBackOn) {
    GameObject* ground = Box("ground", {0, 0}, {10, 1});
    GameObject* monster = Box("monster", {0, 3}, {1, 1}, BodyType::Dynamic);
    Body(monster)->SetSimulated(false);
    Tick(10);
    EXPECT_FLOAT_EQ(Body(monster)->position().y, 3) << "no gravity while paused";
    EXPECT_EQ(Physics2D::OverlapPoint({0, 3}), nullptr);
    // The ray starts above the monster and points down through it, so a simulated monster would be
    // the first hit.
    EXPECT_FALSE(Physics2D::Raycast({0, 5}, {0, -1}).collider == BoxOf(monster));

    Body(monster)->SetSimulated(true);
    // Asked before any Tick: switching simulation on must restore the collider to queries
    // immediately.
    EXPECT_EQ(Physics2D::OverlapPoint({0, 3}), BoxOf(monster));
    // The 2 m drop takes about 0.64 s and 60 fixed steps last over a second, so the monster has
    // landed, with its centre at 0.5 + 0.5 = 1.
    Tick(60);
    EXPECT_NEAR(Body(monster)->position().y, 1, 0.03f);
    EXPECT_TRUE(Body(monster)->IsTouching(*BoxOf(ground)));
}

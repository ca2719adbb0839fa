#include <algorithm>

#include "physics/PhysicsScene.h"
#include "platform/physics/AreaEffector2D.h"
#include "platform/physics/BuoyancyEffector2D.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/EdgeCollider2D.h"
#include "platform/physics/PlatformEffector2D.h"
#include "platform/physics/PointEffector2D.h"
#include "platform/physics/SurfaceEffector2D.h"

using namespace platform;

namespace {

class EffectorsTest : public PhysicsScene {
protected:
    // A one-way platform: a static box marked for its effector, top at y = 0.25.
    GameObject* OneWay() {
        GameObject* p = Box("platform", {0, 0}, {4, 0.5f});
        BoxOf(p)->SetUsedByEffector(true);
        p->AddComponent<PlatformEffector2D>();
        return p;
    }
};

} // namespace

TEST_F(EffectorsTest, OneWayPlatformCarriesFromAboveAndLetsThroughFromBelowAndTheSide) {
    struct Case {
        const char* name;
        Vec2 start;
        Vec2 velocity;
        float gravityScale;
        bool lands;
    };
    const Case cases[] = {
        {"from above", {0, 2}, {0, 0}, 1, true},
        {"from below", {0, -1.5f}, {0, 9}, 1, false},
        {"from the side", {-3, 0}, {6, 0}, 0, false},
        // Half through already, moving up: the contact normal points up, yet a rising body passes.
        {"from inside", {0, 0.1f}, {0, 5}, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::ResetForTests();
        RegisterPhysicsComponents();
        ContactLog::Lines().clear();
        GameObject* platform = OneWay();
        GameObject* body = Box("body", c.start, {0.5f, 0.5f}, BodyType::Dynamic);
        Body(body)->SetGravityScale(c.gravityScale);
        Body(body)->SetVelocity(c.velocity);
        Body(body)->SetFreezeRotation(true);
        bool passedThrough = false;
        for (int i = 0; i < 60; ++i) {
            Tick();
            Vec2 p = Body(body)->position();
            if (c.name[5] == 'b' && p.y > 0.5f)
                passedThrough = true; // from below: now above it
            if (c.name[5] == 't' && p.x > 2.25f)
                passedThrough = true; // from the side: out the far end
            if (c.name[5] == 'i' && p.y > 0.55f)
                passedThrough = true; // from inside: clear of the top
            if (passedThrough)
                break;
        }
        auto lines = TakeLines();
        if (c.lands) {
            EXPECT_NEAR(Body(body)->position().y, 0.5f, 0.03f) << "resting on top";
            EXPECT_TRUE(std::find(lines.begin(), lines.end(), "body.CollisionEnter(platform)") !=
                        lines.end());
            EXPECT_TRUE(Body(body)->IsTouching(*BoxOf(platform)));
        } else {
            EXPECT_TRUE(passedThrough);
            EXPECT_TRUE(lines.empty()) << "no callbacks while passing: " << (lines.empty() ? "" : lines[0]);
        }
    }
}

TEST_F(EffectorsTest, AreaPointBuoyancyAndSurfaceEffectorsPushTheBodiesTheyTouch) {
    // Wind to the right over the left strip.
    GameObject* wind = Box("wind", {-10, 50}, {4, 4}, BodyType::Static, true);
    BoxOf(wind)->SetIsTrigger(true);
    BoxOf(wind)->SetUsedByEffector(true);
    auto* area = wind->AddComponent<AreaEffector2D>();
    area->forceMagnitude = 10;
    GameObject* leaf = Box("leaf", {-10, 50}, {0.5f, 0.5f}, BodyType::Dynamic);
    Body(leaf)->SetGravityScale(0);

    // A repelling point source.
    GameObject* mine = scene().CreateObject("mine");
    mine->transform().SetPosition({0, 20, 0});
    auto* field = mine->AddComponent<CircleCollider2D>();
    field->SetRadius(3);
    field->SetIsTrigger(true);
    field->SetUsedByEffector(true);
    mine->AddComponent<PointEffector2D>()->forceMagnitude = 20;
    GameObject* shard = Box("shard", {1, 20}, {0.5f, 0.5f}, BodyType::Dynamic);
    Body(shard)->SetGravityScale(0);

    // Water whose surface is 1 m above its centre; a light crate ends up floating near the surface.
    GameObject* water = Box("water", {10, 0}, {6, 4}, BodyType::Static, true);
    BoxOf(water)->SetIsTrigger(true);
    BoxOf(water)->SetUsedByEffector(true);
    auto* buoyancy = water->AddComponent<BuoyancyEffector2D>();
    buoyancy->surfaceLevel = 1;
    buoyancy->density = 2;
    buoyancy->linearDrag = 10;
    GameObject* crate = Box("crate", {10, -1}, {1, 1}, BodyType::Dynamic);

    // A conveyor moving bodies on top to the right at 2 m/s.
    GameObject* belt = Box("belt", {0, -20}, {20, 1});
    BoxOf(belt)->SetUsedByEffector(true);
    BoxOf(belt)->SetFriction(1);
    belt->AddComponent<SurfaceEffector2D>()->speed = 2;
    GameObject* parcel = Box("parcel", {0, -19.249f}, {0.5f, 0.5f}, BodyType::Dynamic);
    BoxOf(parcel)->SetFriction(1);
    Body(parcel)->SetFreezeRotation(true);

    Tick(200);
    EXPECT_GT(Body(leaf)->velocity().x, 1) << "pushed right while inside";
    EXPECT_NEAR(Body(leaf)->velocity().y, 0, 1e-4);
    EXPECT_GT(Body(shard)->position().x, 2) << "pushed away from the source";
    EXPECT_NEAR(Body(shard)->position().y, 20, 1e-3);
    // Afloat: weight 9.81 N balanced by 2 * submerged area * 9.81, so half of the unit crate is under.
    EXPECT_NEAR(Body(crate)->position().y, 1, 0.1f);
    EXPECT_NEAR(Body(parcel)->velocity().x, 2, 0.05f);

    // A mask without the crate's layer stops the lift.
    buoyancy->SetUseColliderMask(true);
    buoyancy->SetColliderMask(0);
    Tick(50);
    EXPECT_LT(Body(crate)->position().y, 0);
}

/*
 * Checks how a walking monster patrols: turning at walls and ledges, keeping or flattening its
 * fall, and doing nothing in the air. Two small subclasses call PatrolStep from FixedUpdate, so
 * stepping the clock makes them walk. Some tests instead call PatrolStep directly and read
 * direction and velocity straight away, before physics can change them. The walkers sit on a layer
 * of their own that their ground and wall masks leave out.
 */
#include "enemies/STMonsterWalker.h"
#include "enemies/EnemyFixture.h"

using namespace platform;

namespace {
// A walker with the kit's patrol step on every physics step.
class Patroller : public STMonsterWalker {
public:
    explicit Patroller(WalkForm f = {}) : STMonsterWalker(f) {}
    float speed = 2;
    void FixedUpdate(float) override { PatrolStep(speed); }
};
class FlatPatroller : public Patroller {
public:
    FlatPatroller() : Patroller(Flat()) {}
    // Static because it runs while the base class is still being given its argument, before any
    // FlatPatroller object exists to call it on.
    static WalkForm Flat() {
        WalkForm f;
        f.velocity = WalkForm::Velocity::Flat;
        return f;
    }
};
} // namespace

class STMonsterWalkerTest : public EnemyFixture {
protected:
    // The base SetUp registers the stock components first; the two test classes are then
    // registered before a template is built from them.
    void SetUp() override {
        EnemyFixture::SetUp();
        ComponentRegistry::Add<Patroller, STMonsterWalker>("Patroller");
        ComponentRegistry::Add<FlatPatroller, STMonsterWalker>("FlatPatroller");
    }
    GameObject* Box(Vec2 at, Vec2 size) {
        GameObject* g = CreateObject("geometry");
        g->transform().SetPosition(Vec3(at.x, at.y, 0));
        g->AddComponent<BoxCollider2D>()->SetSize(size);
        return g;
    }
    // Builds a template and spawns a copy at `at`. Facing, gravity and masks are set on the
    // template, so the copy starts with them; `facing` is 1 or -1 and mirrors the object through
    // its x scale.
    template <class T> T* Walker(Vec2 at, int facing = 1) {
        GameObject* source = nullptr;
        T* w = MakeTemplate<T>(source, true);
        source->GetComponent<Rigidbody2D>()->SetGravityScale(1);
        source->GetComponent<Rigidbody2D>()->SetFreezeRotation(true);
        // Raises the 1 by 1 box by half its height, so the object's position is at its feet and y
        // = 0 means standing on a floor whose top is at 0.
        source->GetComponent<BoxCollider2D>()->SetOffset(Vec2(0, 0.5f));
        source->transform().SetLocalScale(Vec3(float(facing), 1, 1));
        // All layers but 9, the walker's own. Otherwise its probes could take its own collider for
        // ground or a wall.
        w->m_groundLayer.value = ~0u & ~(1u << 9);
        w->m_wallLayer.value = w->m_groundLayer.value;
        source->SetLayer(9);
        return Spawn<T>(*source, at);
    }
};

TEST_F(STMonsterWalkerTest, AWalkerTurnsAtALedgeAndAtAWallAndStaysOnItsPlatform) {
    Box(Vec2(0, -0.5f), Vec2(10, 1)); // a platform from x = -5 to 5
    Box(Vec2(-5.5f, 1), Vec2(1, 2));  // a wall at its left end
    auto* w = Walker<Patroller>(Vec2(0, 0), -1);
    EXPECT_EQ(w->direction(), -1) << "placed facing left, it walks left";
    // The root is mirrored with -1, and the bar group's own -1 cancels that.
    EXPECT_EQ(w->HealthBarGroup()->transform().localScale().x, -1) << "the bar still reads left to right";
    float lo = 1e9f, hi = -1e9f;
    int turns = 0, last = w->direction();
    // 12 s at speed 2 is up to 24 units. Even turning as late as the limits allow, it needs 4.5 to
    // the wall and two crossings of 9.5, which is 23.5, so three turns fit.
    for (int i = 0; i < 60 * 12; ++i) {
        Step();
        const Vec3 p = w->transform().position();
        lo = std::min(lo, p.x), hi = std::max(hi, p.x);
        if (w->direction() != last)
            ++turns, last = w->direction();
        ASSERT_GT(p.y, -0.1f) << "it never falls off";
    }
    EXPECT_GE(turns, 3);
    EXPECT_GT(lo, -5) << "the wall turned it";
    EXPECT_LT(hi, 5) << "the ledge turned it";
    EXPECT_EQ(w->transform().localScale().x, float(w->direction())) << "it faces where it walks";
}

TEST_F(STMonsterWalkerTest, AWallAtALedgeTurnsItOnce) {
    Box(Vec2(-0.1f, -0.5f), Vec2(3.8f, 1)); // ends at x = 1.8
    Box(Vec2(2.55f, 0.5f), Vec2(1, 1));     // a wall standing beyond the drop
    // Its box spans 0.9 to 1.9: the front edge hangs 0.1 over the drop and is 0.15 short of the
    // wall face at 2.05, so both probes report at once.
    auto* w = Walker<Patroller>(Vec2(1.4f, 0));
    w->startBehaviour = false; // it settles before the one step we watch
    Step(10);
    w->startBehaviour = true;
    ASSERT_TRUE(w->CheckWall());
    ASSERT_TRUE(w->CheckAbyss());
    // One direct call with both reasons to turn present. Turning once for each would flip it twice
    // and leave it walking right into the gap.
    w->PatrolStep(2);
    EXPECT_EQ(w->direction(), -1);
    EXPECT_LT(w->myRigidbody->velocity().x, 0);
}

TEST_F(STMonsterWalkerTest, OnlyTheFlatFormFlattensTheFall) {
    Box(Vec2(0, -0.5f), Vec2(10, 1));
    auto* keep = Walker<Patroller>(Vec2(-2, 0));
    auto* flat = Walker<FlatPatroller>(Vec2(2, 0));
    // Both must have landed first, because a walker in the air is left alone by PatrolStep.
    Step(20);
    for (STMonsterWalker* w : {static_cast<STMonsterWalker*>(keep), static_cast<STMonsterWalker*>(flat)}) {
        w->myRigidbody->SetVelocity(Vec2(0, -1));
        // Called by hand right after the velocity is set, so no physics step alters y before it is
        // read.
        w->PatrolStep(2);
    }
    EXPECT_FLOAT_EQ(keep->myRigidbody->velocity().y, -1);
    EXPECT_FLOAT_EQ(flat->myRigidbody->velocity().y, 0);
}

TEST_F(STMonsterWalkerTest, InTheAirItNeitherTurnsNorChangesItsPace) {
    // There is no floor in this scene, so a ledge check alone would call for a turn. Being
    // ungrounded has to win: the direction stays 1 and the speed stays 0.5 instead of becoming 2.
    auto* w = Walker<Patroller>(Vec2(0, 20));
    w->myRigidbody->SetVelocity(Vec2(0.5f, 0));
    w->PatrolStep(2);
    EXPECT_FALSE(w->isGrounded());
    EXPECT_EQ(w->direction(), 1);
    EXPECT_FLOAT_EQ(w->myRigidbody->velocity().x, 0.5f);
}

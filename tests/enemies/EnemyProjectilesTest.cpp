/*
 * Drives bullets, a piece wave, a bomb and a boulder through real physics steps and checks what
 * they hit, what they leave alone and when they disappear. The tests build objects in code, start
 * them with Init, advance the clock with Step or Seconds and then read positions, hit points or
 * whether the object still exists. Blows on a bullet go in as "OnHit" messages carrying a
 * DamageDealerInfo record, the same path the monsters use. A projectile may destroy itself during
 * a step, so a Ref is taken before stepping and tested before the raw pointers are used again.
 */
#include <string>
#include <vector>

#include "enemies/EnemyFixture.h"
#include "enemies/STEnemyBullet.h"
#include "enemies/STEnemyBulletAttackable.h"
#include "enemies/STEnemyPhysicBoulder.h"
#include "enemies/STObjectBomb.h"
#include "enemies/STObjectBulletWave.h"
#include "enemies/STObjectMonster.h"
#include "hero/STGameController.h"
#include "hero/STGameModel.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/template/Templates.h"
#include "platform/time/Time.h"

using namespace platform;

class EnemyProjectilesTest : public EnemyFixture {
protected:
    // A trigger bullet of class T at `at` with a kinematic body (moved by its own flight, not by gravity).
    template <class T> T* MakeBullet(Vec2 at, float radius = 0.2f) {
        GameObject* g = CreateObject("bullet");
        g->transform().SetPosition(Vec3(at.x, at.y, 0));
        auto* body = g->AddComponent<Rigidbody2D>();
        body->SetBodyType(BodyType::Kinematic);
        auto* c = g->AddComponent<CircleCollider2D>();
        c->SetRadius(radius);
        c->SetIsTrigger(true);
        // T goes on last, so the body and the collider are already on the object when it is added.
        // The caller still has to call Init to start the flight.
        return g->AddComponent<T>();
    }
    // Gives the object a collider but no Rigidbody2D. With `trigger` set it reports contact
    // without blocking, so a bullet that ignores it can fly on through.
    GameObject* Solid(const char* name, Vec2 at, Vec2 size, const char* tag = "Untagged",
                      bool trigger = false) {
        GameObject* g = CreateObject(name);
        g->SetTag(tag);
        g->transform().SetPosition(Vec3(at.x, at.y, 0));
        auto* box = g->AddComponent<BoxCollider2D>();
        box->SetSize(size);
        box->SetIsTrigger(trigger);
        return g;
    }
    // A Ref turns false once its object is destroyed, so this can be asked after the bullet has
    // removed itself.
    static bool Gone(const Ref<GameObject>& g) { return !g; }
};

TEST_F(EnemyProjectilesTest, ABulletFliesStraightOnGameTimeAndAZeroDirectionStaysPut) {
    auto* b = MakeBullet<STEnemyBullet>(Vec2(0, 5));
    // The direction is normalised: (3, 4) has length 5 and becomes (0.6, 0.8). Half a second at
    // speed 10 covers 5 units, so the bullet goes from (0, 5) to about (3, 9). The tolerances
    // leave room for roughly one step of 1/6 unit.
    b->Init(Vec2(3, 4), 10, false);
    EXPECT_EQ(b->flightDirection(), Vec2(0.6f, 0.8f));
    Seconds(0.5f);
    EXPECT_NEAR(b->transform().position().x, 3, 0.2f);
    EXPECT_NEAR(b->transform().position().y, 9, 0.25f);

    auto* still = MakeBullet<STEnemyBullet>(Vec2(20, 5));
    // A direction this short counts as zero. Normalising it would give (1, 0) and send the bullet
    // 5 units to the right, so the position is compared exactly.
    still->Init(Vec2(1e-6f, 0), 10, false);
    Seconds(0.5f);
    EXPECT_EQ(still->transform().position().xy(), Vec2(20, 5));
}

TEST_F(EnemyProjectilesTest, ABulletBurstsOnItsFirstContactExceptTheHerosSensorsAndItsOwnKind) {
    struct Case {
        const char* what;
        const char* tag;
        bool fromMonster;
        bool init;
        bool noNeedInit;
        bool bursts;
    };
    // Two rows differ only in fromMonster: the "monster" tag is ignored by a monster's bullet but
    // not by a boss's. The last two rows skip Init and differ only in m_noNeedInit, which lets an
    // unstarted bullet burst.
    const Case cases[] = {
        {"the floor", "Untagged", true, true, false, true},
        {"the hero", "Player", true, true, false, true},
        {"the hero's magnet", "magnet", true, true, false, false},
        {"the hero's star detector", "star-detector", true, true, false, false},
        {"a monster, fired by one", "monster", true, true, false, false},
        {"a monster, fired by a boss", "monster", false, true, false, true},
        {"before it was started", "Untagged", false, false, false, false},
        {"before it was started, bursting anyway", "Untagged", false, false, true, true},
    };
    float x = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets its own lane 10 units further on, so its bullet cannot meet another
        // case's target.
        x += 10;
        GameObject* other = Solid("other", Vec2(x, 0), Vec2(1, 1), c.tag, true);
        auto* b = MakeBullet<STEnemyBullet>(Vec2(x, 3));
        b->m_fromMonster = c.fromMonster;
        b->m_noNeedInit = c.noNeedInit;
        b->GetComponent<Rigidbody2D>()->SetBodyType(BodyType::Dynamic);
        // A started bullet falls from y = 3 at 6 units a second and meets the top of the box at
        // 0.5 in under half a second, so the second that follows is also long enough to pass right
        // through. An unstarted one has no flight, so it is set down already overlapping the box.
        if (c.init)
            b->Init(Vec2(0, -1), 6, false);
        else
            b->transform().SetPosition(Vec3(x, 0.5f, 0));
        Ref<GameObject> bullet(&b->gameObject());
        Seconds(1);
        EXPECT_EQ(Gone(bullet), c.bursts);
        Destroy(other);
        // A bullet that passed through still exists and is removed here; one that burst leaves the
        // Ref empty and must not be destroyed twice.
        if (GameObject* g = bullet.Get())
            Destroy(g);
        Step();
    }
}

TEST_F(EnemyProjectilesTest, AStruckBulletGoesBackFasterOnceAndIsSlowedByLaterBlows) {
    auto* b = MakeBullet<STEnemyBulletAttackable>(Vec2(0, 5));
    b->m_canInvertMovement = true;
    auto boss = Record(15, Vec2(-5, 5), false);
    // The boss's record has its attacker on the left and the bullet flies right, towards the sword
    // at x = 1, so being sent back means direction (-1, 0).
    b->Init(Vec2(1, 0), 4, boss);
    auto sword = Record(50, Vec2(1, 5));
    SendMessage(b->gameObject(), "OnHit", std::any(sword));
    EXPECT_TRUE(b->inverted());
    EXPECT_EQ(b->flightDirection(), Vec2(-1, 0));
    // The first blow raises the speed by half, from 4 to 6. The second halves that to 3 without
    // turning the bullet, and the slowdown has worn off 1.05 s later, when the speed is back at 6
    // and not at the original 4.
    EXPECT_FLOAT_EQ(b->speed(), 6);
    EXPECT_EQ(sword->damage, 50) << "the blow's record is left as it was";
    SendMessage(b->gameObject(), "OnHit", std::any(sword));
    EXPECT_FLOAT_EQ(b->speed(), 3) << "a later blow slows it to half";
    Seconds(1.05f);
    EXPECT_FLOAT_EQ(b->speed(), 6);
    EXPECT_EQ(b->flightDirection(), Vec2(-1, 0)) << "and never turns it again";
}

TEST_F(EnemyProjectilesTest, ASentBackBulletHurtsTheMonsterThatFiredItWithItsOwnRecord) {
    GameObject* source = nullptr;
    auto* proto = MakeTemplate<STObjectMonster>(source, false);
    source->SetTag("monster");
    // Set on the template before Spawn, so the copy starts with these hit points.
    proto->maxHP = 100;
    auto* shooter = Spawn<STObjectMonster>(*source, Vec2(-3, 5));
    auto* b = MakeBullet<STEnemyBulletAttackable>(Vec2(0, 5));
    b->m_fromMonster = true;
    b->m_canInvertMovement = true;
    auto record = Record(15, Vec2(-3, 5), false);
    b->Init(Vec2(1, 0), 5, record);
    // The blow carries 50 but the bullet keeps its own record of 15, so the shooter ends at 100 -
    // 15 = 85. If the sword's record were passed on, it would end at 50.
    SendMessage(b->gameObject(), "OnHit", std::any(Record(50, Vec2(1, 5))));
    Seconds(1);
    EXPECT_FLOAT_EQ(shooter->currentHP(), 85);
    // Compares the pointers: the monster caches the very record given to Init, not a copy with
    // equal values.
    EXPECT_EQ(shooter->AttackerCache(), record);
}

TEST_F(EnemyProjectilesTest, AWaveStrikesItsPiecesInPairsOutwardAndASmallOneHasNone) {
    GameObject* piece = scene().CreateTemplateObject("wave-piece");
    piece->AddComponent<BoxCollider2D>()->SetIsTrigger(true);
    // Registered under the name that m_effect refers to below, and before Init, which creates the
    // pieces.
    Templates::Register("wave-piece", piece);
    struct Case {
        int range;
        size_t perSide;
    };
    // The range is halved in whole numbers to get the pieces per side: 10 gives 5, while 1 and 0
    // both give none.
    for (Case c : {Case{10, 5}, Case{1, 0}, Case{0, 0}}) {
        SCOPED_TRACE(c.range);
        GameObject* g = CreateObject("wave");
        GameObject* left = CreateObject("left", g);
        GameObject* right = CreateObject("right", g);
        auto* w = g->AddComponent<STObjectBulletWave>();
        w->m_left = &left->transform();
        w->m_right = &right->transform();
        w->m_effect = AssetRef{"wave-piece"};
        int shakes = 0;
        // Declared after the counter its callback captures, so it is destroyed first at the end of
        // each pass.
        Subscription s = GameController::shakeCameraWeakEvent.Add([&] { ++shakes; });
        w->Init(c.range);
        ASSERT_EQ(left->childCount(), c.perSide);
        ASSERT_EQ(right->childCount(), c.perSide);
        if (c.perSide == 0)
            continue;
        // Index 4 is the last of the five pieces, 5 units out on each side, so the pieces run
        // outward from the centre.
        EXPECT_FLOAT_EQ(left->child(4)->transform().localPosition().x, -5);
        EXPECT_FLOAT_EQ(right->child(4)->transform().localPosition().x, 5);
        EXPECT_TRUE(left->child(0)->activeSelf());
        EXPECT_FALSE(left->child(1)->activeSelf()) << "one pair at a time";
        Seconds(0.5f);
        EXPECT_FALSE(left->child(0)->GetComponent<Collider2D>()->enabled())
            << "a struck pair is harmless again";
        EXPECT_TRUE(left->child(0)->activeSelf()) << "but stays in view";
        // With the half second above this makes 1.05 s, enough for all five pairs to strike. Each
        // pair shakes the camera once, hence 5 and not 10.
        Seconds(0.55f);
        EXPECT_EQ(shakes, 5);
        EXPECT_TRUE(right->child(4)->activeSelf());
    }
}

TEST_F(EnemyProjectilesTest, ABombHurtsTheHeroOnceAndEverythingElseItCovers) {
    // The hero's hit points live in the shared game model, so it is initialised before the
    // starting value is read.
    STGameController::Init();
    const int hp = STGameModel::hp();
    GameObject* hero = Solid("hero", Vec2(0.5f, 0), Vec2(0.8f, 1.3f), "Player");
    // A second collider with the "Player" tag inside the blast. Damage counted per collider would
    // take 60 from the hero instead of 30.
    GameObject* feet = CreateObject("feet", hero);
    feet->SetTag("Player");
    auto* feetBox = feet->AddComponent<BoxCollider2D>();
    feetBox->SetSize(Vec2(0.5f, 0.2f));
    GameObject* source = nullptr;
    MakeTemplate<STObjectInteractive>(source, false);
    auto* crate = Spawn<STObjectInteractive>(*source, Vec2(-0.5f, 0));
    // A kinematic body is not knocked back, so the crate only loses hit points.
    crate->myRigidbody->SetBodyType(BodyType::Kinematic);

    GameObject* g = CreateObject("bomb");
    g->AddComponent<CircleCollider2D>()->SetRadius(1.5f);
    auto* bomb = g->AddComponent<STObjectBomb>();
    Step();
    // The damage is dealt inside Init: both hit point checks follow with no step between. The bomb
    // object goes later, within a quarter of a second.
    bomb->Init(30, 2);
    EXPECT_EQ(STGameModel::hp(), hp - 30) << "once, however many of the hero's colliders it covers";
    EXPECT_FLOAT_EQ(crate->currentHP(), 70);
    Ref<GameObject> gone(g);
    Seconds(0.25f);
    EXPECT_FALSE(gone);
}

TEST_F(EnemyProjectilesTest, ABoulderRollsAlongTheFloorAndBurstsAtTheWallAhead) {
    Solid("floor", Vec2(0, -0.5f), Vec2(40, 1));
    // The wall's near face is at x = 7.5, so a boulder of radius 0.5 touches it with its centre at
    // 7. At speed 4 that takes about 1.75 s, well inside the 3 s the loop allows.
    Solid("wall", Vec2(8, 2), Vec2(1, 4));
    GameObject* g = CreateObject("boulder");
    g->transform().SetPosition(Vec3(0, 1.5f, 0));
    auto* body = g->AddComponent<Rigidbody2D>();
    body->SetFreezeRotation(true);
    g->AddComponent<CircleCollider2D>()->SetRadius(0.5f);
    auto* boulder = g->AddComponent<STEnemyPhysicBoulder>();
    // Every layer bit is set, so the floor and the wall count whatever layer they are on.
    boulder->m_groundLayer.value = ~0u;
    boulder->m_wallLayer.value = ~0u;
    Step();
    boulder->Init(Vec2(1, 0), 4);
    Ref<GameObject> alive(g);
    // -1 means not yet seen rolling. The first step on the floor at nearly full speed stores its
    // x, which is 0 or more since the boulder starts at 0 and moves right.
    float rolledAt = -1;
    for (int i = 0; i < 60 * 3 && alive; ++i) {
        Step();
        // The Ref is tested again after Step because the boulder may have burst during it, and
        // then `boulder`, `body` and `g` no longer point to live objects.
        if (alive && boulder->isGrounded() && rolledAt < 0 && body->velocity().x > 3.9f)
            rolledAt = g->transform().position().x;
    }
    EXPECT_FALSE(alive) << "it burst at the wall";
    EXPECT_GE(rolledAt, 0) << "it rolled at its speed once on the floor";
}

TEST_F(EnemyProjectilesTest, AStrikableBulletAlsoPassesThroughTheHerosSensors) {
    struct Case {
        const char* tag;
        bool bursts;
    };
    float x = 0;
    for (Case c : {Case{"magnet", false}, Case{"star-detector", false}, Case{"Untagged", true}}) {
        SCOPED_TRACE(c.tag);
        x += 10;
        GameObject* other = Solid("other", Vec2(x, 0), Vec2(1, 1), c.tag, true);
        auto* b = MakeBullet<STEnemyBulletAttackable>(Vec2(x, 3));
        b->GetComponent<Rigidbody2D>()->SetBodyType(BodyType::Dynamic);
        // Without gravity the bullet comes down at its own 6 units a second only.
        b->GetComponent<Rigidbody2D>()->SetGravityScale(0);
        b->Init(Vec2(0, -1), 6, Record(5, Vec2(x, 8), false));
        Ref<GameObject> bullet(&b->gameObject());
        Seconds(1);
        // Either sign counts as a burst: the object is gone, or it is still there but no longer
        // started. The Ref is tested first so that `b` is not read after its object is destroyed.
        EXPECT_EQ(!bullet || !b->started(), c.bursts);
        Destroy(other);
        if (GameObject* g = bullet.Get())
            Destroy(g);
        Step();
    }
}

// Hazards and mechanisms on the fixed clock, one object at a time: damage records that travel by value,
// the spike strip that stops pushing a blinking hero, a falling tip spent only by what it acts on, a crusher
// that goes quietly, the rotator's way back from a sweep across 0 degrees, the spring lock, the cart's
// controls, the thunder strike and the breakable door.
#include <gtest/gtest.h>

#include <any>
#include <cmath>
#include <memory>

#include "core/MainModel.h"
#include "core/SoundManager.h"
#include "enemies/STObjectMonster.h"
#include "hero/STGameController.h"
#include "hero/STGameModel.h"
#include "level/GameController.h"
#include "level/InputController.h"
#include "level_objects/HazardDamage.h"
#include "level_objects/ObjectBreakableDoor.h"
#include "level_objects/ObjectCar.h"
#include "level_objects/ObjectFlax.h"
#include "level_objects/ObjectFlaxFall.h"
#include "level_objects/ObjectGear.h"
#include "level_objects/ObjectLava.h"
#include "level_objects/ObjectMace.h"
#include "level_objects/ObjectMotion.h"
#include "level_objects/ObjectRotate.h"
#include "level_objects/ObjectSprings.h"
#include "level_objects/STObjectThunder.h"
#include "platform/message/Message.h"
#include "platform/physics/AreaEffector2D.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/scene/Layers.h"
#include "platform/scene/Scene.h"
#include "platform/template/Templates.h"
#include "support/GameSceneFixture.h"

using namespace platform;

class HazardsTest : public GameSceneFixture {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(StartEngine());
        MainModel::InitGameInfo(0, 0, PlayMode::Normal);
        STGameController::Init();
    }
    // A floor 2 m below the origin.
    GameObject* Floor(float x = 0, float width = 20) {
        GameObject* g = CreateObject("floor");
        g->SetLayer(Layers::IndexOf("ground"));
        g->transform().SetPosition({x, -2.5f, 0});
        g->AddComponent<BoxCollider2D>()->SetSize({width, 1});
        return g;
    }
    // A stand-in hero body: tagged "Player" on the player layer.
    GameObject* HeroBody(Vec2 at) {
        GameObject* g = Body("Player", at);
        g->SetLayer(Layers::IndexOf("player"));
        g->GetComponent<Rigidbody2D>()->SetGravityScale(0);
        return g;
    }
};

// Every send copies the hazard's record: the hero keeps the amount he was hit with, the monster gets its
// own, and the attacker is a handle that empties when the hazard goes.
TEST_F(HazardsTest, DamageRecordsTravelByValueWithTheAttackerAsAHandle) {
    GameObject* hazard = CreateObject("hazard");
    Hazards::DamageRecord record;
    std::shared_ptr<DamageDealerInfo> heroGot;
    auto sub = STGameController::hitPlayerEvent.Add(
        [&](const std::shared_ptr<DamageDealerInfo>& i) { heroGot = i; });
    record.HitHero(5);
    EXPECT_EQ(heroGot, nullptr) << "nothing is sent before the record is built";
    record.Build(20, &hazard->transform());
    const int hp = STGameModel::m_hp;
    record.HitHero(20);
    ASSERT_NE(heroGot, nullptr);
    EXPECT_EQ(STGameModel::m_hp, hp - 20);
    GameObject* monsterObject = Place("skeleton", {5, 0});
    ASSERT_NE(monsterObject, nullptr);
    Step();
    auto* monster = monsterObject->GetComponent<STObjectMonster>();
    ASSERT_NE(monster, nullptr);
    const float monsterHp = monster->currentHP();
    record.HitMonster(*monster, 10);
    EXPECT_FLOAT_EQ(monster->currentHP(), monsterHp - 10);
    EXPECT_EQ(heroGot->damage, 20) << "the hero's record is his own copy";
    EXPECT_EQ(heroGot->attacker.Get(), &hazard->transform());
    Destroy(hazard);
    Step();
    EXPECT_EQ(heroGot->attacker.Get(), nullptr) << "a gone hazard leaves an empty attacker";
}

// A current strip half drops the "player" layer from its push region while the hero is immune and takes
// it back when the immunity ends; the older strip is not told about immunity at all.
TEST_F(HazardsTest, TheCurrentStripStopsPushingWhileTheHeroBlinks) {
    GameObject* strip = Place("object-spike-strip-iron", {0, 0});
    Step();
    auto* push = strip->Find("left")->GetComponent<AreaEffector2D>();
    const int player = Layers::IndexOf("player");
    ASSERT_TRUE(push->Affects(player));
    STGameController::UpdatePlayerImmunity(true, true);
    EXPECT_FALSE(push->Affects(player));
    EXPECT_TRUE(push->Affects(Layers::IndexOf("monster"))) << "monsters are still pushed";
    STGameController::UpdatePlayerImmunity(false, false);
    EXPECT_TRUE(push->Affects(player));
    // The older strip pushes whatever its mask holds, always.
    GameObject* older = Place("object-spike-strip", {10, 0});
    Step();
    STGameController::UpdatePlayerImmunity(true, true);
    EXPECT_TRUE(older->Find("left")->GetComponent<AreaEffector2D>()->Affects(player));
    STGameController::UpdatePlayerImmunity(false, false);
}

// A current tip passes through a contact it does not act on (here a bare trigger zone) still armed, and
// shatters on the floor; a spike with no floor under it keeps the sensing box its level data gave it.
TEST_F(HazardsTest, AFallingTipIsSpentOnlyByAContactItActsOn) {
    Floor();
    GameObject* spike = Place("object-falling-spike-iron", {0, 4});
    Step();
    auto* fall = spike->GetComponent<STObjectFlaxFall>();
    auto* tip = spike->Find("tip")->GetComponent<STObjectFlaxFallChild>();
    ASSERT_TRUE(fall && tip);
    GameObject* zone = CreateObject("zone");
    zone->transform().SetPosition({0, 1, 0});
    auto* zoneBox = zone->AddComponent<BoxCollider2D>();
    zoneBox->SetIsTrigger(true);
    zoneBox->SetSize({3, 0.5f});
    HeroBody({0, -1.5f});
    Ref<GameObject> ref(spike);
    ASSERT_TRUE(RunUntil([&] { return fall->IsFall(); }, 10));
    ASSERT_TRUE(RunUntil([&] { return !ref.Get() || spike->transform().position().y < 0.5f; }, 120));
    EXPECT_TRUE(ref.Get() == nullptr || !tip->spent()) << "the zone did not spend the tip";
    ASSERT_TRUE(RunUntil([&] { return !ref.Get(); }, 120)) << "it shatters on the floor";

    GameObject* hanging = Place("object-falling-spike-iron", {40, 4});
    const Vec2 size = hanging->GetComponent<BoxCollider2D>()->size();
    Step();
    EXPECT_EQ(hanging->GetComponent<BoxCollider2D>()->size(), size) << "no floor: the box is left as it was";
}

// A crusher destroyed while its head moves leaves no looping sound and no tween behind; one with no floor
// under its head never sets off.
TEST_F(HazardsTest, ACrusherGoesQuietlyAndStaysInertWithoutAFloor) {
    CreateObject("sound")->AddComponent<SoundManager>();
    Floor();
    GameObject* g = Place("object-crusher", {0, 3});
    Step();
    auto* crusher = g->GetComponent<ObjectMace>();
    ASSERT_TRUE(crusher->hasFloor());
    HeroBody({0.5f, -1.4f});
    ASSERT_TRUE(RunUntil([&] { return crusher->sound() != nullptr; }, 60 * 3)) << "dropping, with its sound";
    Ref<GameObject> sound(crusher->sound());
    Transform* head = crusher->m_body.Get();
    const uint64_t headKey = head->gameObject().GetInstanceID();
    ASSERT_TRUE(Tweens::IsTweening(headKey));
    Destroy(g);
    Step(2);
    EXPECT_FALSE(Tweens::IsTweening(headKey));
    EXPECT_EQ(sound.Get(), nullptr) << "its looping sound stopped with it";

    GameObject* lone = Place("object-crusher", {100, 3});
    Step();
    auto* inert = lone->GetComponent<ObjectMace>();
    EXPECT_FALSE(inert->hasFloor());
    HeroBody({100, 1});
    Step(60 * 3);
    EXPECT_TRUE(inert->atRest()) << "nothing to drop onto";
}

// A clockwise sweep from 30 to 90 degrees runs 300 degrees down through 0; inverted after it ended, it
// sweeps back from 90 (where the rotator stands) the other way round to 30, never jumping.
TEST_F(HazardsTest, AnInvertedSweepAcrossZeroGoesBackFromWhereItStands) {
    const ObjectMotion::Sweep s = ObjectMotion::WrapSweep(30, 90, true);
    EXPECT_FLOAT_EQ(s.start - s.end, 300) << "clockwise: 300 degrees of travel";
    const ObjectMotion::Sweep ccw = ObjectMotion::WrapSweep(30, 90, false);
    EXPECT_FLOAT_EQ(ccw.end - ccw.start, 60) << "counter-clockwise: the short way";

    GameObject* g = CreateObject("rotator");
    g->SetActive(false);
    auto* r = g->AddComponent<ObjectRotate>();
    r->m_key = "turn";
    r->m_timeRotate = 1;
    r->m_clockwise = true;
    r->m_canInvert = true;
    r->m_minAngle = {std::cos(30 * 3.14159265f / 180), std::sin(30 * 3.14159265f / 180)};
    r->m_maxAngle = {std::cos(90 * 3.14159265f / 180), std::sin(90 * 3.14159265f / 180)};
    g->SetActive(true);
    Step();
    auto angle = [&] { return std::fmod(r->Angle() + 720.f, 360.f); };
    EXPECT_NEAR(angle(), 30, 0.1f);
    GameController::DoTrigger("turn", true, {});
    Step(20, 1.f / 60);
    EXPECT_NEAR(angle(), 290, 5) << "clockwise: down through 0 (30 - 300 / 3)";
    Step(60, 1.f / 60);
    ASSERT_TRUE(r->motionKilled()) << "the one-way sweep ended";
    EXPECT_NEAR(angle(), 90, 0.1f);
    GameController::DoTrigger("turn", false, {});
    Step(1, 1.f / 60);
    EXPECT_NEAR(angle(), 90, 6) << "no jump: it starts where it stands";
    Step(19, 1.f / 60);
    EXPECT_NEAR(angle(), 190, 5) << "back the other way round (90 + 300 / 3)";
    Step(60, 1.f / 60);
    EXPECT_NEAR(angle(), 30, 0.1f);
}

// A pad that goes away while it holds the lock releases every pad of its kind.
TEST_F(HazardsTest, ASpringPadThatGoesAwayReleasesTheLock) {
    GameObject* a = Place("object-spring-leaf", {0, 0});
    GameObject* b = Place("object-spring-leaf", {10, 0});
    Step();
    HeroBody({0, 0.3f});
    auto* other = b->GetComponent<STObjectSprings>();
    ASSERT_TRUE(RunUntil([&] { return other->locked(); }, 10)) << "a launch locks every pad";
    Destroy(a);
    Step();
    EXPECT_FALSE(other->locked());
}

// The cart hears the move controls only while the hero is in its zone, and nothing of it hears them once
// the cart is gone.
TEST_F(HazardsTest, TheCartsControlsAreScopedToTheZoneAndTheCart) {
    GameObject* g = Place("object-cart", {0, 0});
    Step();
    auto* car = g->GetComponent<ObjectCar>();
    GameObject* hero = HeroBody({6, 1.5f});
    ASSERT_TRUE(RunUntil([&] { return car->listening(); }, 10));
    InputController::rightAction.Raise();
    EXPECT_EQ(car->direction(), 1);
    hero->GetComponent<Rigidbody2D>()->SetPosition({6, 10});
    ASSERT_TRUE(RunUntil([&] { return !car->listening(); }, 10));
    EXPECT_EQ(car->direction(), 0);
    hero->GetComponent<Rigidbody2D>()->SetPosition({6, 1.5f});
    ASSERT_TRUE(RunUntil([&] { return car->listening(); }, 10));
    Destroy(g);
    Step();
    InputController::leftAction.Raise(); // nothing left to call
    InputController::releaseMove.Raise();
}

// A gear with m_time 4 turns 90 degrees a second.
TEST_F(HazardsTest, AGearTurnsAQuarterTurnASecondAtFourSecondsATurn) {
    GameObject* g = Place("object-gear", {0, 0});
    auto* gear = g->GetComponent<ObjectGear>();
    gear->m_time = 4;
    gear->m_clockwise = false;
    Step();
    const float before = gear->angle();
    Step(60, 1.f / 60);
    EXPECT_NEAR(gear->angle() - before, 90, 2);
}

// A strike with ground close below explodes there, its effect turned by the template's own z angle in
// degrees; one too high above the ground only burns out.
TEST_F(HazardsTest, AThunderStrikeExplodesOnlyWithGroundBelowIt) {
    Floor(0, 60);
    GameObject* low = Place("object-thunder", {0, 2});
    GameObject* high = Place("object-thunder", {20, 5});
    auto* lowStrike = low->GetComponent<STObjectThunder>();
    auto* highStrike = high->GetComponent<STObjectThunder>();
    int shakes = 0;
    auto sub = GameController::shakeCameraWeakEvent.Add([&] { ++shakes; });
    Step(1);
    EXPECT_TRUE(lowStrike->grounded());
    EXPECT_FALSE(highStrike->grounded()) << "7 m above the ground, beyond 6.5";
    EXPECT_FALSE(low->GetComponent<BoxCollider2D>()->enabled()) << "dark at first";
    Step(62, 1.f / 60);
    EXPECT_TRUE(high->GetComponent<BoxCollider2D>()->enabled()) << "the box burns from 1 s";
    Ref<GameObject> highRef(high);
    Step(40, 1.f / 60);
    EXPECT_TRUE(lowStrike->exploded());
    EXPECT_EQ(shakes, 1) << "only the grounded strike shakes the camera";
    EXPECT_EQ(highRef.Get(), nullptr) << "the high strike is gone at 1.5 s";
}

// The broken door's pieces scatter away from the side its last attacker stood on.
TEST_F(HazardsTest, ABrokenDoorScattersAwayFromItsAttacker) {
    struct Case {
        const char* name;
        float attackerX;
        float scaleX;
    };
    const Case cases[] = {{"attacked from the left", -2, 1}, {"attacked from the right", 2, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* door = Place("object-breakable-door", {0, 0});
        Step();
        GameObject* attacker = CreateObject("attacker");
        attacker->transform().SetPosition({c.attackerX, 1, 0});
        auto hit = std::make_shared<DamageDealerInfo>();
        hit->damage = 10;
        hit->attacker = &attacker->transform();
        auto* breakable = door->GetComponent<ObjectBreakableDoor>();
        SendMessage(*door, "OnHit", std::any(hit));
        EXPECT_FLOAT_EQ(breakable->BrokenScale().x, c.scaleX);
        hit->damage = 1000;
        SendMessage(*door, "OnHit", std::any(hit));
        EXPECT_FALSE(door->activeSelf()) << "broken";
        Ref<GameObject> ref(door);
        Step(90);
        EXPECT_EQ(ref.Get(), nullptr) << "and gone";
        Destroy(attacker);
    }
}

// The hero leaving the current lava ends only his own routines: a monster it swallowed still sinks and
// takes its killing hit, once, however often it enters.
TEST_F(HazardsTest, AMonsterSwallowedByLavaIsHitEvenIfTheHeroLeaves) {
    GameObject* lava = Place("object-lava-ember", {0, 0});
    Step();
    auto* pool = lava->GetComponent<STObjectLava>();
    GameObject* monsterObject = Place("skeleton", {1.5f, -1});
    auto* monster = monsterObject->GetComponent<STObjectMonster>();
    Step(2);
    ASSERT_TRUE(RunUntil([&] { return pool->Swallowed(*monster); }, 30));
    EXPECT_FALSE(monster->startBehaviour) << "frozen";
    GameObject* hero = HeroBody({-1, -1});
    hero->GetComponent<BoxCollider2D>()->SetOffset({0, 0.65f});
    pool->m_delayKillTime = 0.3f;
    ASSERT_TRUE(RunUntil([&] { return pool->held().holding(); }, 10));
    ASSERT_TRUE(RunUntil([&] { return !pool->killing(); }, 60)) << "the hero's sinking ended";
    STGameModel::m_hp = 100; // revived
    hero->GetComponent<Rigidbody2D>()->SetPosition({-1, 10});
    ASSERT_TRUE(RunUntil([&] { return !pool->held().holding(); }, 10)) << "his leaving frees him";
    Ref<STObjectMonster> ref(monster);
    EXPECT_FALSE(ref->isDead()) << "the monster is still sinking";
    ASSERT_TRUE(RunUntil([&] { return !ref.Get() || ref->isDead(); }, 60 * 3))
        << "the monster's hit still lands";
}

// The older saw takes its twenty hearts from a collider tagged "Player" (the counter empties, which ends the
// hero) and one heart from a child collider of the hero; the current saw takes hit points.
TEST_F(HazardsTest, TheSawTakesWhatItsBladeMeets) {
    struct Case {
        const char* name;
        const char* saw;
        bool childCollider;
        int hearts, hpLoss; // hpLoss < 0: all of them, the hero is defeated
    };
    const Case cases[] = {
        {"the older blade on the hero's body", "object-saw", false, 0, -1},
        {"the older blade on a child collider of the hero", "object-saw", true, 2, 0},
        {"the steel blade on the hero's body", "object-saw-steel", false, 3, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MainModel::gameInfo->health = 3;
        MainModel::gameInfo->startImmortalTime = -10;
        STGameController::Init();
        GameObject* saw = Place(c.saw, {0, 0});
        Step();
        GameObject* blade = saw->Find("blade");
        GameObject* hero = HeroBody({0, 5});
        GameObject* toucher = hero;
        if (c.childCollider) {
            hero->GetComponent<BoxCollider2D>()->SetEnabled(false);
            toucher = CreateObject("feet");
            toucher->transform().SetParent(&hero->transform(), false);
            auto* feet = toucher->AddComponent<BoxCollider2D>();
            feet->SetIsTrigger(true);
            feet->SetSize({0.6f, 0.2f});
        }
        Step();
        const int hp = STGameModel::m_hp;
        hero->GetComponent<Rigidbody2D>()->SetPosition(blade->transform().position().xy());
        Step(3);
        EXPECT_EQ(MainModel::gameInfo->health, c.hearts);
        if (c.hpLoss < 0)
            EXPECT_LE(STGameModel::m_hp, 0);
        else
            EXPECT_EQ(hp - STGameModel::m_hp, c.hpLoss);
        Destroy(saw);
        Destroy(hero);
        Step();
    }
}

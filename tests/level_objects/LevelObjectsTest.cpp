// Level objects from their shipped templates on the fixed clock: the wiring between a plate and a door,
// a plate that lets go of a crate destroyed on it, a door switched twice in one frame, a key without a
// pickup effect, and a checkpoint saving the revival point.
#include <gtest/gtest.h>

#include "GameRegistration.h"
#include "core/MainModel.h"
#include "hero/STGameModel.h"
#include "level/DamageDealerInfo.h"
#include "level/GameController.h"
#include "level_objects/ObjectChest.h"
#include "level_objects/ObjectCoin.h"
#include "level_objects/ObjectDoor.h"
#include "level_objects/ObjectHeal.h"
#include "level_objects/ObjectSavePoint.h"
#include "level_objects/ObjectSingleCoinPhysics.h"
#include "level_objects/ObjectSpawner.h"
#include "level_objects/ObjectSuperSpin.h"
#include "level_objects/ObjectSwitch.h"
#include "level_objects/ObjectSwitchPress.h"
#include "level_objects/STCrackingBox.h"
#include "level_objects/STObjectCoinPhysics.h"
#include "level_objects/STObjectKey.h"
#include "level_objects/STObjectSwitch.h"
#include "level_objects/STObjectTriggerMonster.h"
#include "platform/app/EngineRegistration.h"
#include "platform/asset/Assets.h"
#include "platform/message/Message.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/scene/Scene.h"
#include "platform/storage/SqliteKvStore.h"
#include "platform/storage/Storage.h"
#include "platform/template/Templates.h"
#include "platform/time/Time.h"
#include "platform/util/ContentPaths.h"
#include "support/GameSceneFixture.h"

using namespace platform;

// Places shipped templates on a flat floor and plays short scenes with them, checking how level
// objects react to touch, hits, triggers and destruction. Objects are configured before their
// first Step, then driven by a body dropped on them, an "OnHit" message or a GameController
// trigger key. Keys are the wiring: a plate, lever or wave sends one and a door, spawner or wave
// answers to it, so several tests listen to triggerEvent to see what was sent. Results are read
// from the components and from the game info that SetUp starts afresh. Ref handles tell whether an
// object still exists after it may have been destroyed.
class LevelObjectsTest : public GameSceneFixture {
protected:
    void SetUp() override {
        // A fatal failure inside StartEngine would only return from that function; the wrapper
        // ends SetUp too, so nothing below runs on a half-started engine.
        ASSERT_NO_FATAL_FAILURE(StartEngine());
        MainModel::InitGameInfo(0, 0, PlayMode::Normal);
        CreateObject("floor")->AddComponent<BoxCollider2D>()->SetSize({40, 1});
        // The box is 1 high and centred at -0.5, so its top lies at y = 0 and objects placed at
        // height 0 stand on it. It reaches from x = -20 to 20.
        Scene::Get().Find("floor")->transform().SetPosition({0, -0.5f, 0});
    }
};

TEST_F(LevelObjectsTest, APlatePressedByACrateOpensTheDoorAndLetsItCloseWhenTheCrateIsDestroyedOnIt) {
    GameObject* plate = Place("object-plate", {0, 0});
    plate->GetComponent<ObjectSwitchPress>()->m_key = "gate";
    ObjectDoor* door = Place("object-door", {5, 0})->GetComponent<ObjectDoor>();
    door->m_key = "gate";
    Step(2);
    GameObject* crate = Body("object-box", {0, 1.5f});
    // Gives the crate time to fall from 1.5 and press the plate. The door's state is checked here,
    // but its collider only after 90 more steps, when the opening movement is over.
    Step(60);
    ASSERT_TRUE(plate->GetComponent<ObjectSwitchPress>()->on());
    EXPECT_TRUE(door->isOpen());
    Step(90);
    EXPECT_FALSE(door->m_collider->enabled()) << "fully open, the way is free";

    // Destroyed on the plate, the crate never leaves it: the plate still comes up and the door closes.
    Destroy(crate);
    // Three steps are far fewer than the door needs to move back, so the collider has to return
    // when closing begins, not when it ends.
    Step(3);
    EXPECT_FALSE(plate->GetComponent<ObjectSwitchPress>()->on());
    EXPECT_FALSE(door->isOpen());
    EXPECT_TRUE(door->m_collider->enabled());
}

TEST_F(LevelObjectsTest, ADoorSwitchedTwiceInOneFrameEndsClosedAndSolid) {
    ObjectDoor* door = Place("object-door", {5, 0})->GetComponent<ObjectDoor>();
    door->m_key = "gate";
    Step(2);
    // No Step separates the two triggers, so the closing request arrives before the opening has
    // had a frame to move. The last one must win.
    GameController::DoTrigger("gate", true, {});
    GameController::DoTrigger("gate", false, {});
    // Long enough for a leftover opening movement to show itself, by lifting the door, freeing the
    // collider or leaving the move sound running.
    Step(120);
    EXPECT_FALSE(door->isOpen());
    EXPECT_TRUE(door->m_collider->enabled());
    EXPECT_NEAR(door->m_door->transform().localPosition().y, 0, 1e-4f);
    EXPECT_FALSE(door->hasMoveSound());
}

TEST_F(LevelObjectsTest, AKeyWithoutAPickupEffectIsHeldAtOnce) {
    GameObject* key = Place("object-door-key", {0, 0.5f});
    STObjectKey* k = key->GetComponent<STObjectKey>();
    k->m_key = "red";
    Destroy(k->m_effect.Get());
    // The reference is cleared by hand as well, so the key sees no effect from its first step on,
    // whenever the destruction takes place.
    k->m_effect = nullptr;
    Step(2);
    Body("Player", {0, 1});
    Step(20);
    EXPECT_TRUE(k->pickedUp());
    EXPECT_TRUE(MainModel::gameInfo->HasKey("red"));
}

TEST_F(LevelObjectsTest, TouchingACheckpointSavesTheRevivalPointAboveIt) {
    GameObject* cp = Place("object-checkpoint", {3, 0});
    Step(3);
    int checked = 0;
    auto sub = GameController::checkedPointEvent.Add([&] { ++checked; });
    Body("Player", {3, 1});
    Step(20);
    ASSERT_TRUE(MainModel::gameInfo->savePoint.has_value());
    // The saved point is one unit above the checkpoint's own position of (3, 0).
    EXPECT_NEAR(MainModel::gameInfo->savePoint->x, 3, 1e-4f);
    EXPECT_NEAR(MainModel::gameInfo->savePoint->y, 1, 1e-4f);
    EXPECT_EQ(checked, 1) << "saved once however long the hero stays";
    EXPECT_TRUE(cp->GetComponent<ObjectSavePoint>()->active());
}

TEST_F(LevelObjectsTest, ACoinTouchedByTwoOfTheHerosCollidersInOneStepPaysOneUnit) {
    Place("object-coin", {0, 0.5f});
    Step(2);
    GameController::ReadyPlay();
    GameObject* hero = Body("Player", {0, 0.5f});
    // A child with its own "Player" tag and collider overlaps the coin together with the hero's
    // body. Both contacts can arrive in one step, before the coin is gone, and a coin that paid
    // for each contact would give 2.
    GameObject* second = CreateObject("second", hero);
    second->SetTag("Player");
    second->AddComponent<BoxCollider2D>()->SetSize({0.6f, 0.6f});
    Step(10);
    EXPECT_EQ(MainModel::gameInfo->levelCoin, 1);
}

TEST_F(LevelObjectsTest, BurstCoinsPayAtLeastOneUnitAtEveryCoinLevel) {
    struct Case {
        int valueCoins, extraCoin, units;
    };
    // The rows fit a whole-number division by 3 + extraCoin with a minimum of one: 100 / 3 gives
    // 33 and 100 / 6 gives 16, while 5 / 6 and 0 / 3 give 0 and are raised to 1.
    const Case cases[] = {{5, 0, 1}, {5, 3, 1}, {100, 0, 33}, {100, 3, 16}, {0, 0, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.valueCoins) + " at level " + std::to_string(c.extraCoin));
        // UnitsPerCoin needs only the value and the coin level, so a bare component without an
        // object or scene is enough.
        STObjectCoinPhysics burst;
        burst.m_valueCoins = c.valueCoins;
        MainModel::extraCoin = c.extraCoin;
        EXPECT_EQ(burst.UnitsPerCoin(), c.units);
    }
    // The coin level is static and outlives the test, so it is put back for the tests that follow.
    MainModel::extraCoin = 0;
}

TEST_F(LevelObjectsTest, AChestPaysItsValueOnceInBatchesThatSumToIt) {
    struct Case {
        int coins, mult;
        std::vector<int> batches;
    };
    // The second number is how many equal batches are made, and a remainder follows as one more:
    // 101 / 3 gives three of 33 and a last one of 2. An amount as small as 10 in 6 is paid in one
    // piece, and an empty chest makes no batch.
    const Case cases[] = {{100, 3, {33, 33, 33, 1}},
                          {100, 4, {25, 25, 25, 25}},
                          {101, 3, {33, 33, 33, 2}},
                          {10, 6, {10}},
                          {0, 3, {}}};
    for (const Case& c : cases)
        EXPECT_EQ(ObjectChest::Batches(c.coins, c.mult), c.batches);

    ObjectChest* chest = Place("object-chest", {0, 0})->GetComponent<ObjectChest>();
    chest->coins = 100;
    Step(2);
    // The chest removes itself during the run, so its existence is asked through a handle; the
    // plain pointer must not be used after that.
    Ref<GameObject> chestObj = &chest->gameObject();
    auto hit = std::make_shared<DamageDealerInfo>();
    SendMessage(chest->gameObject(), "OnHit", std::any(hit));
    // The second hit lands before any frame has passed, while the chest still exists. Paying on
    // each hit would give 200 coins.
    SendMessage(chest->gameObject(), "OnHit", std::any(hit));
    for (int i = 0; i < 120; ++i)
        Step(1, 1.f / 60);
    EXPECT_EQ(MainModel::gameInfo->levelCoin, 100) << "the batches show the coins, they do not pay again";
    EXPECT_FALSE(chestObj) << "the chest goes after its last batch";
}

TEST_F(LevelObjectsTest, ACrateRowOfZeroPercentNeverDropsAndACrateWithoutADeadAnimationGoes) {
    // Rolls run from 0 to 99, so the two ends matter: a rate of 0 must refuse even roll 0, and a
    // rate of 100 must accept roll 99.
    CrackingChestReward row{CrackingChestRewardType::Coin, 3, 0};
    for (int roll = 0; roll < 100; ++roll)
        EXPECT_FALSE(row.Drops(roll));
    row.spawnRate = 100;
    for (int roll = 0; roll < 100; ++roll)
        EXPECT_TRUE(row.Drops(roll));

    STCrackingBox* crate = Place("object-crate", {0, 0})->GetComponent<STCrackingBox>();
    crate->deadAnimation = "";
    // A single row at 100 percent takes chance out of the result: the break must throw exactly two
    // coins.
    crate->m_rewards = {{CrackingChestRewardType::Coin, 2, 100}};
    Step(2);
    Ref<GameObject> crateObj = &crate->gameObject();
    auto hit = std::make_shared<DamageDealerInfo>();
    hit->damage = 1000;
    SendMessage(crate->gameObject(), "OnHit", std::any(hit));
    for (int i = 0; i < 30; ++i)
        Step(1, 1.f / 60);
    EXPECT_FALSE(crateObj) << "broken and gone";
    EXPECT_EQ(Scene::Get().FindObjectsOfType<ObjectSingleCoinPhysics>().size(), 2u)
        << "its coins were thrown first";
}

TEST_F(LevelObjectsTest, ASpawnerAndAWaveCountCopiesDestroyedWithoutDyingAsGone) {
    ObjectSpawner* spawner = Place("object-spawner", {0, 0})->GetComponent<ObjectSpawner>();
    spawner->m_key = "spawn";
    // With room for one copy, the second trigger finds the spawner full and must add nothing.
    spawner->m_maxAmount = 1;
    spawner->m_objectToSpawn.address = "object-push-crate";
    Step(2);
    GameController::DoTrigger("spawn", true, {});
    ASSERT_EQ(spawner->SpawnedObjectList().size(), 1u);
    GameController::DoTrigger("spawn", true, {});
    EXPECT_EQ(spawner->SpawnedObjectList().size(), 1u) << "full";
    Destroy(spawner->SpawnedObjectList().front().Get());
    // Lets the destruction take effect, so the spawner's handle to the copy is empty when the next
    // trigger checks the limit.
    Step(1);
    GameController::DoTrigger("spawn", true, {});
    EXPECT_EQ(spawner->SpawnedObjectList().size(), 1u) << "the destroyed copy made room";

    const GameObject* monsterSource = Templates::Get("skeleton");
    ASSERT_NE(monsterSource, nullptr);
    GameObject* monster = Instantiate(*monsterSource);
    STObjectTriggerMonster* wave = Place("object-wave", {0, 0})->GetComponent<STObjectTriggerMonster>();
    wave->m_key = "wave";
    wave->m_nextWaveKey = "next";
    wave->m_monsters = {monster};
    std::vector<std::string> keys;
    // Records every key sent, including the "wave" trigger raised below, which is why the end of
    // the test counts "next" instead of comparing the whole list.
    auto sub = GameController::triggerEvent.Add(
        [&](const std::string& k, bool, const Ref<GameObject>&) { keys.push_back(k); });
    Step(2);
    GameController::DoTrigger("wave", true, {});
    // The wave runs for some frames with its monster alive, so the later removal happens in the
    // middle of a started wave.
    for (int i = 0; i < 10; ++i)
        Step(1, 1.f / 60);
    Destroy(monster); // fell out of the level: no death is announced
    // With no death to hear of, the wave has to notice the empty handle by itself within these
    // frames. The count of exactly one also shows that it does not send the next key again on each
    // of them.
    for (int i = 0; i < 3; ++i)
        Step(1, 1.f / 60);
    EXPECT_EQ(std::count(keys.begin(), keys.end(), "next"), 1);
}

TEST_F(LevelObjectsTest, AHealOrbWaitsForItsHealToBeAcceptedAndTheQuestEggIsTheHerosOnly) {
    MainModel::gameInfo->health = 2;
    ObjectHeal* orb = Place("object-heal-orb", {0, 0.5f})->GetComponent<ObjectHeal>();
    orb->m_healValue = 1;
    Step(2);
    Ref<GameObject> orbObj = &orb->gameObject();
    MainModel::gameInfo->startImmortalTime = Time::time(); // hearts just changed: heals are refused a moment
    Body("Player", {0, 0.5f});
    Step(3);
    EXPECT_TRUE(orbObj) << "kept while its heal would be lost";
    EXPECT_EQ(MainModel::gameInfo->health, 2);
    // One second outlasts the refusal. The hero is not brought in again, so the orb has to offer
    // its heal anew during the same contact instead of only at the first touch.
    for (int i = 0; i < 60; ++i)
        Step(1, 1.f / 60);
    EXPECT_FALSE(orbObj);
    EXPECT_EQ(MainModel::gameInfo->health, 3);

    // Stands 6 units from the hero left over from the orb's part, so he cannot claim it before the
    // crate has been tried.
    GameObject* egg = Place("object-quest-egg", {6, 0.5f});
    Step(2);
    Ref<GameObject> eggObj = egg;
    Body("object-box", {6, 1});
    Step(10);
    EXPECT_TRUE(eggObj) << "a crate does not claim it";
    Body("Player", {6, 1});
    Step(10);
    EXPECT_FALSE(eggObj);
}

TEST_F(LevelObjectsTest, TheHeroPushingAHingeLeverOverSendsItsKeysWithTheNewState) {
    GameObject* lever = Place("object-hinge-lever", {0, 0});
    lever->GetComponent<ObjectSwitch>()->m_keys = {"a", "b"};
    Step(2);
    std::vector<std::pair<std::string, bool>> sent;
    auto sub = GameController::triggerEvent.Add(
        [&](const std::string& k, bool on, const Ref<GameObject>&) { sent.emplace_back(k, on); });
    GameObject* hero = Body("Player", {-2, 0.8f});
    auto* body = hero->GetComponent<Rigidbody2D>();
    // Pushes for at most 120 frames, 2 s, and stops as soon as a key is sent, so the hero does not
    // go on to move the lever again.
    for (int i = 0; i < 120 && sent.empty(); ++i) {
        // Only the sideways speed is renewed each frame; the vertical one is kept so that gravity
        // and the floor still act on the hero.
        body->SetVelocity({4, body->velocity().y});
        Step(1, 1.f / 60);
    }
    // This has to be an ASSERT: the lines below index the list, which is empty if the lever was
    // not pushed over.
    ASSERT_EQ(sent.size(), 2u) << "pushed over, the lever turns on";
    EXPECT_EQ(sent[0], std::make_pair(std::string("a"), true));
    EXPECT_EQ(sent[1], std::make_pair(std::string("b"), true));
    EXPECT_TRUE(lever->GetComponent<ObjectSwitch>()->on());
}

TEST_F(LevelObjectsTest, HitLeversToggleSendTheirKeysAndLeversOfOneSyncKeyMirrorTheOneHit) {
    STObjectSwitch* a = Place("object-lever", {0, 0})->GetComponent<STObjectSwitch>();
    STObjectSwitch* b = Place("object-lever", {4, 0})->GetComponent<STObjectSwitch>();
    STObjectSwitch* other = Place("object-lever", {8, 0})->GetComponent<STObjectSwitch>();
    // The first two levers keep the sync key of their template and so share it; only the third
    // gets another. Their trigger keys differ, so a mirrored lever that also sent would show up as
    // "b-key".
    a->m_keys = {"gate"};
    b->m_keys = {"b-key"};
    other->m_syncKey = "SYNC-KEY-2";
    Step(2);
    std::vector<std::pair<std::string, bool>> sent;
    auto sub = GameController::triggerEvent.Add(
        [&](const std::string& k, bool on, const Ref<GameObject>&) { sent.emplace_back(k, on); });
    auto hit = std::make_shared<DamageDealerInfo>();
    SendMessage(a->gameObject(), "OnHit", std::any(hit));
    // Half a second lets both levers finish turning before their angles are compared.
    for (int i = 0; i < 30; ++i)
        Step(1, 1.f / 60);
    EXPECT_TRUE(a->on());
    EXPECT_TRUE(b->on()) << "mirrored";
    EXPECT_NEAR(b->m_switch->transform().localEulerAngles().z, a->m_switch->transform().localEulerAngles().z,
                0.01f);
    EXPECT_FALSE(other->on()) << "another sync key";
    SendMessage(a->gameObject(), "OnHit", std::any(hit));
    for (int i = 0; i < 30; ++i)
        Step(1, 1.f / 60);
    EXPECT_FALSE(b->on());
    const std::vector<std::pair<std::string, bool>> expected = {{"gate", true}, {"gate", false}};
    EXPECT_EQ(sent, expected) << "only the lever hit sends";

    a->m_alwaysTrue = true;
    // Two hits would normally send one true and one false. With m_alwaysTrue set both must send
    // true, and the list is read without a Step because the keys go out during the hit itself.
    sent.clear();
    SendMessage(a->gameObject(), "OnHit", std::any(hit));
    SendMessage(a->gameObject(), "OnHit", std::any(hit));
    const std::vector<std::pair<std::string, bool>> always = {{"gate", true}, {"gate", true}};
    EXPECT_EQ(sent, always);
}

TEST_F(LevelObjectsTest, ARevivalPutsBackOnlyTheLastCheckpointsObjectsAtRest) {
    GameObject* first = Place("object-crate", {-8, 0});
    GameObject* second = Place("object-push-crate", {8, 0});
    ObjectSavePoint* a = Place("object-checkpoint", {-4, 0})->GetComponent<ObjectSavePoint>();
    ObjectSavePoint* b = Place("object-checkpoint", {4, 0})->GetComponent<ObjectSavePoint>();
    // Each checkpoint gets an object of its own, so the one that is put back shows which
    // checkpoint answered the revival.
    a->m_resetObjects = {first};
    b->m_resetObjects = {second};
    Step(3);
    GameObject* hero = Body("Player", {-4, 1});
    Step(10);
    // Moves the hero straight from the first checkpoint to the second, which must take over as the
    // active one and switch the first off.
    hero->GetComponent<Rigidbody2D>()->SetPosition({4, 1});
    Step(10);
    ASSERT_FALSE(a->active());
    ASSERT_TRUE(b->active());

    // Moved far from its start at -8, so a reset by the first checkpoint would be seen at once.
    first->transform().SetPosition({-20, 0, 0});
    auto* body = second->GetComponent<Rigidbody2D>();
    body->SetPosition({12, 3});
    // The speed shows whether the revival also stops the body; putting back the position alone
    // would let the crate fly off again.
    body->SetVelocity({5, -9});
    // The checks follow without a Step, so position and speed must be restored within this call,
    // before physics can change them.
    GameController::DoRevival();
    EXPECT_NEAR(second->transform().position().x, 8, 1e-3f);
    EXPECT_NEAR(body->velocity().x, 0, 1e-4f) << "put back at rest";
    EXPECT_NEAR(body->velocity().y, 0, 1e-4f);
    EXPECT_NEAR(first->transform().position().x, -20, 1e-3f)
        << "the first checkpoint is no longer the active one";
}

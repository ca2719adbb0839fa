// Level objects from their shipped templates on the fixed clock: the wiring between a plate and a door,
// a plate that lets go of a crate destroyed on it, a door switched twice in one frame, a key without a
// pickup effect, and a checkpoint saving the revival point.
#include <gtest/gtest.h>

#include "GameRegistration.h"
#include "core/MainModel.h"
#include "level/GameController.h"
#include "level_objects/ObjectDoor.h"
#include "level_objects/ObjectSavePoint.h"
#include "level_objects/ObjectSwitchPress.h"
#include "level_objects/STObjectKey.h"
#include "platform/app/EngineRegistration.h"
#include "platform/asset/Assets.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/scene/Scene.h"
#include "platform/storage/SqliteKvStore.h"
#include "platform/storage/Storage.h"
#include "platform/template/Templates.h"
#include "platform/util/ContentPaths.h"
#include "support/EngineFixture.h"

using namespace platform;

class LevelObjectsTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Storage::SetCurrent(SqliteKvStore::OpenInMemory());
        RegisterEngineComponents();
        RegisterGameComponents();
        auto init = Assets::InitializeAsync(BuildContentDir());
        Step();
        ASSERT_TRUE(init->Succeeded());
        MainModel::InitGameInfo(0, 0, PlayMode::Normal);
        CreateObject("floor")->AddComponent<BoxCollider2D>()->SetSize({40, 1});
        Scene::Get().Find("floor")->transform().SetPosition({0, -0.5f, 0});
    }
    void TearDown() override {
        EngineFixture::TearDown();
        Storage::SetCurrent(nullptr);
    }
    GameObject* Place(const char* address, Vec2 at) {
        const GameObject* source = Templates::Get(address);
        EXPECT_NE(source, nullptr) << address;
        GameObject* g = source ? Instantiate(*source) : nullptr;
        if (g)
            g->transform().SetPosition({at.x, at.y, 0});
        return g;
    }
    // A body of the given tag dropped at `at`.
    GameObject* Body(const char* tag, Vec2 at) {
        GameObject* g = CreateObject(tag);
        g->SetTag(tag);
        g->transform().SetPosition({at.x, at.y, 0});
        g->AddComponent<Rigidbody2D>();
        g->AddComponent<BoxCollider2D>()->SetSize({0.8f, 0.8f});
        return g;
    }
};

TEST_F(LevelObjectsTest, APlatePressedByACrateOpensTheDoorAndLetsItCloseWhenTheCrateIsDestroyedOnIt) {
    GameObject* plate = Place("object-plate", {0, 0});
    plate->GetComponent<ObjectSwitchPress>()->m_key = "gate";
    ObjectDoor* door = Place("object-door", {5, 0})->GetComponent<ObjectDoor>();
    door->m_key = "gate";
    Step(2);
    GameObject* crate = Body("object-box", {0, 1.5f});
    Step(60);
    ASSERT_TRUE(plate->GetComponent<ObjectSwitchPress>()->on());
    EXPECT_TRUE(door->isOpen());
    Step(90);
    EXPECT_FALSE(door->m_collider->enabled()) << "fully open, the way is free";

    // Destroyed on the plate, the crate never leaves it: the plate still comes up and the door closes.
    Destroy(crate);
    Step(3);
    EXPECT_FALSE(plate->GetComponent<ObjectSwitchPress>()->on());
    EXPECT_FALSE(door->isOpen());
    EXPECT_TRUE(door->m_collider->enabled());
}

TEST_F(LevelObjectsTest, ADoorSwitchedTwiceInOneFrameEndsClosedAndSolid) {
    ObjectDoor* door = Place("object-door", {5, 0})->GetComponent<ObjectDoor>();
    door->m_key = "gate";
    Step(2);
    GameController::DoTrigger("gate", true, {});
    GameController::DoTrigger("gate", false, {});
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
    EXPECT_NEAR(MainModel::gameInfo->savePoint->x, 3, 1e-4f);
    EXPECT_NEAR(MainModel::gameInfo->savePoint->y, 1, 1e-4f);
    EXPECT_EQ(checked, 1) << "saved once however long the hero stays";
    EXPECT_TRUE(cp->GetComponent<ObjectSavePoint>()->active());
}

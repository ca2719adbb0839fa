// Platforms on the fixed clock: path movers stop exactly on their nodes in the order their type gives,
// keyed movers run to the node of their key, and catchers hand their riders back where they belong.
#include <gtest/gtest.h>

#include <vector>

#include "GameRegistration.h"
#include "core/MainModel.h"
#include "level/GameController.h"
#include "level_objects/MovingPlatform.h"
#include "level_objects/ObjectPlatformCollapsible.h"
#include "level_objects/STPlatformCatcher.h"
#include "platform/app/EngineRegistration.h"
#include "platform/asset/Assets.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/scene/Scene.h"
#include "platform/storage/SqliteKvStore.h"
#include "platform/storage/Storage.h"
#include "platform/template/Templates.h"
#include "platform/util/ContentPaths.h"
#include "support/GameSceneFixture.h"

using namespace platform;

class PlatformsTest : public GameSceneFixture {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(StartEngine());
        MainModel::InitGameInfo(0, 0, PlayMode::Normal);
    }
    // A bare mover (no body: it moves its transform) whose fields are set before it wakes.
    template <class T> T* Mover(MovingPlatformType type, std::vector<Vec3> nodes, std::vector<float> waits) {
        GameObject* g = CreateObject("mover");
        g->SetActive(false);
        T* m = g->AddComponent<T>();
        m->speed = 10; // one world unit per second
        m->platformType = type;
        m->localNodes = std::move(nodes);
        m->waitTimes = std::move(waits);
        g->SetActive(true);
        Step();
        return m;
    }
};

// Each arrival is recorded with where the mover stood in that step: it must stand exactly on the node.
TEST_F(PlatformsTest, MoversVisitTheirNodesInTheOrderOfTheirTypeAndStopExactlyOnEach) {
    struct Case {
        const char* name;
        MovingPlatformType type;
        std::vector<int> visits;
    };
    const std::vector<Case> cases = {
        {"ping-pong turns back at each end", MovingPlatformType::PingPong, {1, 2, 1, 0, 1}},
        {"loop runs straight from the last node to the first", MovingPlatformType::Loop, {1, 2, 0, 1}},
        {"elevator stops at the last node", MovingPlatformType::Elevator, {1, 2}},
    };
    const std::vector<Vec3> nodes = {{0, 0, 0}, {1.05f, 0, 0}, {1.05f, 1.3f, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* m = Mover<MovingPlatform>(c.type, nodes, {0.2f, 0.1f, 0.3f});
        if (c.type != MovingPlatformType::PingPong)
            m->StartMoving();
        std::vector<int> seen;
        int last = m->current();
        for (int i = 0; i < 60 * 12 && seen.size() < c.visits.size(); ++i) {
            Step(1, 1.f / 60);
            if (m->current() == last)
                continue;
            last = m->current();
            seen.push_back(last);
            const Vec3 at = m->transform().position();
            EXPECT_FLOAT_EQ(at.x, nodes[size_t(last)].x) << "at node " << last;
            EXPECT_FLOAT_EQ(at.y, nodes[size_t(last)].y) << "at node " << last;
        }
        EXPECT_EQ(seen, c.visits);
        if (c.type == MovingPlatformType::Elevator) {
            Step(120);
            EXPECT_FALSE(m->Started()) << "the elevator waits at its end";
        }
        Destroy(&m->gameObject());
        Step();
    }
}

// Paths that give a mover nothing to do: one node, nodes on one point, lists shorter than the path.
TEST_F(PlatformsTest, DegeneratePathsNeitherHangNorMoveAnywhereUnexpected) {
    auto* single = Mover<MovingPlatform>(MovingPlatformType::PingPong, {{0, 0, 0}}, {0});
    auto* same =
        Mover<MovingPlatform>(MovingPlatformType::Loop, {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}}, {0, 0, 0});
    same->StartMoving();
    auto* shortLists =
        Mover<MovingPlatformByKey>(MovingPlatformType::PingPong, {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, {});
    shortLists->keys.clear();
    Step(60 * 3, 1.f / 60);
    EXPECT_EQ(single->transform().position().x, 0) << "a one-node mover stays put";
    EXPECT_EQ(same->transform().position().x, 0) << "coinciding nodes are passed without turning for ever";
    EXPECT_FLOAT_EQ(shortLists->transform().position().x, 2) << "missing waits and keys read as none";
}

// Keys "", "A", "", "", "B": A sends the mover to node 1 and on through the unkeyed nodes to node 3, B on to
// node 4; a false state or an unknown key does nothing.
TEST_F(PlatformsTest, AKeyedMoverRunsToItsKeysNodeAndOnThroughUnkeyedNodes) {
    auto* m = Mover<MovingPlatformByKey>(MovingPlatformType::Elevator,
                                         {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}},
                                         {0, 0.5f, 0, 0, 0});
    m->keys = {"", "A", "", "", "B"};
    GameController::DoTrigger("B", false, {});
    GameController::DoTrigger("C", true, {});
    Step(60);
    EXPECT_EQ(m->transform().position().x, 0);

    GameController::DoTrigger("A", true, {});
    Step(60 * 5, 1.f / 60);
    EXPECT_EQ(m->current(), 3) << "it records the node it arrives at";
    EXPECT_FLOAT_EQ(m->transform().position().x, 3);
    EXPECT_FALSE(m->Started());

    GameController::DoTrigger("B", true, {});
    Step(60 * 2, 1.f / 60);
    EXPECT_EQ(m->current(), 4);
    EXPECT_FLOAT_EQ(m->transform().position().x, 4);

    // Back to A's node even from beyond it, then on to node 3 again.
    GameController::DoTrigger("A", true, {});
    Step(60 * 8, 1.f / 60);
    EXPECT_EQ(m->current(), 3);
    EXPECT_FLOAT_EQ(m->transform().position().x, 3);
}

// A crate stands on a carrying platform and travels as its child. Hidden, the platform hands it back first;
// a crate whose old parent was destroyed while it rode goes to the level's root; the hero alone can be let
// go by RemovePlayer.
TEST_F(PlatformsTest, ACatcherHandsItsRidersBackBeforeItIsHiddenAndToTheRootWhenTheirParentIsGone) {
    GameObject* level = CreateObject("level");
    GameObject* platform = Place("object-moving-platform", {0, 0});
    platform->transform().SetParent(&level->transform());
    auto* catcher = platform->GetComponent<STPlatformCatcher>();
    platform->GetComponent<MovingPlatform>()->StopMoving();
    GameObject* holder = CreateObject("holder");
    holder->transform().SetParent(&level->transform());
    GameObject* crate = Body("crate", {-0.8f, 0.8f});
    crate->transform().SetParent(&holder->transform());
    GameObject* hero = Body("Player", {0.8f, 0.8f});
    hero->transform().SetParent(&level->transform());
    Step(60);
    ASSERT_EQ(crate->transform().parent(), &platform->transform());
    ASSERT_EQ(hero->transform().parent(), &platform->transform());

    catcher->RemovePlayer();
    EXPECT_EQ(hero->transform().parent(), &level->transform()) << "the hero goes";
    EXPECT_EQ(crate->transform().parent(), &platform->transform()) << "the crate stays";
    Step(2);

    Destroy(holder);
    Step();
    const Vec3 before = crate->transform().position();
    platform->SetActive(false);
    EXPECT_EQ(crate->transform().parent(), &level->transform()) << "its old parent is gone: to the level";
    EXPECT_TRUE(crate->activeInHierarchy()) << "not hidden with the platform";
    const Vec3 after = crate->transform().position();
    EXPECT_FLOAT_EQ(after.x, before.x);
    EXPECT_FLOAT_EQ(after.y, before.y);
}

// A cloud counts who stands on it but re-parents nobody; a rider destroyed on it leaves its table.
TEST_F(PlatformsTest, ACloudWatchesItsRidersWithoutTakingThem) {
    GameObject* cloud = Place("object-collapsing-platform", {0, 0});
    auto* c = cloud->GetComponent<ObjectPlatformCollapsible>();
    GameObject* crate = Body("crate", {0, 0.7f});
    Step(20);
    ASSERT_EQ(c->riders().size(), 1u);
    EXPECT_EQ(crate->transform().parent(), nullptr);
    EXPECT_EQ(c->state(), ObjectPlatformCollapsible::State::Awake);
    Destroy(crate);
    Step(2);
    EXPECT_TRUE(c->riders().empty());
}

// A glass slab with two riders breaks only when the second leaves (a rider destroyed on it counts as
// leaving), stays broken for its time and comes back solid.
TEST_F(PlatformsTest, AGlassSlabBreaksWhenItsLastRiderLeavesAndComesBack) {
    GameObject* slab = Place("object-crumbling-platform", {0, 0});
    auto* glass = slab->GetComponent<ObjectPlatformJumpDeactive>();
    GameObject* left = Body("crate", {-0.5f, 0.7f});
    GameObject* right = Body("crate", {0.5f, 0.7f});
    Step(20);
    ASSERT_EQ(glass->riders().size(), 2u);
    Destroy(left);
    Step(5);
    EXPECT_TRUE(glass->solid()) << "one rider is still on it";
    right->GetComponent<Rigidbody2D>()->SetPosition({5, 3});
    Step(2);
    EXPECT_FALSE(glass->solid()) << "broken as the last rider leaves";
    Step(int(60 * (glass->m_duration + 0.4f)), 1.f / 60);
    EXPECT_FALSE(glass->solid()) << "still away while it comes back";
    Step(30, 1.f / 60);
    EXPECT_TRUE(glass->solid());
}

// Tweened path movers and what steers them, on the fixed clock: legs take their length over the speed and
// end exactly on their nodes, the types loop as they should, keys and revivals steer the elevator path, the
// arrow elevator shows where it goes, and a catcher about to be destroyed hands its riders out first.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/MainModel.h"
#include "level/GameController.h"
#include "level_objects/PlatformCatcher.h"
#include "level_objects/STMovingPlatform.h"
#include "level_objects/STPlatformCatcher.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Scene.h"
#include "support/GameSceneFixture.h"

using namespace platform;

class TweenedPlatformsTest : public GameSceneFixture {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(StartEngine());
        MainModel::InitGameInfo(0, 0, PlayMode::Normal);
    }
    // A bare tweened mover (no body: it moves its transform) at `at`, set up before it wakes.
    STMovingPlatform* Mover(MovingPlatformType type, std::vector<Vec2> nodes, std::vector<float> waits,
                            bool autoPlay = false, Vec2 at = {}) {
        GameObject* g = CreateObject("mover");
        g->SetActive(false);
        g->transform().SetPosition({at.x, at.y, 0});
        auto* m = g->AddComponent<STMovingPlatform>();
        m->speed = 10; // one world unit per second
        m->platformType = type;
        m->autoPlay = autoPlay;
        m->localNodes = std::move(nodes);
        m->waitTimes = std::move(waits);
        g->SetActive(true);
        Step();
        return m;
    }
    static Vec2 At(const Component* c) {
        const Vec3 p = c->transform().position();
        return {p.x, p.y};
    }
    // Steps at 60 Hz until the mover stands on `node` (within a micrometre); the seconds it took, or -1.
    float SecondsUntilAt(STMovingPlatform* m, Vec2 node, float limit) {
        for (int i = 0; i <= int(limit * 60); ++i) {
            const Vec2 p = At(m);
            if (std::abs(p.x - node.x) < 1e-4f && std::abs(p.y - node.y) < 1e-4f)
                return float(i) / 60;
            Step(1, 1.f / 60);
        }
        return -1;
    }
};

// Where each type stands once built, and the node order it then runs through; every arrival is exact.
TEST_F(TweenedPlatformsTest, EachTypeStartsWhereItsSequenceLeavesItAndVisitsItsNodesInOrder) {
    struct Case {
        const char* name;
        MovingPlatformType type;
        bool autoPlay;
        int startsAt;
        std::vector<int> visits;
    };
    const std::vector<Case> cases = {
        {"ping-pong stands at its last node and runs back first",
         MovingPlatformType::PingPong,
         true,
         2,
         {1, 0, 1, 2, 1}},
        {"loop stands at its first node and runs straight round",
         MovingPlatformType::Loop,
         true,
         0,
         {1, 2, 0, 1}},
        {"an auto-played elevator runs forward once", MovingPlatformType::Elevator, true, 0, {1, 2}},
    };
    const std::vector<Vec2> nodes = {{0, 0}, {2, 0}, {2, 1.5f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        STMovingPlatform* m = Mover(c.type, nodes, {0.2f, 0.1f, 0.2f}, c.autoPlay, {5, 1});
        const auto& world = m->worldNodes();
        ASSERT_GE(world.size(), 3u);
        EXPECT_FLOAT_EQ(world[1].x, 7) << "nodes are placed from where the platform stands";
        EXPECT_FLOAT_EQ(At(m).x, world[size_t(c.startsAt)].x);
        EXPECT_FLOAT_EQ(At(m).y, world[size_t(c.startsAt)].y);
        for (int node : c.visits)
            EXPECT_GE(SecondsUntilAt(m, world[size_t(node)], 5), 0) << "reaches node " << node;
        if (c.type == MovingPlatformType::Elevator) {
            Step(180);
            EXPECT_FALSE(m->Started()) << "it stays at its end";
            EXPECT_FLOAT_EQ(At(m).y, world[2].y);
        }
        Destroy(&m->gameObject());
        Step();
    }
}

// A leg takes its length over the speed; a speed ratio of a fifth makes it five times longer; a mover of one
// node builds nothing and ignores every call.
TEST_F(TweenedPlatformsTest, LegsTakeTheirLengthOverTheSpeedAndOneNodeMovesNowhere) {
    STMovingPlatform* m = Mover(MovingPlatformType::Elevator, {{0, 0}, {3, 0}}, {0, 0});
    m->MoveForward();
    EXPECT_NEAR(SecondsUntilAt(m, m->worldNodes()[1], 5), 3, 0.05f);
    m->UpdateVelocity(0.2f);
    m->MoveBackward();
    EXPECT_NEAR(SecondsUntilAt(m, m->worldNodes()[0], 20), 15, 0.1f);

    STMovingPlatform* lone = Mover(MovingPlatformType::PingPong, {{0, 0}}, {0}, true, {2, 2});
    EXPECT_FALSE(lone->HasSequence());
    lone->MoveForward();
    lone->RestartMove();
    lone->UpdateVelocity(3);
    Step(60);
    EXPECT_FALSE(lone->Started());
    EXPECT_FLOAT_EQ(At(lone).x, 2);
    EXPECT_FLOAT_EQ(At(lone).y, 2);
}

// The key rule of the elevator path, and its part of a revival when it may take part: its state is
// forgotten, the backup zone is armed again and the path is built again from where the platform stands.
TEST_F(TweenedPlatformsTest, TheElevatorPathAnswersItsKeyOnceAndResetsOnRevivalOnlyWhenAllowed) {
    for (bool canReset : {true, false}) {
        SCOPED_TRACE(canReset ? "may reset" : "may not reset");
        GameObject* backup = CreateObject("backup");
        backup->SetActive(false);
        GameObject* g = CreateObject("lift");
        g->SetActive(false);
        auto* m = g->AddComponent<STMovingPlatform>();
        m->speed = 10;
        m->platformType = MovingPlatformType::Elevator;
        m->localNodes = {{0, 0}, {0, 2}};
        m->waitTimes = {0, 0};
        auto* path = g->AddComponent<STObjectElevatorPath>();
        path->m_key = "up";
        path->m_backupTrigger = backup;
        path->canReset = canReset;
        g->SetActive(true);
        Step();

        GameController::triggerEvent.Raise("up", false, Ref<GameObject>());
        Step(30);
        EXPECT_FALSE(path->state()) << "a false state first does nothing";
        EXPECT_FLOAT_EQ(At(m).y, 0);
        GameController::triggerEvent.Raise("up", true, Ref<GameObject>());
        Step(60);
        GameController::triggerEvent.Raise("up", true, Ref<GameObject>()); // a second lever: ignored
        EXPECT_GE(SecondsUntilAt(m, {0, 2}, 3), 0) << "up once, to its last node";
        EXPECT_TRUE(path->state());

        GameController::buffHeartEvent.Raise(Vec2{});
        EXPECT_EQ(path->state(), !canReset);
        EXPECT_EQ(backup->activeSelf(), canReset);
        Step(30);
        EXPECT_FLOAT_EQ(At(m).y, 2) << "the platform is not moved back by the path itself";
        GameController::triggerEvent.Raise("up", false, Ref<GameObject>());
        Step(60);
        if (canReset)
            EXPECT_FLOAT_EQ(At(m).y, 2) << "reset: a false is a repeat now";
        else
            EXPECT_GE(SecondsUntilAt(m, {0, 0}, 3), 0) << "not reset: the false sends it back";
        Destroy(g);
        Destroy(backup);
        Step();
    }
}

// The arrow elevator runs forward at full speed while its key is on, back at a fifth of it once off, shows
// its on sprites only going forward, and its arrow points the way it goes (forward again once back).
TEST_F(TweenedPlatformsTest, TheArrowElevatorShowsItsWayAndComesBackSlowly) {
    GameObject* g = Place("object-arrow-elevator", {0, 0});
    ASSERT_NE(g, nullptr);
    auto* arrow = g->GetComponent<ObjectElevatorArrow>();
    auto* m = g->GetComponent<STMovingPlatform>();
    auto* look = g->Find("look")->GetComponent<SpriteRenderer>();
    ASSERT_TRUE(arrow && m && look);
    arrow->m_key = "lift";
    Step();
    EXPECT_NEAR(arrow->arrowAngle(), 90, 0.01f) << "points forward (up) at rest";
    EXPECT_EQ(look->sprite, arrow->m_platformSprites[0]);

    const Vec2 top = m->worldNodes()[1];
    GameController::triggerEvent.Raise("lift", true, Ref<GameObject>());
    Step();
    EXPECT_EQ(look->sprite, arrow->m_platformSprites[1]);
    const float up = SecondsUntilAt(m, top, 10);
    ASSERT_GT(up, 0);
    Step(10);
    GameController::triggerEvent.Raise("lift", false, Ref<GameObject>());
    Step();
    EXPECT_EQ(look->sprite, arrow->m_platformSprites[0]);
    EXPECT_NEAR(std::fmod(arrow->arrowAngle() + 360, 360), 270, 0.01f) << "points back (down)";
    const float down = SecondsUntilAt(m, m->worldNodes()[0], 60);
    EXPECT_NEAR(down, up * 5, 0.2f) << "a fifth of the speed on the way back";
    Step(2);
    EXPECT_NEAR(arrow->arrowAngle(), 90, 0.01f) << "forward again once back";
}

// A crate rides a carrying platform as its child. When the platform (or the group holding it) is destroyed,
// the crate is handed out first and stays in the level where it stood.
TEST_F(TweenedPlatformsTest, ADestroyedCatcherLeavesItsRidersInTheLevelWhereTheyStood) {
    struct Case {
        const char* name;
        bool lineCast;
        bool destroyGroup;
    };
    const std::vector<Case> cases = {
        {"contact catcher destroyed", false, false},
        {"contact catcher's group destroyed", false, true},
        {"line-cast catcher destroyed", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* level = CreateObject("level");
        GameObject* group = CreateObject("group");
        group->transform().SetParent(&level->transform());
        GameObject* platform = CreateObject("platform");
        platform->transform().SetParent(&group->transform());
        platform->AddComponent<Rigidbody2D>()->SetBodyType(BodyType::Kinematic);
        platform->AddComponent<BoxCollider2D>()->SetSize({4, 0.5f});
        if (c.lineCast)
            platform->AddComponent<PlatformCatcher>()->m_rootTransform = &platform->transform();
        else
            platform->AddComponent<STPlatformCatcher>();
        // The line just above the top sees a round bottom from above; a box it would meet side on.
        GameObject* crate = Body("crate", {0.5f, 0.7f});
        if (c.lineCast) {
            crate->GetComponent<BoxCollider2D>()->SetEnabled(false);
            crate->AddComponent<CircleCollider2D>()->SetRadius(0.4f);
        }
        crate->transform().SetParent(&level->transform());
        Step(60);
        ASSERT_EQ(crate->transform().parent(), &platform->transform()) << "the crate rides";
        const Vec3 before = crate->transform().position();

        Destroy(c.destroyGroup ? group : platform);
        Step();
        ASSERT_TRUE(crate->activeInHierarchy()) << "not destroyed with the platform";
        EXPECT_EQ(crate->transform().parent(), &level->transform());
        EXPECT_FLOAT_EQ(crate->transform().position().x, before.x);
        EXPECT_NEAR(crate->transform().position().y, before.y, 0.02f);
        Destroy(level);
        Step();
    }
}

// The path display draws a line through the mover's nodes and a marker on each, beside the platform so that
// they stay put while it travels.
TEST_F(TweenedPlatformsTest, TheIslandDrawsItsPathBesideThePlatform) {
    GameObject* level = CreateObject("level");
    const GameObject* source = Templates::Get("object-sky-ferry");
    ASSERT_NE(source, nullptr);
    InstantiateOptions options;
    options.parent = level;
    options.worldPosition = Vec3{3, 1, 0};
    GameObject* ferry = Scene::Get().Instantiate(*source, options);
    Step();
    GameObject* line = level->Find("path-line");
    ASSERT_NE(line, nullptr) << "the line is moved beside the platform";
    auto* renderer = line->GetComponent<LineRenderer>();
    const auto& nodes = ferry->GetComponent<STMovingPlatform>()->worldNodes();
    ASSERT_EQ(renderer->positionCount(), int(nodes.size()));
    for (size_t i = 0; i < nodes.size(); ++i)
        EXPECT_FLOAT_EQ(renderer->positions[i].x, nodes[i].x);
    int markers = 0;
    for (GameObject* child : level->children())
        if (child->activeSelf() && child->name().starts_with("path-dot"))
            ++markers;
    EXPECT_EQ(markers, int(nodes.size()));
}

// The rider-driven and self-running platforms on the fixed clock: the balance scale tips and drifts back,
// island chains run their path and come back, the spreading block keeps its two rhythms, line-cast catchers
// carry what stands on them, and one-way edges are laid along the tops the player can land on.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/MainModel.h"
#include "level_objects/ObjectIslandScale.h"
#include "level_objects/ObjectPlatformScaleUpDown.h"
#include "level_objects/OneWayColliders.h"
#include "level_objects/PlatformCatcher.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/EdgeCollider2D.h"
#include "platform/physics/PlatformEffector2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/SpriteShape.h"
#include "platform/scene/Scene.h"
#include "support/GameSceneFixture.h"

using namespace platform;

class PlatformsTwoTest : public GameSceneFixture {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(StartEngine());
        MainModel::InitGameInfo(0, 0, PlayMode::Normal);
    }
    // Steps the fixed clock until `seconds` have passed since the object was placed.
    void RunTo(float seconds) {
        while (m_elapsed + 1e-4f < seconds) {
            Step(1, 1.f / 60);
            m_elapsed += 1.f / 60;
        }
    }
    float m_elapsed = 0;
};

TEST_F(PlatformsTwoTest, TheSpreadingBlockFoldsAndShuttlesOnItsTwoRhythms) {
    GameObject* g = Place("object-spreading-block", {0, 0});
    ASSERT_NE(g, nullptr);
    auto* p = g->GetComponent<ObjectPlatformScaleUpDown>();
    auto* box = g->GetComponent<BoxCollider2D>();
    Step();
    m_elapsed = 1.f / 60;
    // The template: three blocks at 0, 1, -1; first change after 1.5 s; 1 s changes and moves; 2.5 s rests.
    struct Probe {
        float at;
        float width; // the collider
        float x;     // the platform
        float outer; // block 1's local x
    };
    const std::vector<Probe> probes = {
        {1.4f, 1, 0, 0},    // folded, waiting
        {2.0f, 2, 3, 0.5f}, // half spread, half way
        {2.6f, 3, 6, 1},    // spread at the far end
        {5.0f, 3, 6, 1},    // resting
        {5.5f, 2, 3, 0.5f}, // folding on the way back
        {6.1f, 1, 0, 0},    // folded at the start
        {9.0f, 2, 3, 0.5f}, // and again
    };
    for (const Probe& probe : probes) {
        RunTo(probe.at);
        SCOPED_TRACE(probe.at);
        EXPECT_NEAR(box->size().x, probe.width, 0.1f);
        EXPECT_NEAR(g->transform().position().x, probe.x, 0.15f);
        EXPECT_NEAR(g->Find("blocks/block-1")->transform().localPosition().x, probe.outer, 0.1f);
        EXPECT_EQ(box->offset(), Vec2(0, 0)) << "an odd row never shifts its collider";
    }
    EXPECT_NEAR(p->moveSpeed(), 6.f, 1e-4f) << "a leg takes the move time whatever its length";
}

TEST_F(PlatformsTwoTest, TheHeavierSideOfTheScaleSinksUntilTheOtherIsUpAndBothDriftBackWhenEven) {
    GameObject* g = Place("object-balance-scale", {0, 0});
    ASSERT_NE(g, nullptr);
    auto* scale = g->GetComponent<ObjectIslandScale>();
    GameObject* left = g->Find("left-floor");
    GameObject* right = g->Find("right-floor");
    Step(2);
    const float leftStart = left->transform().position().y, rightStart = right->transform().position().y;

    GameObject* crate = Body("crate", {-3, leftStart + 0.7f});
    Step(30);
    ASSERT_EQ(scale->weightRate(), 1);
    const float before = left->transform().position().y;
    Step(60);
    EXPECT_NEAR(before - left->transform().position().y, 0.5f, 0.05f) << "half a unit a second";
    Step(60 * 6);
    EXPECT_NEAR(right->transform().localPosition().y, -0.5f, 0.05f)
        << "tipping stops with the right floor up";
    const float lowest = left->transform().position().y;
    Step(30);
    EXPECT_NEAR(left->transform().position().y, lowest, 1e-3f);

    Destroy(crate);
    Step(60);
    EXPECT_EQ(scale->weightRate(), 0);
    const float drift = left->transform().position().y;
    Step(60);
    EXPECT_NEAR(left->transform().position().y - drift, 0.2f, 0.03f) << "the drift back is slower";
    Step(60 * 20);
    EXPECT_NEAR(left->transform().position().y, leftStart, 0.011f);
    EXPECT_NEAR(right->transform().position().y, rightStart, 0.011f);
}

TEST_F(PlatformsTwoTest, IslandsRunTheirChainAndComeBackToTheStartOrLoopStraightOn) {
    for (bool loop : {false, true}) {
        SCOPED_TRACE(loop ? "looping" : "not looping");
        GameObject* g = Place("object-island-chain", {0, 0});
        ASSERT_NE(g, nullptr);
        auto* chain = g->GetComponent<ObjectInfinityIsland>();
        chain->loop = loop;
        Step();
        auto* island = g->Find("islands/island-1")->GetComponent<ObjectIslandInfinityChild>();
        ASSERT_TRUE(island->moving());
        EXPECT_EQ(island->targetIndex(), 2);
        EXPECT_GT(g->Find("ropes")->childCount(), 1u) << "the ropes are laid between the nodes";
        // Node 1 (5, 2) to node 2 (10, 0) at 1.6 units a second: about 3.4 s. It stops on the node (a
        // looping island turns to node 0 there; the other starts its shake of 0.1 at most).
        bool reachedEnd = false;
        for (int i = 0; i < 60 * 5 && !reachedEnd; ++i) {
            Step(1, 1.f / 60);
            reachedEnd = loop ? island->targetIndex() == 0 : !island->moving();
        }
        ASSERT_TRUE(reachedEnd);
        const Vec3 end = island->transform().position();
        EXPECT_NEAR(end.x, 10, loop ? 1e-4f : 0.11f);
        EXPECT_NEAR(end.y, 0, loop ? 1e-4f : 0.11f);
        Step(50, 1.f / 60);
        if (loop) {
            EXPECT_TRUE(island->moving()) << "straight on to node 0";
            EXPECT_EQ(island->targetIndex(), 0);
            EXPECT_LT(island->transform().position().x, 10);
        } else {
            EXPECT_LT(island->transform().position().x, 1) << "back from node 0 after its shake";
            EXPECT_TRUE(island->moving());
            EXPECT_EQ(island->targetIndex(), 1);
        }
        Destroy(g);
        Step();
    }
}

TEST_F(PlatformsTwoTest, ALineCastCatcherCarriesRoundBottomedRidersAndAsksTheHeroToFollow) {
    GameObject* level = CreateObject("level");
    GameObject* platform = CreateObject("platform");
    platform->SetActive(false);
    platform->AddComponent<Rigidbody2D>()->SetBodyType(BodyType::Kinematic);
    platform->AddComponent<BoxCollider2D>()->SetSize({4, 0.5f});
    auto* catcher = platform->AddComponent<PlatformCatcher>();
    catcher->m_rootTransform = &platform->transform();
    platform->SetActive(true);
    auto ball = [&](const char* tag, float x) {
        GameObject* b = CreateObject(tag);
        b->SetTag(tag);
        b->transform().SetParent(&level->transform());
        b->transform().SetPosition({x, 0.8f, 0});
        b->AddComponent<Rigidbody2D>();
        b->AddComponent<CircleCollider2D>()->SetRadius(0.4f);
        return b;
    };
    GameObject* rock = ball("rock", -1);
    GameObject* hero = ball("Player", 1);
    Step(60);
    EXPECT_EQ(rock->transform().parent(), &platform->transform()) << "carried";
    EXPECT_TRUE(catcher->Holds(*rock->GetComponent<Rigidbody2D>()));
    EXPECT_TRUE(catcher->Holds(*hero->GetComponent<Rigidbody2D>()));
    EXPECT_EQ(hero->transform().parent(), &level->transform()) << "without a hero controller nobody answers";

    catcher->RemovePlayer();
    EXPECT_FALSE(catcher->Holds(*hero->GetComponent<Rigidbody2D>()));
    EXPECT_TRUE(catcher->Holds(*rock->GetComponent<Rigidbody2D>())) << "the hero alone goes";

    rock->GetComponent<Rigidbody2D>()->SetVelocity({0, 8});
    Step(20);
    EXPECT_EQ(rock->transform().parent(), &level->transform()) << "it jumped off: back under its old parent";
}

TEST_F(PlatformsTwoTest, OneWayEdgesFollowTheDrawnTopAndTheFlatUpwardRunsOfAShape) {
    GameObject* plank = CreateObject("plank");
    plank->SetActive(false);
    auto* sprite = plank->AddComponent<SpriteRenderer>();
    sprite->size = {4, 1};
    plank->AddComponent<PlatformEffector2D>();
    plank->AddComponent<PlatformOneWayCollider>()->m_offset = {0, -0.1f};
    plank->SetActive(true);
    Step();
    auto* edge = plank->GetComponent<EdgeCollider2D>();
    ASSERT_NE(edge, nullptr);
    EXPECT_TRUE(edge->usedByEffector());
    ASSERT_EQ(edge->points().size(), 2u);
    EXPECT_EQ(edge->points()[0], Vec2(-2, 0.4f));
    EXPECT_EQ(edge->points()[1], Vec2(2, 0.4f));

    // A box dropped from above stays on the plank; one thrown up from below passes through.
    GameObject* above = Body("crate", {-1, 2});
    GameObject* below = Body("crate", {1, -1.5f});
    below->GetComponent<Rigidbody2D>()->SetVelocity({0, 9});
    Step(90);
    EXPECT_NEAR(above->transform().position().y, 0.8f, 0.1f) << "landed on the top edge";
    EXPECT_NEAR(below->transform().position().y, 0.8f, 0.1f) << "came up through it and landed on it";

    // Outlines run clockwise from the left end of their top, as the shape tools lay them out.
    auto paths = [](std::vector<Vec2> outline) {
        std::vector<SplinePoint> spline;
        for (Vec2 p : outline)
            spline.push_back({p, {}, {}, ShapeTangentMode::Linear});
        return ShapeOneWayCollider::GetPaths(spline);
    };
    auto hasTop = [](const std::vector<std::vector<int>>& found, int a, int b) {
        for (const auto& path : found)
            for (size_t i = 0; i + 1 < path.size(); ++i)
                if (path[i] == a && path[i + 1] == b)
                    return true;
        return false;
    };
    // The corner at point 0 between a left side dipping 0.2 and a right side dipping 0.1: its bisector leans
    // just left of up (about 2.8 degrees), so 0 -> 1 is a top; mirrored (about 357.2 degrees) it is not.
    EXPECT_TRUE(hasTop(paths({{0, 0}, {1, -0.1f}, {0, -1}, {-1, -0.2f}}), 0, 1));
    EXPECT_FALSE(hasTop(paths({{0, 0}, {1, -0.2f}, {0, -1}, {-1, -0.1f}}), 0, 1));
    EXPECT_TRUE(paths({{0, 0}, {1, 2}, {2, 0}, {1, -2}}).empty()) << "steep sides are never tops";
    EXPECT_EQ(paths({{0, 0}, {2, 0}, {3, -1}, {4, 0}, {6, 0}, {6, -3}, {0, -3}}),
              (std::vector<std::vector<int>>{{0, 1}, {3, 4}}))
        << "two separate flat tops, and the flat bottom is not one";
    EXPECT_TRUE(paths({}).empty());

    GameObject* round = CreateObject("round");
    auto* shape = round->AddComponent<SpriteShapeController>();
    auto* circle = round->AddComponent<ShapeCircle>();
    circle->UpdateCirCle();
    ASSERT_EQ(shape->spline.size(), 15u);
    EXPECT_EQ(shape->spline[0].position, Vec2(5, 0));
    const Vec2 second = shape->spline[1].position;
    EXPECT_NEAR(std::atan2(second.y, second.x) * 57.29578f, -24.f, 1e-3f) << "clockwise, 24 degrees apart";
}

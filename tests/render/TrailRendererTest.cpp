// Trails behind moving objects: points kept by distance, dropped by age, cleared on request.
#include "platform/render/TrailRenderer.h"
#include "platform/scene/Scene.h"
#include "support/AnimationFixture.h"

#include <gtest/gtest.h>

using namespace platform;

class TrailRendererTest : public AnimationFixture {};

TEST_F(TrailRendererTest, PointsFollowTheObjectAndDropOffAfterTheirTime) {
    GameObject* boulder = CreateObject("boulder");
    auto* trail = boulder->AddComponent<TrailRenderer>();
    trail->time = 0.5f;
    trail->minVertexDistance = 0.075f;
    trail->startWidth = 0.4f;
    trail->endWidth = 0;
    for (int i = 0; i < 60; ++i) { // 1 s rolling right at 3 m/s: a point every other frame
        boulder->transform().Translate({0.05f, 0, 0});
        Step();
    }
    // Only the last half second is kept: about 1.5 m of trail, in about 15 points.
    EXPECT_NEAR(trail->positionCount(), 15, 1);
    std::vector<LinePoint> drawn = trail->DrawnPoints();
    ASSERT_GE(drawn.size(), 2u);
    EXPECT_NEAR(drawn.back().position.x, 3, 1e-3f) << "the head is at the object";
    EXPECT_NEAR(drawn.front().position.x, 1.5f, 0.15f);
    EXPECT_NEAR(drawn.back().width, 0.4f, 1e-4f);
    EXPECT_LT(drawn.front().width, 0.05f) << "the tail narrows to the end width";

    trail->emitting = false; // in the air: no new points, the tail catches up
    for (int i = 0; i < 40; ++i) {
        boulder->transform().Translate({0.05f, 0, 0});
        Step();
    }
    EXPECT_EQ(trail->positionCount(), 0);
    trail->emitting = true;
    Step(10);
    EXPECT_GT(trail->positionCount(), 0);
    trail->Clear();
    EXPECT_EQ(trail->positionCount(), 0);
}

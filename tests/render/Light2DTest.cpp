// 2D lights: a radial falloff between the radii, cut to a cone for spots, drawn additively.
#include "platform/render/Light2D.h"
#include "support/AnimationFixture.h"

#include <gtest/gtest.h>

using namespace platform;

class Light2DTest : public AnimationFixture {};

TEST_F(Light2DTest, SpotsAreCutToTheirConeAndFadeBetweenTheRadii) {
    auto* light = CreateObject("lamp")->AddComponent<Light2D>();
    light->transform().SetPosition({2, 3, 0});
    light->innerRadius = 1;
    light->outerRadius = 3;
    struct Case {
        Light2DType type;
        float innerAngle, outerAngle;
        Vec2 offset; // from the light
        float strength;
    } cases[] = {
        {Light2DType::Point, 0, 0, {0, 0.5f}, 1},
        {Light2DType::Point, 0, 0, {-2, 0}, 0.5f},
        {Light2DType::Point, 0, 0, {0, -3.5f}, 0},
        {Light2DType::Spot, 40, 80, {0, 2}, 0.5f},
        {Light2DType::Spot, 40, 80, {0, -0.5f}, 0}, // behind the spot
        {Light2DType::Spot,
         40,
         80,
         {0.5f * std::sin(0.5236f), 0.5f * std::cos(0.5236f)},
         0.5f},                                      // 30 degrees off
        {Light2DType::Spot, 40, 360, {0, -0.5f}, 1}, // wider than 350 degrees: a full circle
    };
    for (const Case& c : cases) {
        light->lightType = c.type;
        light->innerAngle = c.innerAngle;
        light->outerAngle = c.outerAngle;
        EXPECT_NEAR(light->Falloff(Vec2{2, 3} + c.offset), c.strength, 1e-3f)
            << int(c.type) << " " << c.outerAngle << " at " << c.offset.x << "," << c.offset.y;
    }
    // The spot follows the object's turn: turned a quarter left, it lights the left side.
    light->lightType = Light2DType::Spot;
    light->outerAngle = 80;
    light->transform().SetEulerAngles({0, 0, 90});
    EXPECT_NEAR(light->Falloff({1.5f, 3}), 1, 1e-3f);
    EXPECT_NEAR(light->Falloff({2, 3.5f}), 0, 1e-3f);

    NullRenderer r;
    r.BeginFrame(Color::Black());
    light->Draw(r);
    EXPECT_GT(r.Triangles(), 0);
    EXPECT_EQ(r.LastBlend(), BlendMode::Additive);
    EXPECT_EQ(r.GetBlendMode(), BlendMode::Alpha) << "the renderer's blend mode is put back";
}

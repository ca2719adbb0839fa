// The main camera decides what the world view shows on the renderer it draws to (its rectangle, centre, lens,
// background and culling mask), and the interface draws over the world, outside the camera's rectangle too.
#include <gtest/gtest.h>

#include "platform/app/EngineRegistration.h"
#include "platform/camera/Camera.h"
#include "platform/device/Device.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/SdlRenderer.h"
#include "platform/render/ShapeRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "support/EngineFixture.h"
#include "support/UiFixture.h"

using namespace platform;

namespace {
const Color CLEAR{0, 0, 0, 1}, RED{1, 0, 0, 1}, GREEN{0, 1, 0, 1}, BLUE{0, 0, 1, 1}, YELLOW{1, 1, 0, 1},
    WHITE{1, 1, 1, 1};
PngPixels::Rgb Bytes(Color c) {
    return {int(c.r * 255), int(c.g * 255), int(c.b * 255)};
}

class CameraRenderTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Device::ResetForTests();
        Device::SetScreenSize(800, 400); // the window; the picture below is a quarter of its size
        RegisterEngineComponents();
    }
    void TearDown() override {
        Device::ResetForTests();
        EngineFixture::TearDown();
    }
    static ShapeRenderer* Box(const std::string& name, Vec2 at, Color color, int layer = 0) {
        GameObject* g = CreateObject(name);
        g->SetLayer(layer);
        g->transform().SetPosition({at.x, at.y, 0});
        auto* s = g->AddComponent<ShapeRenderer>();
        s->size = {1, 1};
        s->color = color;
        return s;
    }
    static void Panel(GameObject* canvas, Vec2 fromCentre, Color color) {
        GameObject* g = CreateObject("panel", canvas);
        auto* rt = g->AddComponent<RectTransform>();
        rt->SetAnchoredPosition(fromCentre);
        rt->SetSizeDelta({10, 10});
        g->AddComponent<Image>()->color = color;
    }
};
} // namespace

TEST_F(CameraRenderTest, TheMainCameraShowsItsRectangleAndTheInterfaceDrawsOverIt) {
    GameObject* eye = CreateObject("eye");
    eye->SetTag(Camera::MAIN_CAMERA_TAG);
    eye->transform().SetPosition({10, 0, -10});
    auto* camera = eye->AddComponent<Camera>();
    camera->orthographicSize = 2;      // 4 m tall
    camera->rect = {0.5f, 0, 0.5f, 1}; // the right half: 4 m wide
    camera->backgroundColor = RED;
    camera->cullingMask.value = ~(1u << 5);                               // layer 5 is not drawn
    CreateObject("side")->AddComponent<Camera>()->backgroundColor = BLUE; // not the main camera

    Box("in-view", {10, 0}, GREEN);
    Box("left-of-view", {7.5f, 0}, BLUE); // would land in the left half without the camera's clip
    Box("culled", {10, 1.2f}, BLUE, 5);
    GameObject* canvas = CreateObject("canvas");
    canvas->AddComponent<RectTransform>();
    canvas->AddComponent<Canvas>();
    Panel(canvas, {-80, 30}, YELLOW); // top-left, outside the camera's rectangle
    Panel(canvas, {50, 0}, WHITE);    // over the green box

    auto renderer = SdlRenderer::CreateOffscreen({200, 100});
    ASSERT_NE(renderer, nullptr);
    RenderSystem::Install().clearColor = CLEAR;
    for (int frame = 0; frame < 2; ++frame) {
        renderer->BeginFrame(RenderSystem::Install().clearColor);
        Engine::Tick(1.f / 60, renderer.get());
        if (frame == 1) {
            ASSERT_TRUE(renderer->SaveScreenshot("test-output/camera-right-half.png"));
        }
        renderer->EndFrame();
    }
    PngPixels png("test-output/camera-right-half.png");
    ASSERT_TRUE(png.Loaded());
    struct Probe {
        const char* what;
        int x, y;
        Color expected;
    } probes[] = {
        {"outside the camera: the frame's clear colour", 50, 50, CLEAR},
        {"a box left of the view stays clipped out", 90, 50, CLEAR},
        {"the camera's background", 150, 85, RED},
        {"the box at the camera's centre (25 px per metre)", 140, 50, GREEN},
        {"a box on a culled layer", 150, 20, RED},
        {"the interface over the box", 150, 50, WHITE},
        {"the interface outside the camera", 20, 20, YELLOW},
    };
    for (const Probe& p : probes)
        EXPECT_TRUE(PngPixels::Near(png.At(p.x, p.y), Bytes(p.expected), 10)) << p.what;
    EXPECT_TRUE(PngPixels::Near(Bytes(RenderSystem::Install().clearColor), Bytes(CLEAR)))
        << "a camera on part of the screen leaves the clear colour alone";
}

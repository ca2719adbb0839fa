// Canvases draw once each in the agreed order, groups fade their subtrees, masks cut pointers off, and
// world-space canvases take presses through the game view.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/UiFixture.h"

#include "platform/render/NullRenderer.h"
#include "platform/render/RenderSystem.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

using namespace platform;

// Builds small canvases, runs single frames and checks what was drawn or which object the pointer
// hits. The drawing tests go through two helpers: one makes a canvas with a text label, the other
// renders a frame and returns the texts in drawing order. That second helper also leaves the alpha
// of the last text in a shared field, so the field describes only the latest call. The pointer
// tests use the fixture's frames and mouse input instead.
class CanvasTest : public UiFixture {
public:
    GameObject* Labelled(const std::string& canvasName, RenderMode mode, int order, const std::string& text) {
        GameObject* c = MakeCanvas(canvasName, order);
        c->GetComponent<Canvas>()->renderMode = mode;
        GameObject* label = MakeRect("label", c, {0, 0}, {300, 100});
        label->AddComponent<Text>()->text = text;
        return c;
    }
    // Each call advances the engine by a sixtieth of a second, so changes made to components
    // between two calls show up in the second result.
    std::vector<std::string> DrawnTexts() {
        NullRenderer renderer({WIDTH, HEIGHT});
        renderer.BeginFrame(Color::Black());
        Input::BeginFrame();
        Engine::Tick(1.f / 60, &renderer);
        std::vector<std::string> out;
        for (auto& t : renderer.Texts())
            out.push_back(t.text);
        // With no text drawn the alpha becomes -1, which cannot be mistaken for a real one or for
        // a value left by an earlier call.
        lastAlpha = renderer.Texts().empty() ? -1 : renderer.Texts().back().color.a;
        return out;
    }
    float lastAlpha = -1;
};

// The render mode outranks the sorting order: the world canvas has order 100 and still draws
// first, while the overlay with -1 draws after the camera canvas with 50. Order decides only
// between the two overlays.
TEST_F(CanvasTest, EachCanvasDrawsOnceWorldFirstThenCameraThenOverlaysBySortingOrder) {
    Labelled("hud", RenderMode::ScreenSpaceOverlay, 5, "overlay 5");
    Labelled("level-sign", RenderMode::WorldSpace, 100, "world");
    Labelled("popups", RenderMode::ScreenSpaceOverlay, -1, "overlay -1");
    Labelled("camera", RenderMode::ScreenSpaceCamera, 50, "camera");
    EXPECT_EQ(DrawnTexts(), (std::vector<std::string>{"world", "camera", "overlay -1", "overlay 5"}));
}

TEST_F(CanvasTest, GroupAlphaMultipliesTheSubtreeAndZeroHidesIt) {
    GameObject* c = Labelled("hud", RenderMode::ScreenSpaceOverlay, 0, "coins");
    c->FindChild("label")->GetComponent<Text>()->color = {1, 1, 1, 0.8f};
    auto* outer = c->AddComponent<CanvasGroup>();
    outer->alpha = 0.5f;
    auto* inner = c->FindChild("label")->AddComponent<CanvasGroup>();
    inner->alpha = 0.5f;
    EXPECT_EQ(DrawnTexts().size(), 1u);
    // The text's own alpha and both groups multiply: 0.8 * 0.5 * 0.5 = 0.2.
    EXPECT_NEAR(lastAlpha, 0.8f * 0.25f, 1e-5f);
    // Ignoring parents drops the outer factor but keeps the inner one, giving 0.8 * 0.5 = 0.4.
    inner->ignoreParentGroups = true;
    DrawnTexts();
    EXPECT_NEAR(lastAlpha, 0.8f * 0.5f, 1e-5f);
    outer->alpha = 0;
    inner->ignoreParentGroups = false;
    // A zero outer group keeps the text from being submitted at all, rather than drawing it with
    // alpha 0.
    EXPECT_TRUE(DrawnTexts().empty());
}

TEST_F(CanvasTest, MaskedChildrenAreNotHitOutsideTheMask) {
    GameObject* canvas = MakeCanvas();
    GameObject* viewport = MakeRect("viewport", canvas, {0, 0}, {200, 200});
    viewport->AddComponent<RectMask>();
    GameObject* wide = MakeRect("wide", viewport, {0, 0}, {1000, 100});
    auto* image = wide->AddComponent<Image>();
    Frame();
    EXPECT_EQ(EventSystem::RaycastTop(Screen({50, 0})), image);
    // The image reaches 500 units to each side, but the mask ends at 100, so x = 300 lies on the
    // image and still hits nothing.
    EXPECT_EQ(EventSystem::RaycastTop(Screen({300, 0})), nullptr);
}

TEST_F(CanvasTest, WorldCanvasButtonsArePressedThroughTheGameView) {
    // 108 pixels per metre, centred on (10, 0) m.
    RenderSystem::Install().SetView({{10, 0}, 5.f, {}});
    GameObject* sign = MakeCanvas("sign");
    sign->GetComponent<Canvas>()->renderMode = RenderMode::WorldSpace;
    sign->GetComponent<Canvas>()->sortingLayer = "Items";
    sign->transform().SetPosition({12, 1, 0});
    sign->transform().SetLocalScale({0.01f, 0.01f, 1}); // one reference unit is a centimetre
    sign->GetComponent<RectTransform>()->SetSizeDelta({200, 100});
    GameObject* g = MakeRect("button", sign, {0, 0}, {200, 100});
    g->AddComponent<Image>();
    auto* button = g->AddComponent<Button>();
    int clicks = 0;
    Subscription s = button->onClick.Add([&] { ++clicks; });
    Frame();
    // (12, 1) m is 216 pixels right of and 108 above the screen centre; the sign spans 2 x 1 m.
    Vec2 onSign = Screen({216 + 90, 108 - 40});
    MouseDown(onSign);
    Frame();
    MouseUp(onSign);
    Frame();
    EXPECT_EQ(clicks, 1);
    // The sign is 216 pixels wide on screen, so its right edge is 108 from its centre and a point
    // 120 away misses.
    EXPECT_EQ(EventSystem::RaycastTop(Screen({216 + 120, 108})), nullptr);
}

// The canvas scales from its 1920x1080 reference so the interface looks the same in a 16:9 window, a tall
// phone-shaped window and a 4:3 one: layout stays in reference units, pixels follow the scale.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "support/UiFixture.h"

#include "platform/device/Device.h"
#include "platform/render/NullRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiTree.h"

using namespace platform;

namespace {
// Builds a canvas with a centred labelled button and a chest in the corner, at several screen
// sizes, and checks that one scale factor explains all the pixel positions. Each row of the table
// gives a screen, the width-or-height match and the scale expected from them. The test resets the
// engine, builds the objects, runs one frame on a recording renderer, then compares the canvas
// size, bounds, hit test and drawn text with that scale.
struct ScreenCase {
    const char* name;
    int width, height;
    float match;
    float expectedScale;
};
} // namespace

class CanvasScalerTest : public UiFixture {};

TEST_F(CanvasScalerTest, ReferenceUnitsMapToTheSamePlaceOnEveryScreen) {
    // A match of 1 takes the scale from the height alone and 0 from the width alone. At 0.5 the
    // two ratios meet as a geometric mean: for 1024x768, sqrt(0.533 * 0.711) is about 0.616.
    const std::vector<ScreenCase> cases = {
        {"reference 16:9", 1920, 1080, 1, 1},
        {"small 16:9", 1280, 720, 1, 720.f / 1080},
        {"tall 9:16, height kept", 1080, 1920, 1, 1920.f / 1080},
        {"4:3, height kept", 1024, 768, 1, 768.f / 1080},
        {"tall 9:16, width kept", 1080, 1920, 0, 1080.f / 1920},
        {"4:3, halfway in log space", 1024, 768, 0.5f, std::sqrt((1024.f / 1920) * (768.f / 1080))},
    };
    for (const ScreenCase& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::ResetForTests();
        SetUp();
        Device::SetScreenSize(c.width, c.height);
        GameObject* canvasObject = MakeCanvas();
        canvasObject->GetComponent<CanvasScaler>()->matchWidthOrHeight = c.match;
        GameObject* centre = MakeRect("centre", canvasObject, {0, 0}, {200, 100});
        centre->AddComponent<Image>();
        auto* label = centre->AddComponent<Text>();
        label->text = "Play";
        label->fontSize = 40;
        label->alignment = TextAnchor::MiddleCenter;
        // An idle chest pinned to the top-right corner.
        GameObject* corner = MakeRect("corner", canvasObject, {-130, -280}, {100, 100});
        corner->GetComponent<RectTransform>()->SetAnchors({1, 1}, {1, 1});
        corner->AddComponent<Image>();

        NullRenderer renderer({c.width, c.height});
        renderer.BeginFrame(Color::Black());
        Input::BeginFrame();
        Engine::Tick(1.f / 60, &renderer);

        auto* canvas = canvasObject->GetComponent<Canvas>();
        const float s = c.expectedScale;
        EXPECT_NEAR(canvas->scaleFactor(), s, 1e-4f);
        // The canvas grows or shrinks in reference units to fill the screen: 1080x1920 with the
        // height kept has scale 1.778 and so is 607.5 units wide and 1080 high.
        EXPECT_NEAR(canvas->size().x, float(c.width) / s, 0.01f);
        EXPECT_NEAR(canvas->size().y, float(c.height) / s, 0.01f);

        Rect button = ui_detail::ScreenBounds(*canvas, *centre->GetComponent<RectTransform>());
        EXPECT_NEAR(button.x, c.width / 2.f - 100 * s, 0.01f);
        EXPECT_NEAR(button.y, c.height / 2.f - 50 * s, 0.01f);
        EXPECT_NEAR(button.width, 200 * s, 0.01f);
        EXPECT_NEAR(button.height, 100 * s, 0.01f);

        Rect chest = ui_detail::ScreenBounds(*canvas, *corner->GetComponent<RectTransform>());
        // Offsets from the corner scale too, and y points up in layout but down in pixels. At
        // 1280x720 the chest's centre is at 1280 - 86.7 = 1193.3 across and 186.7 down.
        EXPECT_NEAR(chest.center().x, float(c.width) - 130 * s, 0.01f);
        EXPECT_NEAR(chest.center().y, 280 * s, 0.01f);
        EXPECT_EQ(EventSystem::RaycastTop({float(c.width) - 130 * s, 280 * s}),
                  corner->GetComponent<Image>());

        ASSERT_EQ(renderer.Texts().size(), 1u);
        // The wide tolerance admits a font size rounded to a whole pixel, such as 27 for 26.67.
        EXPECT_NEAR(renderer.Texts()[0].pixelSize, 40 * s, 0.6f);
        EXPECT_NEAR(renderer.Texts()[0].anchor.x, c.width / 2.f, 0.01f);
        EXPECT_NEAR(renderer.Texts()[0].anchor.y, c.height / 2.f, 0.01f);
    }
}

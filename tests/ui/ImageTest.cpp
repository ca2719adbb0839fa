// Filled images draw exactly their fill amount: progress bars along an edge and radial sweeps, checked on
// the pixels of an off-screen frame.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/UiFixture.h"

#include "platform/device/Device.h"
#include "platform/render/NullRenderer.h"
#include "platform/render/SdlRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Image.h"

using namespace platform;

namespace {

// 480 x 270 pixels: a quarter of the reference resolution.
constexpr int W = 480, H = 270;

// One fill setting with sample points to test. The meaning of the origin depends on the method:
// horizontal uses 0 for left and 1 for right, vertical 0 for bottom, and radial 0 for bottom and 2
// for top.
struct FillCase {
    const char* name;
    FillMethod method;
    int origin;
    bool clockwise;
    float amount;
    std::vector<Vec2> filled;   // screen pixels
    std::vector<Vec2> unfilled; // inside the image's rectangle but outside the fill
};

} // namespace

class ImageTest : public UiFixture {
public:
    // Sets the screen size itself, so it must run after the fixture's set-up and with a renderer
    // of the same size. At 480x270 the canvas scale is 0.25, which puts the image at x 140 to 340
    // and y 85 to 185.
    GameObject* MakeBar(FillMethod method, int origin, bool clockwise, float amount) {
        Device::SetScreenSize(W, H);
        GameObject* canvas = MakeCanvas();
        // 800 x 400 reference units: 200 x 100 pixels centred on (240, 135).
        GameObject* bar = MakeRect("bar", canvas, {0, 0}, {800, 400});
        auto* image = bar->AddComponent<Image>();
        image->color = Color::Red();
        image->type = ImageType::Filled;
        image->fillMethod = method;
        image->fillOrigin = origin;
        image->fillClockwise = clockwise;
        image->fillAmount = amount;
        return bar;
    }
};

// Sample points sit on both sides of the fill's edge. A quarter from the left covers 50 of 200
// pixels, x 140 to 190, so 185 is red and 200 is not. Half from the bottom starts at y 135, since
// pixel y grows downwards. A radial quarter clockwise from the top is the upper right part.
TEST_F(ImageTest, FillAmountDrawsOnlyTheFilledPart) {
    const std::vector<FillCase> cases = {
        {"horizontal from the left",
         FillMethod::Horizontal,
         0,
         true,
         0.25f,
         {{145, 135}, {185, 90}},
         {{200, 135}, {330, 135}}},
        {"horizontal from the right",
         FillMethod::Horizontal,
         1,
         true,
         0.25f,
         {{335, 135}, {295, 180}},
         {{280, 135}, {150, 135}}},
        {"vertical from the bottom",
         FillMethod::Vertical,
         0,
         true,
         0.5f,
         {{240, 180}, {150, 140}},
         {{240, 90}, {330, 128}}},
        {"radial quarter from the top, clockwise",
         FillMethod::Radial360,
         2,
         true,
         0.25f,
         {{300, 100}, {245, 90}},
         {{180, 100}, {300, 170}, {180, 170}}},
        {"radial half from the bottom, counter-clockwise",
         FillMethod::Radial360,
         0,
         false,
         0.5f,
         {{300, 135}, {245, 180}},
         {{180, 135}, {235, 90}}},
        {"radial three quarters from the top, clockwise",
         FillMethod::Radial360,
         2,
         true,
         0.75f,
         {{300, 100}, {300, 170}, {180, 170}},
         {{180, 100}, {235, 90}}},
    };
    // Black matches the clear colour and red the image's colour, so each sample shows whether the
    // fill was drawn there.
    const PngPixels::Rgb background{0, 0, 0}, red{255, 0, 0};
    for (const FillCase& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::ResetForTests();
        SetUp();
        MakeBar(c.method, c.origin, c.clockwise, c.amount);
        // Real pixels are needed here, so the frame goes to an off-screen renderer instead of the
        // recording one.
        auto renderer = SdlRenderer::CreateOffscreen({W, H});
        ASSERT_NE(renderer, nullptr);
        renderer->BeginFrame(Color::Black());
        Input::BeginFrame();
        Engine::Tick(1.f / 60, renderer.get());
        std::string name = c.name;
        // Turns the case name into a file name, one picture for each case: "horizontal from the
        // left" is saved as fill-horizontal-from-the-left.png.
        for (char& ch : name)
            if (ch == ' ' || ch == ',')
                ch = '-';
        std::string path = "ui-test-output/fill-" + name + ".png";
        // The picture is taken after the tick has drawn the interface and before the frame ends.
        ASSERT_TRUE(renderer->SaveScreenshot(path));
        renderer->EndFrame();
        PngPixels png(path);
        ASSERT_TRUE(png.Loaded());
        for (Vec2 p : c.filled)
            EXPECT_TRUE(PngPixels::Near(png.At(int(p.x), int(p.y)), red)) << p.x << "," << p.y;
        for (Vec2 p : c.unfilled)
            EXPECT_TRUE(PngPixels::Near(png.At(int(p.x), int(p.y)), background)) << p.x << "," << p.y;
        EXPECT_TRUE(PngPixels::Near(png.At(100, 135), background)); // outside the image
    }
}

// The two ends of the range are special for a radial fill: 0 submits no mesh at all, and 1 needs
// no sweep, just a plain rectangle of two triangles. Counting the recorded meshes is enough, so no
// pixels are read.
TEST_F(ImageTest, AnEmptyFillDrawsNothingAndAFullOneAQuad) {
    for (float amount : {0.f, 1.f}) {
        Engine::ResetForTests();
        SetUp();
        MakeBar(FillMethod::Radial360, 2, true, amount);
        NullRenderer renderer({W, H});
        renderer.BeginFrame(Color::Black());
        Input::BeginFrame();
        Engine::Tick(1.f / 60, &renderer);
        EXPECT_EQ(renderer.Stats().meshes, amount > 0 ? 1 : 0);
        EXPECT_EQ(renderer.Stats().triangles, amount > 0 ? 2 : 0);
    }
}

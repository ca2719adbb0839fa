// A small interface drawn headless with the real renderer and font, in a 16:9 and in a tall window; the
// pictures are saved in the build folder (ui-screenshots/) and checked for what each widget paints.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/UiFixture.h"

#include "platform/device/Device.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/SdlRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/HorizontalLayoutGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/SkeletonGraphic.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiTree.h"

using namespace platform;

namespace {
// The pixel checks tell the widgets' parts apart by these colours. TRACK is the background of both
// the bar and the slider.
const Color GREEN{0.2f, 0.7f, 0.3f, 1}, ORANGE{1, 0.55f, 0.1f, 1}, TRACK{0.3f, 0.3f, 0.3f, 1},
    BLUE{0.2f, 0.4f, 1, 1};
// Adding 0.5 before the cut rounds to the nearest byte: 0.55 becomes 140.25 + 0.5, cut to 140.
// Alpha is left out, so this fits opaque colours only.
PngPixels::Rgb Bytes(Color c) {
    return {int(c.r * 255 + 0.5f), int(c.g * 255 + 0.5f), int(c.b * 255 + 0.5f)};
}
} // namespace

class UiScreenshotTest : public UiFixture {
public:
    // Returns the object with its Image already on it, so a caller can add a Button or a Slider to
    // the same object.
    GameObject* Colored(const std::string& name, GameObject* parent, Vec2 centre, Vec2 size, Color c) {
        GameObject* g = MakeRect(name, parent, centre, size);
        g->AddComponent<Image>()->color = c;
        return g;
    }
    // The text goes on a child stretched over the parent, so it is centred in the parent whatever
    // the parent's size.
    GameObject* Label(GameObject* parent, const std::string& s, float size) {
        GameObject* g = MakeStretched("label", parent);
        auto* t = g->AddComponent<Text>();
        t->text = s;
        t->fontSize = size;
        t->alignment = TextAnchor::MiddleCenter;
        return g;
    }
    // Lays the widgets out from top to bottom around the canvas centre, in reference units. The
    // parts measured later are kept in fields, except the two bars, which the test finds by name.
    void Build() {
        canvas = MakeCanvas();
        title = MakeRect("title", canvas, {0, 360}, {560, 100});
        Label(title, "Emberfall", 72);
        button = Colored("button-play", canvas, {0, 190}, {360, 110}, GREEN);
        button->AddComponent<Button>();
        Label(button, "Play", 48);
        GameObject* bar = Colored("hp-bar", canvas, {0, 50}, {500, 40}, TRACK);
        GameObject* fill = MakeStretched("hp-progress", bar);
        auto* image = fill->AddComponent<Image>();
        image->color = ORANGE;
        // Filled to 0.6, the image covers 300 of the bar's 500 units and leaves the track visible
        // on the other 200.
        image->type = ImageType::Filled;
        image->fillAmount = 0.6f;
        GameObject* sliderObject = Colored("volume", canvas, {0, -50}, {500, 24}, TRACK);
        GameObject* sliderFill = MakeStretched("fill", sliderObject);
        sliderFill->AddComponent<Image>()->color = BLUE;
        auto* slider = sliderObject->AddComponent<Slider>();
        // The slider shows its value through this rectangle: at 0.3 it covers 150 of the 500
        // units.
        slider->fillRect = sliderFill->GetComponent<RectTransform>();
        slider->SetValue(0.3f);
        // Four hearts of 100 and three gaps of 10 take 430 of the 500 units, which leaves 35 free
        // on each side.
        row = MakeRect("hearts", canvas, {0, -190}, {500, 100});
        auto* h = row->AddComponent<HorizontalLayoutGroup>();
        h->spacing = 10;
        h->childAlignment = TextAnchor::MiddleCenter;
        h->childForceExpandWidth = h->childForceExpandHeight = false;
        // Green rises by 0.2 per heart, so the first can be told from its neighbours by colour.
        // All four start at the same point and the layout group spreads them out.
        for (int i = 0; i < 4; ++i)
            Colored("heart", row, {0, 0}, {100, 100}, Color{0.9f, 0.15f + 0.2f * float(i), 0.2f, 1});
        figure = MakeRect("figure", canvas, {0, -420}, {200, 200});
        auto* skeleton = figure->AddComponent<SkeletonGraphic>();
        skeleton->skeletonDataAsset.address = "skeletons/test-figure";
        skeleton->startingAnimation = "idle";
        // Called last, once the asset address and the starting animation are set.
        skeleton->Initialize();
    }
    // The element's rectangle on screen.
    Rect Bounds(GameObject* g) const {
        // The result is used directly as pixel coordinates in the saved picture.
        return ui_detail::ScreenBounds(*canvas->GetComponent<Canvas>(), *g->GetComponent<RectTransform>());
    }
    // The edges are cut to whole pixels and the far edge is left out: a range from 10.7 to 20.3
    // covers pixels 10 to 19.
    int CountIn(const PngPixels& png, Rect r, PngPixels::Rgb c, int tolerance = 10) const {
        int n = 0;
        for (int y = int(r.y); y < int(r.yMax()); ++y)
            for (int x = int(r.x); x < int(r.xMax()); ++x)
                if (PngPixels::Near(png.At(x, y), c, tolerance))
                    ++n;
        return n;
    }

    // Build assigns these again for each window, because the engine reset ends the life of the
    // objects they pointed to.
    GameObject* canvas = nullptr;
    GameObject* title = nullptr;
    GameObject* button = nullptr;
    GameObject* row = nullptr;
    GameObject* figure = nullptr;
};

// Each window goes through the same steps: set the size, build, draw three frames, save the
// picture, read it back and check it. Expected sizes are multiplied by the canvas scale, so one
// set of numbers serves both shapes.
TEST_F(UiScreenshotTest, WidgetsPaintTheirPixelsInWideAndTallWindows) {
    struct Window {
        const char* file;
        int width, height;
    };
    for (const Window& w :
         {Window{"ui-sample-16x9.png", 1280, 720}, Window{"ui-sample-9x16.png", 720, 1280}}) {
        SCOPED_TRACE(w.file);
        Engine::ResetForTests();
        SetUp();
        // Set before Build and before the frames, so the canvas is scaled for this window.
        Device::SetScreenSize(w.width, w.height);
        Build();
        auto renderer = SdlRenderer::CreateOffscreen({w.width, w.height});
        ASSERT_NE(renderer, nullptr);
        // The same colour clears the frame and later serves as the background in the picture, so
        // the two cannot drift apart.
        Color clear = RenderSystem::Install().clearColor;
        for (int frame = 0; frame < 3; ++frame) {
            renderer->BeginFrame(clear);
            Input::BeginFrame();
            Engine::Tick(1.f / 60, renderer.get());
            // The third frame stays open so that the screenshot reads what was just drawn. SDL
            // does not promise to keep the picture once a frame has been presented. The frame is
            // ended right after saving.
            if (frame < 2)
                renderer->EndFrame();
        }
        std::string path = std::string("ui-screenshots/") + w.file;
        ASSERT_TRUE(renderer->SaveScreenshot(path));
        renderer->EndFrame();
        PngPixels png(path);
        ASSERT_TRUE(png.Loaded());
        const PngPixels::Rgb background = Bytes(clear);
        // A rough check that something was drawn at all: more than one pixel in twenty, 46080 in
        // either window.
        EXPECT_GT(png.CountDifferent(background), w.width * w.height / 20);

        // Pixels per reference unit in this window.
        float s = canvas->GetComponent<Canvas>()->scaleFactor();
        Rect b = Bounds(button);
        EXPECT_NEAR(b.width, 360 * s, 1);
        // The button is green around its label; the label is white text over it.
        EXPECT_TRUE(PngPixels::Near(png.At(int(b.x + 6), int(b.center().y)), Bytes(GREEN), 10));
        // The wide tolerance of 40 also counts glyph edges that are slightly mixed with the green
        // behind them.
        EXPECT_GT(CountIn(png, b, {255, 255, 255}, 40), 50);
        EXPECT_GT(CountIn(png, Bounds(title), {255, 255, 255}, 40), 150);

        // The bar is 60% orange from the left, then the track shows.
        Rect bar = Bounds(canvas->FindChild("hp-bar"));
        int y = int(bar.center().y);
        // The two samples stand on either side of the fill's end, at 275 and 325 units where the
        // edge is at 300.
        EXPECT_TRUE(PngPixels::Near(png.At(int(bar.x + bar.width * 0.55f), y), Bytes(ORANGE), 10));
        EXPECT_TRUE(PngPixels::Near(png.At(int(bar.x + bar.width * 0.65f), y), Bytes(TRACK), 10));
        Rect slider = Bounds(canvas->FindChild("volume"));
        y = int(slider.center().y);
        // The same test around the slider's edge at 150 units: the samples are at 125 and 175.
        EXPECT_TRUE(PngPixels::Near(png.At(int(slider.x + slider.width * 0.25f), y), Bytes(BLUE), 10));
        EXPECT_TRUE(PngPixels::Near(png.At(int(slider.x + slider.width * 0.35f), y), Bytes(TRACK), 10));

        // Four hearts side by side, centred in their row with 10-unit gaps.
        Rect first = Bounds(row->child(0)), last = Bounds(row->child(3));
        // Half of the 430-unit run is 215, measured from the middle of the window.
        EXPECT_NEAR(first.x, w.width / 2.f - 215 * s, 1);
        EXPECT_NEAR(last.xMax(), w.width / 2.f + 215 * s, 1);
        // The first heart's colour in bytes: 0.9, 0.15 and 0.2 give 230, 38 and 51.
        EXPECT_TRUE(PngPixels::Near(png.At(int(first.center().x), int(first.center().y)), {230, 38, 51}, 10));

        // The skeleton figure draws inside its element.
        Rect fig = Bounds(figure);
        // The searched area adds the figure's width on both sides and its height towards smaller
        // y, and ends at the element's far edge. At scale 1 a 200 x 200 element gives an area of
        // 600 x 400.
        Rect around{fig.x - fig.width, fig.y - fig.height, fig.width * 3, fig.height * 2};
        int drawn = 0;
        for (int yy = int(around.y); yy < int(around.yMax()); ++yy)
            for (int xx = int(around.x); xx < int(around.xMax()); ++xx)
                if (!PngPixels::Near(png.At(xx, yy), background, 8))
                    ++drawn;
        // The pose is not compared. It is enough that more than 100 pixels differ from the
        // background.
        EXPECT_GT(drawn, 100);
    }
}

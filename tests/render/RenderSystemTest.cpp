// The render system's order with sorting groups, and a headless picture of a skeleton and particles built
// from template data.
#include "platform/render/RenderSystem.h"
#include "platform/app/EngineRegistration.h"
#include "platform/render/SdlRenderer.h"
#include "platform/render/SortingGroup.h"
#include "platform/template/Templates.h"
#include "support/AnimationFixture.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>

using namespace platform;

namespace {
using Lines = std::vector<std::string>;

// Writes its object's name when drawn.
class Probe : public Drawable {
public:
    // Must be set before the first render, since Draw uses it unchecked; the fixture's Add does
    // this.
    Lines* log = nullptr;
    void Draw(Renderer&) override { log->push_back(gameObject().name()); }
};
} // namespace

// Turns draw order into text: every probe made by Add writes to the same log, and Drawn renders
// once and returns the names in the order they were drawn.
class RenderSystemTest : public AnimationFixture {
protected:
    Probe* Add(const std::string& name, int order, GameObject* parent = nullptr) {
        auto* p = CreateObject(name, parent)->AddComponent<Probe>();
        p->log = &m_log;
        p->sortingOrder = order;
        return p;
    }
    Lines Drawn() {
        // Without this, the names from an earlier render would stay in front of the new ones.
        m_log.clear();
        NullRenderer r;
        RenderSystem::Install().Render(r);
        return m_log;
    }
    Lines m_log;
};

TEST_F(RenderSystemTest, ASortingGroupSortsItsSubtreeAsOneUnit) {
    Add("front", 5);
    GameObject* house = CreateObject("house");
    // The group stays at order 0, between "back" at -1 and "front" at 5. The orders -3 and 10
    // inside it only rank wall against roof; on its own, the roof would be drawn after "front".
    auto* group = house->AddComponent<SortingGroup>();
    Add("roof", 10, house);
    Add("wall", -3, house);
    Add("back", -1);
    EXPECT_EQ(Drawn(), (Lines{"back", "wall", "roof", "front"})) << "the house sorts at order 0 as one piece";
    EXPECT_TRUE(SortingGroup::HasSortingGroup(*house->FindChild("roof")));

    group->sortingOrder = 7; // changed at run time
    EXPECT_EQ(Drawn(), (Lines{"back", "front", "wall", "roof"}));
    // The layer is compared before the order: the group still has order 7, yet it is now drawn
    // first.
    group->sortingLayer = "Background";
    EXPECT_EQ(Drawn(), (Lines{"wall", "roof", "back", "front"}));

    // The probes' own values count again: wall -3, back -1, front 5, roof 10. The group's layer no
    // longer affects its children.
    group->SetEnabled(false);
    EXPECT_EQ(Drawn(), (Lines{"wall", "back", "front", "roof"})) << "without the group each sorts on its own";
    EXPECT_FALSE(SortingGroup::HasSortingGroup(*house->FindChild("roof")));
}

TEST_F(RenderSystemTest, AHeadlessPictureShowsTheFigureAndTheParticles) {
    // The template below names its components by type, so those types have to be registered first.
    RegisterEngineComponents();
    GameObject* tpl = Templates::FromText(R"({
      "name": "stage",
      "children": [
        {"name": "hero", "transform": {"pos": [-1.2, 0, 0]},
         "components": [{"type": "SkeletonAnimation", "fields": {
            "skeletonDataAsset": "test-figure", "animationName": "run", "sortingLayer": "Characters"}}]},
        {"name": "sparks", "transform": {"pos": [1.2, 1, 0]},
         "components": [{"type": "ParticleSystem", "fields": {
            "rateOverTime": 0, "bursts": [{"time": 0, "count": 60}], "randomSeed": 3,
            "startLifetime": {"min": 2, "max": 2}, "startSpeed": {"min": 0.3, "max": 0.8},
            "startSize": {"min": 0.12, "max": 0.12}, "shape": "Circle", "radius": 0.2,
            "startColor": {"min": [1, 0.6, 0.1, 1], "max": [1, 0.9, 0.2, 1]},
            "blendMode": "Additive", "sortingLayer": "Effects"}}]}
      ]})",
                                          "stage.json");
    ASSERT_NE(tpl, nullptr);
    Instantiate(*tpl);

    constexpr int W = 240, H = 160;
    auto renderer = SdlRenderer::CreateOffscreen({W, H});
    ASSERT_NE(renderer, nullptr);
    RenderSystem& rs = RenderSystem::Install();
    // 160 pixels for 3 m is about 53 pixels per metre. The figure at x = -1.2 lands near column 56
    // and the sparks at 1.2 near column 184, on either side of the middle at 120.
    rs.SetView({{0, 1}, 1.5f, {}}); // 3 m tall, 4.5 m wide: the figure left of the middle, the sparks right
    const Color background{0, 0, 0, 1};
    rs.clearColor = background;
    const std::filesystem::path out =
        std::filesystem::current_path() / "test-output" / "figure-and-sparks.png";
    // Twenty frames are a third of a second, well within the sparks' 2 s lifetime. At 0.8 m/s the
    // fastest moves about 0.27 m, so none reaches the left half.
    for (int frame = 0; frame < 20; ++frame) {
        renderer->BeginFrame(rs.clearColor);
        Engine::Tick(1.f / 60, renderer.get());
        if (frame == 19) {
            // Only the last frame is saved, after Tick has drawn it and before EndFrame closes it.
            ASSERT_TRUE(renderer->SaveScreenshot(out.string()));
        }
        renderer->EndFrame();
    }

    SDL_Surface* loaded = IMG_Load(out.string().c_str());
    ASSERT_NE(loaded, nullptr) << out;
    // RGBA32 fixes the bytes in memory as red, green, blue, alpha on any machine, which the
    // channel indexes below rely on.
    SDL_Surface* image = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    // Freed before the check, so a failed conversion does not leak the loaded surface.
    SDL_FreeSurface(loaded);
    ASSERT_NE(image, nullptr);
    // Lit pixels in the left half (the figure), warm and other lit pixels in the right half (the sparks,
    // additive: orange to white where they overlap).
    int left = 0, warmRight = 0, otherRight = 0;
    for (int y = 0; y < image->h; ++y) {
        for (int x = 0; x < image->w; ++x) {
            // Rows are stepped by pitch, which is in bytes and can be larger than width times 4.
            const auto* p =
                static_cast<const Uint8*>(image->pixels) + std::ptrdiff_t(y) * image->pitch + x * 4;
            // Skips the black background and pixels too faint to count as lit.
            if (p[0] + p[1] + p[2] < 30)
                continue;
            // Overlapping sparks add up towards white, where red equals blue; the >= below keeps
            // those pixels in the warm count.
            if (x < W / 2)
                ++left;
            else if (p[0] > 200 && p[0] >= p[2])
                ++warmRight;
            else
                ++otherRight;
        }
    }
    SDL_FreeSurface(image);
    EXPECT_GT(left, 300) << "the figure (about 1.7 m tall at 53 pixels per metre)";
    // A spark is about 6 pixels across, but the sparks overlap, so the limit is far below 60 times
    // one spark's area.
    EXPECT_GT(warmRight, 150) << "60 sparks of 0.12 m";
    EXPECT_LT(otherRight, 20) << "nothing but sparks on the right";
}

// Ground drawn along its colliders: the fill tiles on the world grid and is cut exactly at the collider's
// edges, the top picture runs along upward edges only, and ground without art falls back to its colour.
#include "platform/render/GroundRenderer.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/PolygonCollider2D.h"
#include "platform/render/ArtAssets.h"
#include "platform/render/SdlRenderer.h"
#include "support/AnimationFixture.h"
#include "support/UiFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

using namespace platform;

namespace {
constexpr int W = 400, H = 200;

// One flat colour per picture, so a pixel tells which picture covers it.
void WriteSquare(const std::filesystem::path& path, int w, int h, const char* colour) {
    // The "ground" subfolder does not exist before the first picture is written, and an ofstream
    // does not create folders.
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path) << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << w << "\" height=\"" << h
                        << "\"><rect x=\"0\" y=\"0\" width=\"" << w << "\" height=\"" << h << "\" fill=\""
                        << colour << "\"/></svg>\n";
}
} // namespace

// Draws one ground into an offscreen renderer and reads the result back from a PNG, so the tests
// judge real pixels. The art is written to a temporary folder before that folder is made the art
// source.
class GroundRendererTest : public AnimationFixture {
protected:
    void SetUp() override {
        AnimationFixture::SetUp();
        // The process id keeps test processes that run at the same time out of each other's
        // folder.
        m_dir =
            std::filesystem::temp_directory_path() / ("emberfall-ground-" + std::to_string(long(getpid())));
        // The tests look for these colours again as numbers: #804020 is 128, 64, 32 and #20c040 is
        // 32, 192, 64.
        WriteSquare(m_dir / "ground" / "fill.svg", 64, 64, "#804020");
        WriteSquare(m_dir / "ground" / "top.svg", 80, 20, "#20c040");
        ArtAssets::SetFolder(m_dir.string());
        m_renderer = SdlRenderer::CreateOffscreen({W, H});
        ASSERT_NE(m_renderer, nullptr);
        // 20 pixels a metre: x spans -10..10 m, y -5..5 m.
        m_renderer->SetWorldView({{0, 0}, 5, {}});
    }
    void TearDown() override {
        m_renderer.reset();
        ArtAssets::ResetForTests();
        // With an error code, a failed removal does not throw and the base class is still torn
        // down.
        std::error_code ec;
        std::filesystem::remove_all(m_dir, ec);
        AnimationFixture::TearDown();
    }
    // The frame is cleared to opaque black, so a pixel the ground does not touch reads 0, 0, 0.
    // The screenshot is taken before EndFrame, while the frame is still open. EXPECT is used
    // because ASSERT needs a function that returns void.
    PngPixels Draw(GroundRenderer& ground) {
        m_renderer->BeginFrame({0, 0, 0, 1});
        ground.Draw(*m_renderer);
        const std::string path = (m_dir / "shot.png").string();
        EXPECT_TRUE(m_renderer->SaveScreenshot(path));
        m_renderer->EndFrame();
        return PngPixels(path);
    }
    // The screen pixel of a world point.
    static std::pair<int, int> Px(float x, float y) { return {int(W / 2 + x * 20), int(H / 2 - y * 20)}; }
    // World y points up and pixel y down: the point (2.2, -2.6) is read at pixel (244, 152).
    PngPixels::Rgb At(const PngPixels& png, float x, float y) {
        auto [px, py] = Px(x, y);
        return png.At(px, py);
    }

    std::filesystem::path m_dir;
    std::unique_ptr<SdlRenderer> m_renderer;
};

TEST_F(GroundRendererTest, TheFillCoversTheColliderAndTheTopRunsAlongItsUpperEdge) {
    GameObject* g = CreateObject("ground");
    // With the size below, the box spans x from -4.5 to 1.9 and y from -3 to -1; the probe points
    // are chosen around these edges.
    g->transform().SetPosition({-1.3f, -2, 0});
    g->AddComponent<BoxCollider2D>()->SetSize({6.4f, 2});
    auto* ground = g->AddComponent<GroundRenderer>();
    ground->fill = "ground/fill";
    ground->top = "ground/top";
    // An outline would put a third colour at the edges being probed.
    ground->outlineWidth = 0;
    // With 40% of its height above the surface, the top strip reaches from y -1.3 to -0.8. So
    // -0.85 still shows it and -0.6 is clear.
    ground->topHeight = 0.5f;
    const PngPixels png = Draw(*ground);
    ASSERT_TRUE(png.Loaded());
    const PngPixels::Rgb fill{128, 64, 32}, top{32, 192, 64}, clear{0, 0, 0};
    struct Case {
        const char* where;
        float x, y;
        PngPixels::Rgb expected;
    } cases[] = {
        {"inside, across tile edges", -3.9f, -2.6f, fill},
        {"inside, the far right", 1.7f, -2.6f, fill},
        {"just outside the right side: the fill is cut at the collider", 2.2f, -2.6f, clear},
        {"below the bottom", 0, -3.3f, clear},
        {"the surface line carries the top", 0, -1.0f, top},
        {"the top stands 40% above the surface", 0, -0.85f, top},
        {"above the top", 0, -0.6f, clear},
        {"the bottom edge has no top", 0, -2.95f, fill},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        const PngPixels::Rgb got = At(png, c.x, c.y);
        // The tolerance of 10 leaves room for small differences from drawing the picture scaled.
        EXPECT_TRUE(PngPixels::Near(got, c.expected, 10)) << got.r << "," << got.g << "," << got.b;
    }
}

TEST_F(GroundRendererTest, AGroundWithoutArtDrawsItsColourAlongAPolygon) {
    GameObject* g = CreateObject("slope");
    auto* poly = g->AddComponent<PolygonCollider2D>();
    // A ramp rising to the right, clockwise: the outline is turned round before drawing.
    poly->SetPoints({{-4, -2}, {4, 2}, {4, -2}});
    auto* ground = g->AddComponent<GroundRenderer>();
    ground->fill = "";
    ground->top = "";
    ground->outlineWidth = 0;
    ground->color = {0, 0, 1, 1};
    const PngPixels png = Draw(*ground);
    // The ramp's surface is the line y = x / 2. At x = 3 it lies at 1.5, so -1 is inside; at x =
    // -3 it lies at -1.5, so 1 is in the open air above.
    EXPECT_TRUE(PngPixels::Near(At(png, 3, -1), {0, 0, 255}, 10));
    EXPECT_TRUE(PngPixels::Near(At(png, -3, 1), {0, 0, 0}, 10));
}

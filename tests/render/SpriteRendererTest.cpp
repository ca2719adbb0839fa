// Sprites drawn from a PNG or as a placeholder rectangle, in the simple, tiled and sliced modes, with a
// scrolling texture offset.
#include "platform/render/SpriteRenderer.h"
#include "platform/render/ArtAssets.h"
#include "support/AnimationFixture.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

using namespace platform;

// Supplies a real PNG for the sprites to load. SetUp paints it, saves it in a folder of this
// process and points ArtAssets there; TearDown undoes this in the opposite order.
class SpriteRendererTest : public AnimationFixture {
protected:
    void SetUp() override {
        AnimationFixture::SetUp();
        m_dir =
            std::filesystem::temp_directory_path() / ("emberfall-sprites-" + std::to_string(long(getpid())));
        std::filesystem::create_directories(m_dir);
        // A 20 x 10 pixel sprite: 2 x 1 m at 10 pixels per metre.
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 20, 10, 32, SDL_PIXELFORMAT_RGBA32);
        ASSERT_NE(s, nullptr);
        SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 200, 100, 50, 255));
        // IMG_SavePNG returns 0 on success. The folder must already exist, which is why it is
        // created above.
        ASSERT_EQ(IMG_SavePNG(s, (m_dir / "plank.png").string().c_str()), 0);
        SDL_FreeSurface(s);
        ArtAssets::SetFolder(m_dir.string());
    }
    void TearDown() override {
        // The art folder is global state, so it is reset before the files go; a later test would
        // otherwise look in a deleted folder.
        ArtAssets::ResetForTests();
        std::error_code ec;
        std::filesystem::remove_all(m_dir, ec);
        AnimationFixture::TearDown();
    }
    std::filesystem::path m_dir;
};

TEST_F(SpriteRendererTest, EachDrawModeCutsTheSpriteIntoTheRightPieces) {
    // Each piece is a quad of two triangles, so the count gives the number of pieces. Tiled over 5
    // m with a 2 m sprite makes three pieces, the last cut in half, hence 6. Scrolling 4 m by half
    // a tile gives half, whole, half: also 6.
    struct Case {
        const char* name;
        std::string sprite;
        SpriteDrawMode mode;
        Vec2 size;
        Vec2 offset;
        int triangles;
        Vec2 drawn;
    } cases[] = {
        {"no PNG: a rectangle of the given size", "missing", SpriteDrawMode::Simple, {3, 2}, {}, 2, {3, 2}},
        {"simple: the PNG's own size", "plank", SpriteDrawMode::Simple, {3, 2}, {}, 2, {2, 1}},
        {"simple, scrolled half a texture: two pieces",
         "plank",
         SpriteDrawMode::Simple,
         {3, 2},
         {0.5f, 0},
         4,
         {2, 1}},
        {"scrolled by whole textures: no seam", "plank", SpriteDrawMode::Simple, {3, 2}, {-2, 3}, 2, {2, 1}},
        {"tiled 2 x 2", "plank", SpriteDrawMode::Tiled, {4, 2}, {}, 8, {4, 2}},
        {"tiled 2.5 x 1", "plank", SpriteDrawMode::Tiled, {5, 1}, {}, 6, {5, 1}},
        {"tiled 2 x 1 scrolled half a tile", "plank", SpriteDrawMode::Tiled, {4, 1}, {0.5f, 0}, 6, {4, 1}},
        {"sliced: nine pieces", "plank", SpriteDrawMode::Sliced, {6, 3}, {}, 18, {6, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* sr = CreateObject("sprite")->AddComponent<SpriteRenderer>();
        sr->sprite = c.sprite;
        sr->drawMode = c.mode;
        sr->size = c.size;
        sr->textureOffset = c.offset;
        sr->pixelsPerUnit = 10;
        // In texture pixels: of the 20 x 10 sprite this leaves a 10 x 4 middle, so none of the
        // nine slices is empty.
        sr->border = {5, 3, 5, 3};
        sr->transform().SetPosition({1, 1, 0});
        // A new renderer for each case starts the triangle count from zero.
        NullRenderer r;
        r.BeginFrame(Color::Black());
        sr->Draw(r);
        EXPECT_EQ(r.Triangles(), c.triangles);
        const Rect b = sr->Bounds();
        EXPECT_NEAR(b.width, c.drawn.x, 1e-4f);
        EXPECT_NEAR(b.height, c.drawn.y, 1e-4f);
        EXPECT_NEAR(b.center().x, 1, 1e-4f) << "centred on the default pivot";
        // The sprite is removed before the next case, so one object at a time is in play.
        Destroy(&sr->gameObject());
        Step();
    }
}

TEST_F(SpriteRendererTest, RepeatedFillsShowTheRightPartOfTheTexture) {
    using Span = SpriteRenderer::Span;
    // Sizes are compared first, so the loop can index both lists. The fields are fractions
    // computed in floating point and need a small tolerance.
    auto same = [](const std::vector<Span>& got, const std::vector<Span>& want) {
        if (got.size() != want.size())
            return false;
        for (size_t i = 0; i < got.size(); ++i)
            if (std::abs(got[i].from - want[i].from) > 1e-5f || std::abs(got[i].to - want[i].to) > 1e-5f ||
                std::abs(got[i].t0 - want[i].t0) > 1e-5f || std::abs(got[i].t1 - want[i].t1) > 1e-5f)
                return false;
        return true;
    };
    // The arguments are start, length, tile length and offset in tiles. Five metres of 2 m tiles
    // give two whole spans and one that ends halfway through the texture.
    EXPECT_TRUE(same(SpriteRenderer::RepeatSpans(0, 5, 2, 0), {{0, 2, 0, 1}, {2, 4, 0, 1}, {4, 5, 0, 0.5f}}));
    // The second argument is a length, not an end: from -1, 4 m reach to 3. Half a tile of offset
    // leaves 1 m of the first tile, so the first seam falls at 0.
    EXPECT_TRUE(
        same(SpriteRenderer::RepeatSpans(-1, 4, 2, 0.5f), {{-1, 0, 0.5f, 1}, {0, 2, 0, 1}, {2, 3, 0, 0.5f}}));
    // An offset of -0.25 starts at 0.75 of the texture. The remaining quarter of a 2 m tile is 0.5
    // m, so the seam is at 0.5.
    EXPECT_TRUE(
        same(SpriteRenderer::RepeatSpans(0, 2, 2, -0.25f), {{0, 0.5f, 0.75f, 1}, {0.5f, 2, 0, 0.75f}}))
        << "a negative offset wraps like a positive one";
    // Zero length gives no spans at all rather than one of zero width.
    EXPECT_TRUE(SpriteRenderer::RepeatSpans(0, 0, 2, 0).empty());
}

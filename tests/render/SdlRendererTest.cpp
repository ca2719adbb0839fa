// The off-screen SDL renderer, checked through the PNG it writes: shapes land on the pixels the view says,
// blend modes combine as named, clipping holds, and text is drawn where its alignment puts it.
#include "platform/render/SdlRenderer.h"
#include "platform/log/Log.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <unistd.h>

using namespace platform;

namespace {

// With a half-height of 5 m these sizes give 10 pixels per metre, so world (x, y) lands on pixel
// (100 + 10x, 50 - 10y). The probe coordinates in the tests follow from that.
constexpr int WIDTH = 200, HEIGHT = 100;
const Color CLEAR{0, 0, 0, 1};

struct Rgb {
    int r = 0, g = 0, b = 0;
};

std::ostream& operator<<(std::ostream& os, const Rgb& c) {
    return os << "(" << c.r << "," << c.g << "," << c.b << ")";
}

// Compares channel by channel with an inclusive tolerance. The slack takes up rounding, such as
// half of 255 coming out as 127 or 128, and softened edges.
bool Near(Rgb a, Rgb b, int tolerance = 6) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}

// A PNG read back into RGBA bytes.
class Image {
public:
    // A file that can't be read or converted leaves m_surface null instead of throwing. Callers
    // must check Loaded() first, because Width, Height and At dereference the surface
    // unconditionally.
    explicit Image(const std::string& path) {
        SDL_Surface* loaded = IMG_Load(path.c_str());
        if (!loaded)
            return;
        // RGBA32 means the bytes lie in memory as R, G, B, A on either endianness, which is what
        // At relies on. The conversion makes a new surface, so the loaded one is freed here.
        m_surface = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(loaded);
    }
    ~Image() {
        if (m_surface)
            SDL_FreeSurface(m_surface);
    }
    // The destructor frees the surface, so a copied Image would free it twice.
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;
    bool Loaded() const { return m_surface != nullptr; }
    int Width() const { return m_surface->w; }
    int Height() const { return m_surface->h; }
    Rgb At(int x, int y) const {
        // Rows are stepped by pitch, in bytes, since SDL may pad a row beyond width * 4. Nothing
        // checks the range, so x and y must lie inside the picture. Alpha is dropped.
        const auto* p = static_cast<const Uint8*>(m_surface->pixels) +
                        static_cast<std::ptrdiff_t>(y) * m_surface->pitch + x * 4;
        return {p[0], p[1], p[2]};
    }

private:
    SDL_Surface* m_surface = nullptr;
};

// Gives each test its own off-screen renderer and a folder name of its own. SetUp doesn't create
// the folder: tests that write input files do so themselves, and otherwise SaveScreenshot makes
// it.
class SdlRendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Parameterized test names contain slashes, which would turn into subfolders, so they are
        // replaced. The process id keeps test processes running side by side out of each other's
        // files.
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        for (char& c : name)
            if (c == '/')
                c = '_';
        m_dir = std::filesystem::temp_directory_path() /
                ("emberfall-render-" + std::to_string(static_cast<long>(getpid())) + "-" + name);
        m_renderer = SdlRenderer::CreateOffscreen({WIDTH, HEIGHT});
        // A fatal failure in SetUp keeps the test body from running, so the bodies use m_renderer
        // without a null check.
        ASSERT_NE(m_renderer, nullptr);
        // 10 pixels per metre: x spans -10..10 m, y spans -5..5 m.
        m_renderer->SetWorldView({{0, 0}, 5, {}});
    }
    void TearDown() override {
        std::error_code ec;
        // The error_code overload reports a failed removal through ec rather than by an exception,
        // so leftover files can't fail a test.
        std::filesystem::remove_all(m_dir, ec);
    }

    // Draws one frame and returns the path of its screenshot.
    std::string Shoot(const std::function<void(Renderer&)>& draw, Color clear = CLEAR) {
        // The frame is saved after drawing and before EndFrame;
        // ScreenshotSurvivesEndFrameAndMakesFolders covers the opposite order. The counter gives
        // every shot of a test its own file.
        m_renderer->BeginFrame(clear);
        draw(*m_renderer);
        std::string path = (m_dir / ("shot" + std::to_string(m_shots++) + ".png")).string();
        // ASSERT_TRUE can't be used in a function that returns a value. After a failed save the
        // path is still returned, and the caller's Loaded() check is what stops the test.
        EXPECT_TRUE(m_renderer->SaveScreenshot(path));
        m_renderer->EndFrame();
        return path;
    }

    std::unique_ptr<SdlRenderer> m_renderer;
    std::filesystem::path m_dir;
    int m_shots = 0;
};

// One drawing with two probe pixels: inside must show the expected colour, and outside must still
// show the black clear.
struct ShapeCase {
    const char* name;
    std::function<void(Renderer&)> draw;
    std::array<int, 2> inside;
    std::array<int, 2> outside;
    Rgb expected;
};

TEST_F(SdlRendererTest, ShapesLandOnThePixelsTheViewGives) {
    const Color red{1, 0, 0};
    // Four opaque green texels of four bytes each, so a sample taken anywhere in the texture gives
    // the same colour.
    const std::uint8_t greenTexels[16] = {0, 255, 0, 255, 0, 255, 0, 255, 0, 255, 0, 255, 0, 255, 0, 255};
    TextureId green = m_renderer->CreateTexture(2, 2, greenTexels);
    ASSERT_NE(green, 0u);
    // The corners land on pixels (100,50), (140,50) and (100,10). The inside probe (110,40) is
    // world (1,1); the outside one (135,15) is (3.5,3.5), beyond the slanted side where x + y = 4.
    const Vec2 triangle[3] = {{0, 0}, {4, 0}, {0, 4}};
    const ShapeCase cases[] = {
        // World y is up: the rectangle 1..2 m high sits 30..40 pixels from the top.
        {"world rect",
         [&](Renderer& r) {
             r.FillRect(DrawSpace::World, Rect{1, 1, 2, 1}, red);
         },
         {120, 35},
         {120, 45},
         {255, 0, 0}},
        // Screen y is down from the top-left corner.
        {"screen rect",
         [&](Renderer& r) {
             // Covers x 10 to 30 and y 10 to 20, so the outside probe at y 25 sits five pixels
             // below the lower edge.
             r.FillRect(DrawSpace::Screen, Rect{10, 10, 20, 10}, red);
         },
         {15, 15},
         {15, 25},
         {255, 0, 0}},
        {"world rect turned a quarter",
         [&](Renderer& r) {
             // Turned, the 4 x 1 m bar covers x 95 to 105 and y 30 to 70. Left unturned it would
             // cover (115,50) and miss (100,35), so both probes notice a lost rotation.
             r.FillRect(DrawSpace::World, {0, 0}, {4, 1}, 90, red);
         },
         {100, 35},
         {115, 50},
         {255, 0, 0}},
        // Positive angles turn counter-clockwise as seen, in both spaces: the bar rises to the right.
        {"world rect turned 45",
         [&](Renderer& r) {
             // Half the length is 30 pixels, so the upper end lies near (121,29), just past the
             // inside probe. The outside probe is its mirror image, which a clockwise turn would
             // paint.
             r.FillRect(DrawSpace::World, {0, 0}, {6, 0.6f}, 45, red);
         },
         {120, 30},
         {120, 70},
         {255, 0, 0}},
        {"screen rect turned 45",
         [&](Renderer& r) {
             // The same check with y pointing down: (65,35) lies about 21 pixels along the
             // 30-pixel half bar, and (65,65) is where the opposite turn would put it.
             r.FillRect(DrawSpace::Screen, {50, 50}, {60, 6}, 45, red);
         },
         {65, 35},
         {65, 65},
         {255, 0, 0}},
        {"outlined screen rect",
         [&](Renderer& r) {
             // The inside probe is on the left edge, x = 20, and the outside probe is in the
             // middle of the rectangle, which an outline must leave empty.
             r.DrawRect(DrawSpace::Screen, Rect{20, 20, 60, 40}, red, 4);
         },
         {20, 40},
         {50, 40},
         {255, 0, 0}},
        {"circle",
         [&](Renderer& r) {
             // The centre is pixel (50,50) and the radius 20 pixels. (68,68) is about 25 pixels
             // away, yet within the bounding square, so a square drawn in place of the circle
             // would fail.
             r.FillCircle(DrawSpace::World, {-5, 0}, 2, red);
         },
         {50, 35},
         {68, 68},
         {255, 0, 0}},
        {"circle outline",
         [&](Renderer& r) {
             // The ring has a radius of 30 pixels and is 4 wide, so (130,50) lies on it while the
             // centre stays black.
             r.DrawCircle(DrawSpace::World, {0, 0}, 3, red, 0.4f);
         },
         {130, 50},
         {100, 50},
         {255, 0, 0}},
        {"polygon",
         [&](Renderer& r) { r.FillPolygon(DrawSpace::World, triangle, red); },
         {110, 40},
         {135, 15},
         {255, 0, 0}},
        {"line with a width",
         [&](Renderer& r) {
             // One metre of width covers y 45 to 55. The probe at y 53 is off the centre line, so
             // a one-pixel line would miss it.
             r.DrawLine(DrawSpace::World, {-8, 0}, {8, 0}, red, 1);
         },
         {100, 53},
         {100, 40},
         {255, 0, 0}},
        {"texture tinted by half",
         [&](Renderer& r) {
             // The quad covers x 80 to 120. Half alpha over the black clear leaves 255 * 0.5,
             // about 128, of green.
             r.DrawTexture(DrawSpace::World, green, {0, 0}, {4, 4}, 0, {1, 1, 1, 0.5f});
         },
         {100, 50},
         {125, 50},
         {0, 128, 0}},
        {"clip rect",
         [&](Renderer& r) {
             r.PushClipRect(DrawSpace::Screen, {0, 0, 100, 100});
             // The fill spans the whole screen, so the black at x = 150 can come only from the
             // clip.
             r.FillRect(DrawSpace::Screen, Rect{0, 0, WIDTH, HEIGHT}, red);
             r.PopClipRect();
         },
         {50, 50},
         {150, 50},
         {255, 0, 0}},
        {"nested clips intersect",
         [&](Renderer& r) {
             // This world rectangle is pixels 0 to 100 across, and the next clip, given in screen
             // space, is 50 to 200. Their overlap is 50 to 100: x = 75 lies in both, x = 25 in the
             // first alone.
             r.PushClipRect(DrawSpace::World, {-10, -5, 10, 10}); // left half
             r.PushClipRect(DrawSpace::Screen, {50, 0, 150, 100});
             r.FillRect(DrawSpace::Screen, Rect{0, 0, WIDTH, HEIGHT}, red);
             // Two pops match the two pushes, so no clip is left over for the next case.
             r.PopClipRect();
             r.PopClipRect();
         },
         {75, 50},
         {25, 50},
         {255, 0, 0}},
    };
    for (const ShapeCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a fresh black frame, so nothing painted by an earlier case can satisfy or
        // spoil its probes.
        Image image(Shoot(c.draw));
        ASSERT_TRUE(image.Loaded());
        ASSERT_EQ(image.Width(), WIDTH);
        ASSERT_EQ(image.Height(), HEIGHT);
        Rgb in = image.At(c.inside[0], c.inside[1]);
        Rgb out = image.At(c.outside[0], c.outside[1]);
        EXPECT_TRUE(Near(in, c.expected)) << "inside " << in << " expected " << c.expected;
        EXPECT_TRUE(Near(out, {0, 0, 0})) << "outside " << out;
    }
}

TEST_F(SdlRendererTest, BlendModesCombineWithWhatIsBelow) {
    // The colour above covers the left half only. The blended result is read there, and
    // belowPixels is read on the right, where the base must be unchanged.
    struct BlendCase {
        BlendMode mode;
        Color below, above;
        Rgb belowPixels, expected;
    };
    // Worked per channel: half red over blue gives 255 * 0.5 in both red and blue; red plus green
    // gives yellow; yellow times (0.5, 1, 1) gives (128, 255, 0).
    const BlendCase cases[] = {
        {BlendMode::Alpha, {0, 0, 1}, {1, 0, 0, 0.5f}, {0, 0, 255}, {128, 0, 127}},
        {BlendMode::Additive, {1, 0, 0}, {0, 1, 0}, {255, 0, 0}, {255, 255, 0}},
        {BlendMode::Multiply, {1, 1, 0}, {0.5f, 1, 1}, {255, 255, 0}, {128, 255, 0}},
    };
    // A white texel times the tint is the tint itself, so the textured quad brings the same source
    // colour as the plain fill and both can share one table.
    const std::uint8_t whiteTexels[4] = {255, 255, 255, 255};
    TextureId white = m_renderer->CreateTexture(1, 1, whiteTexels);
    ASSERT_NE(white, 0u);
    // Plain shapes and textured quads take different paths through SDL.
    for (bool textured : {false, true}) {
        for (const BlendCase& c : cases) {
            SCOPED_TRACE(::testing::Message()
                         << "mode " << static_cast<int>(c.mode) << (textured ? " textured" : ""));
            Image image(Shoot([&](Renderer& r) {
                // The base is drawn before the mode is set and relies on a new frame not
                // inheriting the previous case's mode. Multiplied onto the black clear, the base
                // would stay black.
                r.FillRect(DrawSpace::Screen, Rect{0, 0, WIDTH, HEIGHT}, c.below);
                r.SetBlendMode(c.mode);
                if (textured) {
                    // Centred on (50,50) with a size of 100 x 100, this covers the same left half
                    // as the FillRect in the other branch.
                    r.DrawTexture(DrawSpace::Screen, white, {50, 50}, {100, 100}, 0, c.above);
                } else {
                    r.FillRect(DrawSpace::Screen, Rect{0, 0, 100, HEIGHT}, c.above);
                }
            }));
            ASSERT_TRUE(image.Loaded());
            // The blended side is allowed 3 for rounding in the blend; the untouched side is
            // allowed 1.
            EXPECT_TRUE(Near(image.At(50, 50), c.expected, 3)) << image.At(50, 50);
            EXPECT_TRUE(Near(image.At(150, 50), c.belowPixels, 1)) << image.At(150, 50);
        }
    }
}

TEST_F(SdlRendererTest, MeshVertexColoursAreInterpolated) {
    // The left corners are red and the right ones blue, so colour changes along x and stays
    // constant along y.
    const MeshVertex quad[4] = {{{0, 0}, {1, 0, 0}, {}},
                                {{WIDTH, 0}, {0, 0, 1}, {}},
                                {{WIDTH, HEIGHT}, {0, 0, 1}, {}},
                                {{0, HEIGHT}, {1, 0, 0}, {}}};
    // Two triangles share the diagonal from corner 0 to corner 2. At row 50 it passes through x =
    // 100, so the middle probe also checks that no gap shows along the seam.
    const int indices[6] = {0, 1, 2, 0, 2, 3};
    Image image(Shoot([&](Renderer& r) { r.DrawMesh(DrawSpace::Screen, quad, indices); }));
    ASSERT_TRUE(image.Loaded());
    Rgb left = image.At(5, 50), middle = image.At(100, 50), right = image.At(195, 50);
    // At x = 5 red has dropped by about 5/200, to roughly 249, and blue at x = 195 mirrors it. The
    // midpoint is half of each, about 128.
    EXPECT_GT(left.r, 230);
    EXPECT_GT(right.b, 230);
    EXPECT_NEAR(middle.r, 128, 12);
    EXPECT_NEAR(middle.b, 128, 12);
}

// Pictures shown at a size other than their raster's, flipped, cut by their uv or by the screen's edge:
// every quadrant lands where the quad puts it (the software path blits them from resampled copies).
TEST_F(SdlRendererTest, PicturesLandWhereTheirQuadPutsThemAtAnyScaleFlipAndCut) {
    // SetUp has only composed the path, and an ofstream doesn't create missing folders.
    std::filesystem::create_directories(m_dir);
    const std::string svg = (m_dir / "quarters.svg").string();
    {
        // The inner block ends the stream's life, so the file is flushed and closed before
        // LoadPicture reads it.
        std::ofstream out(svg);
        // Four 20 x 10 quadrants in different colours make a flip or shift visible. The white one
        // is 6 high, not 10, leaving a transparent strip below it where the black clear must show.
        out << R"(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="20">)"
            << R"(<rect x="0" y="0" width="20" height="10" fill="#ff0000"/>)"
            << R"(<rect x="20" y="0" width="20" height="10" fill="#00ff00"/>)"
            << R"(<rect x="0" y="10" width="20" height="10" fill="#0000ff"/>)"
            << R"(<rect x="20" y="10" width="20" height="6" fill="#ffffff"/></svg>)";
    }
    // A raster width of 40 gives a 40 x 20 picture, so a 40 x 20 quad is drawn at scale one and
    // the other sizes need resampling.
    const TextureId picture = m_renderer->LoadPicture(svg, 40);
    ASSERT_NE(picture, 0u);
    const Rgb red{255, 0, 0}, green{0, 255, 0}, blue{0, 0, 255}, white{255, 255, 255}, black{0, 0, 0};
    struct Probe {
        int x, y;
        Rgb expected;
    };
    // The uv rectangle is x, y, width, height in fractions of the picture. A negative extent
    // flips: {1, 0, -1, 1} starts at the right edge and runs left.
    struct PictureCase {
        const char* name;
        Vec2 center, size;
        Rect uv;
        std::vector<Probe> probes;
    };
    // To trace a probe, map it back through the quad. Twice its raster, the picture covers x 60 to
    // 140 and y 30 to 70, so (130,55) is source (35,12.5), white, and (130,68) is source (35,19),
    // the transparent strip. Cut by the bottom edge, the quad runs from y 75 to 115 and its halves
    // meet at 95, so y = 98 is already blue.
    const PictureCase cases[] = {
        {"twice its raster",
         {100, 50},
         {80, 40},
         {0, 0, 1, 1},
         {{70, 40, red},
          {130, 40, green},
          {70, 60, blue},
          {130, 55, white},
          {130, 68, black},
          {55, 50, black}}},
        {"at its raster's size", {100, 50}, {40, 20}, {0, 0, 1, 1}, {{85, 45, red}, {115, 45, green}}},
        {"smaller than its raster",
         {100, 50},
         {20, 10},
         {0, 0, 1, 1},
         {{94, 47, red}, {106, 47, green}, {94, 53, blue}, {112, 50, black}}},
        {"flipped across",
         {100, 50},
         {80, 40},
         {1, 0, -1, 1},
         {{70, 40, green}, {130, 40, red}, {130, 60, blue}}},
        {"flipped upside down", {100, 50}, {80, 40}, {0, 1, 1, -1}, {{70, 40, blue}, {70, 60, red}}},
        {"its right half",
         {100, 50},
         {60, 40},
         {0.5f, 0, 0.5f, 1},
         {{75, 40, green}, {125, 40, green}, {100, 55, white}}},
        {"cut by the left edge",
         {10, 50},
         {80, 40},
         {0, 0, 1, 1},
         {{5, 40, red}, {30, 40, green}, {45, 40, green}, {30, 55, white}}},
        {"cut by the bottom edge",
         {100, 95},
         {80, 40},
         {0, 0, 1, 1},
         {{70, 80, red}, {130, 80, green}, {70, 98, blue}}},
    };
    for (const PictureCase& c : cases) {
        SCOPED_TRACE(c.name);
        Image image(Shoot([&](Renderer& r) {
            // A white tint and no rotation leave the source colours as they are, so the probes can
            // expect the SVG's own values.
            r.DrawTexture(DrawSpace::Screen, picture, c.center, c.size, 0, {1, 1, 1, 1}, c.uv);
        }));
        ASSERT_TRUE(image.Loaded());
        for (const Probe& p : c.probes) {
            Rgb at = image.At(p.x, p.y);
            // The tolerance is twice the default because resampling can shift the colours a
            // little.
            EXPECT_TRUE(Near(at, p.expected, 12))
                << "at " << p.x << "," << p.y << ": " << at << " expected " << p.expected;
        }
    }
}

TEST_F(SdlRendererTest, ScreenshotSurvivesEndFrameAndMakesFolders) {
    m_renderer->BeginFrame({0, 0, 1});
    m_renderer->EndFrame();
    // None of these folders exist yet, not even m_dir, so saving succeeds only if the whole chain
    // is created.
    std::string path = (m_dir / "nested" / "deeper" / "shot.png").string();
    ASSERT_TRUE(m_renderer->SaveScreenshot(path));
    Image image(path);
    ASSERT_TRUE(image.Loaded());
    // Nothing but the clear was drawn, so the pixel must match exactly, with a tolerance of zero.
    EXPECT_TRUE(Near(image.At(0, 0), {0, 0, 255}, 0));
}

// What later opaque pictures and fills overwrite (and the opaque inside of a blended picture) is left out or
// cut to the part still seen, and a steadily tinted opaque picture is copied from a tinted copy; the frame
// comes out the same to the byte as drawn the long way: under a clip, beside text, a rotated shape and
// blended pictures.
TEST_F(SdlRendererTest, TheSoftwareShortcutsChangeNoPixel) {
    std::filesystem::create_directories(m_dir);
    auto write = [&](const char* name, const std::string& body) {
        const std::string path = (m_dir / name).string();
        // The temporary stream is destroyed at the end of this statement, so the file is complete
        // on disk before its path is returned and loaded.
        std::ofstream(path) << R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="50">)" << body
                            << "</svg>";
        return path;
    };
    // Half transparent throughout and drawn at twice its raster width, so it can hide nothing
    // beneath it and has to be resampled.
    const TextureId glass = m_renderer->LoadPicture(
        write("glass.svg", R"(<circle cx="50" cy="25" r="24" fill="#3080ff" fill-opacity="0.5"/>)"), 50);
    const TextureId wall = m_renderer->LoadPicture(
        write("wall.svg", R"(<rect width="100" height="50" fill="#a05020"/><rect x="10" y="10" width="30" )"
                          R"(height="10" fill="#ffe060"/>)"),
        100);
    // Blended, but opaque inside its rounded corners.
    const TextureId panel = m_renderer->LoadPicture(
        write("panel.svg", R"(<rect width="100" height="50" rx="8" fill="#203040"/>)"), 180);
    ASSERT_NE(glass, 0u);
    ASSERT_NE(wall, 0u);
    ASSERT_NE(panel, 0u);
    // The order of the draws is the point here: an item can be dropped or cut only because of
    // opaque ones that come after it. Moving a line changes what the counters report.
    auto frame = [&](Renderer& r) {
        // An opaque fill of the whole screen, which makes the clear beneath it invisible.
        r.FillRect(DrawSpace::Screen, {0, 0, WIDTH, HEIGHT}, {0.5f, 0.5f, 0.5f, 1});
        // Covers x 20 to 120, so the opaque fill of x 0 to 60 further down hides its left part and
        // leaves the rest to be seen.
        r.DrawTexture(DrawSpace::Screen, glass, {70, 40}, {100, 50}, 0, {1, 1, 1, 1});
        r.DrawText(DrawSpace::Screen, "Hidden", {5, 30}, 14, {1, 1, 0, 1});
        r.FillRect(DrawSpace::Screen, {100, 40}, {50, 20}, 30, {0, 1, 0, 0.7f});
        // The wall quad spans x 100 to 200, but the clip lets it paint from 130 on. It may hide
        // what lies below it only in that clipped part.
        r.PushClipRect(DrawSpace::Screen, {130, 0, 70, HEIGHT});
        r.DrawTexture(DrawSpace::Screen, wall, {150, 40}, {100, 50}, 0, {1, 1, 1, 1});
        r.PopClipRect();
        r.FillRect(DrawSpace::Screen, {0, 0, 60, HEIGHT}, {0.1f, 0.2f, 0.3f, 1});
        // Half transparent, so the fill under it still shows through and must not be cut away.
        r.FillRect(DrawSpace::Screen, {10, 10, 30, 30}, {1, 0, 0, 0.5f});
        // Tinted: the second frame running copies it from a tinted copy.
        r.DrawTexture(DrawSpace::Screen, wall, {100, 85}, {WIDTH, 30}, 0, {0.75f, 0.6f, 0.9f, 1});
        r.DrawTexture(DrawSpace::Screen, panel, {110, 50}, {180, 80}, 0, {1, 1, 1, 1});
    };
    // Renders the frame with the shortcuts on or off and returns its pixels row by row, with the
    // counts handed out through the reference.
    auto pixels = [&](bool shortcuts, SdlRenderer::ShortcutCounts& counts) {
        m_renderer->SetDrawingShortcuts(shortcuts);
        // A warm-up frame whose file is ignored: a tinted copy is used once the same tint comes
        // round again, so the second frame is the one measured.
        Shoot(frame);
        Image image(Shoot(frame));
        // Read straight after the second shot, because the counts describe the last frame alone.
        counts = m_renderer->ShortcutsLastFrame();
        std::vector<Rgb> all;
        // A picture that failed to load yields an empty list, which the size assertions below
        // catch before the comparison indexes into it.
        if (image.Loaded())
            for (int y = 0; y < HEIGHT; ++y)
                for (int x = 0; x < WIDTH; ++x)
                    all.push_back(image.At(x, y));
        return all;
    };
    SdlRenderer::ShortcutCounts plain, shortcuts;
    // The long way is drawn first and serves as the reference for the run with shortcuts.
    const std::vector<Rgb> everything = pixels(false, plain);
    const std::vector<Rgb> seen = pixels(true, shortcuts);
    ASSERT_EQ(everything.size(), size_t(WIDTH * HEIGHT));
    ASSERT_EQ(seen.size(), everything.size());
    // Differences are counted without any tolerance and checked once, so a broken shortcut gives
    // one number rather than thousands of failures.
    int differing = 0;
    for (size_t i = 0; i < seen.size(); ++i)
        differing +=
            seen[i].r != everything[i].r || seen[i].g != everything[i].g || seen[i].b != everything[i].b;
    EXPECT_EQ(differing, 0) << "pixels that differ once the shortcuts are taken";
    // Guards the reference itself: had it taken a shortcut too, the two runs could agree and prove
    // nothing.
    EXPECT_EQ(plain.skipped + plain.cut + plain.tinted, 0);
    // The clear and the text under the left fill are left out; the grey fill and the glass are cut.
    EXPECT_GE(shortcuts.skipped, 2);
    // Lower bounds, since later pictures may hide further pieces. The tinted count is exact
    // because the frame has a single tinted picture.
    EXPECT_GE(shortcuts.cut, 2);
    EXPECT_EQ(shortcuts.tinted, 1);
}

// --- Text ----------------------------------------------------------------------------------------------

struct LitBox {
    // The bounds start inside out, so the first lit pixel sets both ends. With nothing lit they
    // stay that way and count is 0, so check count before using them.
    int count = 0, minX = WIDTH, maxX = -1, minY = HEIGHT, maxY = -1;
    Rgb brightest;
};

LitBox Lit(const Image& image) {
    LitBox box;
    for (int y = 0; y < image.Height(); ++y)
        for (int x = 0; x < image.Width(); ++x) {
            Rgb c = image.At(x, y);
            // Sums below 90 out of 765 count as dark, which drops the faintest edge pixels. Pure
            // red, at 255, still passes.
            if (c.r + c.g + c.b < 90)
                continue;
            ++box.count;
            box.minX = std::min(box.minX, x);
            box.maxX = std::max(box.maxX, x);
            box.minY = std::min(box.minY, y);
            box.maxY = std::max(box.maxY, y);
            if (c.r + c.g + c.b > box.brightest.r + box.brightest.g + box.brightest.b)
                box.brightest = c;
        }
    return box;
}

// Tests here need a real font and are skipped on machines without one. The missing-font test uses
// the base fixture because it has to run anyway.
class SdlRendererTextTest : public SdlRendererTest {
protected:
    void SetUp() override {
        // The base must run first, since it creates the renderer that the test bodies use.
        SdlRendererTest::SetUp();
        if (SdlRenderer::DefaultFontPath().empty())
            GTEST_SKIP() << "no DejaVu Sans font on this machine";
    }
};

TEST_F(SdlRendererTextTest, TextIsDrawnWhereItsAlignmentPutsIt) {
    struct AlignCase {
        TextAlign align;
        const char* name;
    };
    const AlignCase cases[] = {
        {TextAlign::Left, "left"}, {TextAlign::Center, "centre"}, {TextAlign::Right, "right"}};
    Vec2 size = m_renderer->MeasureText(DrawSpace::Screen, "Emberfall", 20);
    // The bounds checked below derive from this size, so a measurement of zero or nearly zero is
    // ruled out first.
    ASSERT_GT(size.x, 40);
    ASSERT_GT(size.y, 15);
    for (const AlignCase& c : cases) {
        SCOPED_TRACE(c.name);
        Image image(Shoot([&](Renderer& r) {
            // All three alignments share the anchor (100,50): the text starts there, is centred on
            // it or ends there.
            r.DrawText(DrawSpace::Screen, "Emberfall", {100, 50}, 20, {1, 0, 0}, c.align);
        }));
        ASSERT_TRUE(image.Loaded());
        LitBox box = Lit(image);
        ASSERT_GT(box.count, 60);
        // Tinted by the colour asked for.
        EXPECT_GT(box.brightest.r, 200);
        // Pure red text over black can have no green or blue beyond rounding, so a sum of 40 or
        // more would mean the tint was lost.
        EXPECT_LT(box.brightest.g + box.brightest.b, 40);
        // The glyphs lie inside the measured box around the anchor's vertical middle.
        EXPECT_GE(box.minY, 50 - size.y / 2 - 1);
        EXPECT_LE(box.maxY, 50 + size.y / 2 + 1);
        if (c.align == TextAlign::Left) {
            // One pixel of slack for a softened edge; the right-aligned branch allows the same on
            // its side.
            EXPECT_GE(box.minX, 99);
        } else if (c.align == TextAlign::Right) {
            EXPECT_LE(box.maxX, 101);
        } else {
            EXPECT_NEAR((box.minX + box.maxX) / 2.0, 100, 4);
        }
        // The ink is a little narrower than the measured width. Requiring 80 percent of it catches
        // text that was cut short, which the one-sided checks above would let through.
        EXPECT_GT(box.maxX - box.minX, size.x * 0.8f);
    }
}

TEST_F(SdlRendererTextTest, WorldTextIsSizedInMetresAndCachedOncePerStringAndSize) {
    // At 10 pixels per metre, 2 m of text is 20 pixels high, so the world size must be the screen
    // size divided by 10. The tolerance of 0.05 m is half a pixel.
    Vec2 world = m_renderer->MeasureText(DrawSpace::World, "+25", 2);
    Vec2 screen = m_renderer->MeasureText(DrawSpace::Screen, "+25", 20);
    EXPECT_NEAR(world.x, screen.x / 10, 0.05f);
    EXPECT_NEAR(world.y, screen.y / 10, 0.05f);

    // Taken after both measurements, so whatever they cached is already included. Were colour part
    // of the cache key, the three draws below would raise the count.
    int before = m_renderer->CachedTextCount();
    Image image(Shoot([&](Renderer& r) {
        for (Color c : {Color::White(), Color::Red(), Color{0, 1, 0, 0.5f}})
            r.DrawText(DrawSpace::World, "+25", {0, 0}, 2, c, TextAlign::Center);
    }));
    EXPECT_EQ(m_renderer->CachedTextCount(),
              before); // the measured run is the drawn one, whatever the colour
    ASSERT_TRUE(image.Loaded());
    LitBox box = Lit(image);
    EXPECT_GT(box.count, 30);
    // World x = 0 is pixel column 100, where the centred text must balance.
    EXPECT_NEAR((box.minX + box.maxX) / 2.0, 100, 4);
}

TEST_F(SdlRendererTextTest, VietnameseIsOneGlyphPerCodePoint) {
    EXPECT_TRUE(m_renderer->FontHasGlyphs("Tiếng Việt: Đã chơi xong màn"));
    // Read as bytes instead of UTF-8, "ệ" would be three glyphs wide.
    float e = m_renderer->MeasureText(DrawSpace::Screen, "e", 30).x;
    float eDots = m_renderer->MeasureText(DrawSpace::Screen, "ệ", 30).x;
    // Rules out a missing glyph measured as zero wide, which would pass the upper limit below.
    EXPECT_GT(eDots, 0);
    EXPECT_LT(eDots, e * 1.5f);
    Image image(Shoot([&](Renderer& r) {
        r.DrawText(DrawSpace::Screen, "Việt", {10, 50}, 30, Color::White());
    }));
    ASSERT_TRUE(image.Loaded());
    // Measuring alone doesn't prove that anything is painted, so the accented word is drawn as
    // well and its lit pixels counted.
    EXPECT_GT(Lit(image).count, 60);
}

TEST_F(SdlRendererTest, MissingFontSkipsTextAndSaysSoOnce) {
    // Log state from earlier tests is cleared first, so the count below depends on this test
    // alone. The capture is in place before the bad path is set, so a warning at either point is
    // heard.
    Log::ResetForTests();
    LogCapture capture;
    m_renderer->SetFontPath((m_dir / "no-such-font.ttf").string());
    Image image(Shoot([&](Renderer& r) {
        r.DrawText(DrawSpace::Screen, "one", {10, 50}, 20, Color::White());
        // A second, different string makes another attempt to use the font, which must not add a
        // second warning.
        r.DrawText(DrawSpace::Screen, "two", {10, 80}, 20, Color::White());
    }));
    ASSERT_TRUE(image.Loaded());
    // The frame is still completed and saved; only the text is absent.
    EXPECT_EQ(Lit(image).count, 0);
    EXPECT_EQ(capture.Count(LogLevel::Warn), 1u);
    EXPECT_TRUE(capture.Contains("no-such-font.ttf"));
}

} // namespace

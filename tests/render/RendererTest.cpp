// The backend-independent part of drawing, seen through the null renderer: the world view's mapping, the
// clip stack, per-frame state and what reaches the backend.
#include "platform/log/Log.h"
#include "platform/render/NullRenderer.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

// Compares each axis within a small tolerance, because the mapping is done in floats and does not
// come back exact.
void ExpectNear(Vec2 actual, Vec2 expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
}

TEST(RendererTest, WorldAndScreenMapBothWays) {
    struct Case {
        const char* name;
        // The view holds its centre, half its height in metres, and a viewport in pixels; a
        // viewport left empty means the whole screen. In the last row 200 pixels show 4 m, so 50
        // pixels per metre, and the 400 pixels of width reach 4 m to each side of the centre.
        View view;
        Vec2 world;
        Vec2 screen;
    };
    // Screen 1280x720. A view 5 m high each side of its centre gives 72 pixels per metre.
    const Case cases[] = {
        {"centre maps to the middle", {{0, 0}, 5, {}}, {0, 0}, {640, 360}},
        {"up is up", {{0, 0}, 5, {}}, {0, 5}, {640, 0}},
        {"right and down", {{0, 0}, 5, {}}, {2, -1}, {640 + 144, 360 + 72}},
        {"moved camera", {{10, -3}, 5, {}}, {10, -3}, {640, 360}},
        {"zoomed out", {{0, 0}, 10, {}}, {10, 0}, {640 + 360, 360}},
        {"viewport in the right half", {{0, 0}, 5, {640, 0, 640, 720}}, {0, 0}, {960, 360}},
        {"viewport corner", {{1, 1}, 2, {100, 50, 400, 200}}, {1 - 4, 1 + 2}, {100, 50}},
    };
    NullRenderer renderer({1280, 720});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        renderer.SetWorldView(c.view);
        ExpectNear(renderer.WorldToScreen(c.world), c.screen);
        ExpectNear(renderer.ScreenToWorld(c.screen), c.world);
        // A point away from the row's own, so an error that cancels out at the centre or on an
        // axis still shows.
        ExpectNear(renderer.ScreenToWorld(renderer.WorldToScreen(c.world + Vec2{0.37f, -1.9f})),
                   c.world + Vec2{0.37f, -1.9f});
        // The visible rectangle's corners are the viewport's corners.
        Rect visible = renderer.VisibleWorldRect();
        Rect vp = renderer.ViewportPixels();
        // World y grows upwards and screen y downwards, so the top left pixel belongs to the
        // largest world y.
        ExpectNear(renderer.WorldToScreen({visible.x, visible.yMax()}), {vp.x, vp.y});
        ExpectNear(renderer.WorldToScreen({visible.xMax(), visible.y}), {vp.xMax(), vp.yMax()});
    }
}

TEST(RendererTest, ClipsIntersectAndAnEmptyClipDrawsNothing) {
    // With the view below, 10 pixels make a metre and x spans -10 to 10.
    NullRenderer renderer({200, 100});
    renderer.SetWorldView({{0, 0}, 5, {}});
    renderer.BeginFrame(Color::Black());
    EXPECT_EQ(renderer.CurrentClip(), nullptr);

    renderer.PushClipRect(DrawSpace::World, {-10, 0, 10, 5}); // upper-left quarter: pixels 0..100 x 0..50
    ASSERT_NE(renderer.CurrentClip(), nullptr);
    EXPECT_EQ(renderer.CurrentClip()->x, 0);
    EXPECT_EQ(renderer.CurrentClip()->y, 0);
    EXPECT_EQ(renderer.CurrentClip()->width, 100);
    EXPECT_EQ(renderer.CurrentClip()->height, 50);

    // Cut with the clip below it: x 80..180 meets 0..100 and leaves 20 pixels, y 40..140 meets
    // 0..50 and leaves 10.
    renderer.PushClipRect(DrawSpace::Screen, {80, 40, 100, 100});
    EXPECT_EQ(renderer.CurrentClip()->x, 80);
    EXPECT_EQ(renderer.CurrentClip()->width, 20);
    EXPECT_EQ(renderer.CurrentClip()->height, 10);

    // Columns 150..160 miss the remaining 80..100, so the clip is empty. Shapes must then add no
    // triangles, and texts must not even be recorded.
    renderer.PushClipRect(DrawSpace::Screen, {150, 0, 10, 10}); // outside the one below
    renderer.FillRect(DrawSpace::Screen, Rect{0, 0, 200, 100}, Color::Red());
    renderer.DrawText(DrawSpace::Screen, "hidden", {0, 0}, 12, Color::White());
    EXPECT_EQ(renderer.Triangles(), 0);
    EXPECT_TRUE(renderer.Texts().empty());

    // Back to the 20 by 10 clip. The rectangle counts as its full two triangles, because a clip
    // that is not empty does not change the count.
    renderer.PopClipRect();
    renderer.FillRect(DrawSpace::Screen, Rect{0, 0, 200, 100}, Color::Red());
    EXPECT_EQ(renderer.Triangles(), 2);
    renderer.PopClipRect();
    EXPECT_EQ(renderer.CurrentClip()->width, 100);

    // A new frame starts unclipped, in alpha blending, with fresh counts.
    renderer.SetBlendMode(BlendMode::Additive);
    // One clip is still pushed here, so BeginFrame has to drop it. Two frames have begun by the
    // check below and one has ended, and the frame count is 1.
    renderer.EndFrame();
    renderer.BeginFrame(Color::Black());
    EXPECT_EQ(renderer.CurrentClip(), nullptr);
    EXPECT_EQ(renderer.ClipDepth(), 0);
    EXPECT_EQ(renderer.GetBlendMode(), BlendMode::Alpha);
    EXPECT_EQ(renderer.Stats().DrawCalls(), 0);
    EXPECT_EQ(renderer.FrameCount(), 1);

    Log::ResetForTests();
    LogCapture capture;
    // The stack is empty in the new frame; an extra pop is reported as a warning.
    renderer.PopClipRect();
    EXPECT_TRUE(capture.Contains(LogLevel::Warn, "PopClipRect"));
}

TEST(RendererTest, CallsAreCountedAndTextsRecorded) {
    NullRenderer renderer({200, 100});
    renderer.SetWorldView({{0, 0}, 5, {}});
    renderer.BeginFrame(Color::Black());
    // A polygon of n corners makes n - 2 triangles, here three.
    const Vec2 pentagon[5] = {{0, 0}, {2, 0}, {3, 1}, {1, 2}, {-1, 1}};
    renderer.FillPolygon(DrawSpace::World, pentagon, Color::Red());          // 3 triangles
    renderer.DrawLine(DrawSpace::World, {0, 0}, {1, 0}, Color::Red(), 0.1f); // 2
    renderer.SetBlendMode(BlendMode::Multiply);
    renderer.FillCircle(DrawSpace::Screen, {50, 50}, 10, Color::Red());
    // Tells the blend mode of the latest draw call, so it is checked right after the circle.
    EXPECT_EQ(renderer.LastBlend(), BlendMode::Multiply);
    renderer.DrawText(DrawSpace::World, "+5", {1, 1}, 1.5f, Color::Yellow(), TextAlign::Center);

    const RenderStats& stats = renderer.Stats();
    EXPECT_EQ(stats.polygons, 1);
    EXPECT_EQ(stats.lines, 1);
    EXPECT_EQ(stats.circles, 1);
    EXPECT_EQ(stats.texts, 1);
    EXPECT_EQ(stats.DrawCalls(), 4);
    // A lower bound: three for the polygon, two for the line and at least twelve for the circle,
    // whose exact number of segments is left open.
    EXPECT_GE(stats.triangles, 3 + 2 + 12);
    ASSERT_TRUE(renderer.DrewText("+5"));
    const auto& text = renderer.Texts().front();
    // Texts are recorded in pixels even when drawn in world space: (1, 1) becomes 100 + 10 and 50
    // - 10, and the size of 1.5 m becomes 15.
    ExpectNear(text.anchor, {110, 40});
    EXPECT_NEAR(text.pixelSize, 15, 1e-3f);
    EXPECT_EQ(text.align, TextAlign::Center);
}

TEST(RendererTest, BadMeshIndicesAreRefused) {
    NullRenderer renderer;
    renderer.BeginFrame(Color::Black());
    const MeshVertex vertices[3] = {{{0, 0}, {}, {}}, {{1, 0}, {}, {}}, {{0, 1}, {}, {}}};
    // Index 3 is one past the last of the three vertices.
    const int outOfRange[3] = {0, 1, 3};
    // Four indices do not divide into triangles, although each of them is in range.
    const int notTriangles[4] = {0, 1, 2, 0};
    Log::ResetForTests();
    LogCapture capture;
    renderer.DrawMesh(DrawSpace::Screen, vertices, outOfRange);
    renderer.DrawMesh(DrawSpace::Screen, vertices, notTriangles);
    // Each bad mesh is dropped whole: the first three indices of the second list would have made a
    // valid triangle.
    EXPECT_EQ(renderer.Triangles(), 0);
    EXPECT_TRUE(capture.Contains(LogLevel::Warn, "DrawMesh"));
    // Without indices the vertices are taken in order, three to a triangle.
    renderer.DrawMesh(DrawSpace::Screen, vertices, {});
    EXPECT_EQ(renderer.Triangles(), 1);
}

} // namespace

/*
 * Turns shapes, lines, meshes and text given in world or screen space into screen pixels for a
 * backend. A shape call counts itself in the stats, converts its points, fills the shared vertex
 * and index buffers and ends in Flush, which sends them with the current blend mode and empties
 * them; text goes to the backend directly. Since the buffers are empty between calls, a shape
 * numbers its vertices from 0. BeginFrame resets stats, blend mode and clips, so these have to be
 * set anew within a frame.
 */
#include "platform/render/Renderer.h"

#include "platform/log/Log.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace platform {
namespace {

constexpr float DEG_TO_RAD = std::numbers::pi_v<float> / 180.0f;
// Sharp polyline corners are cut at this many half-widths so a near-reversal does not spike off screen.
constexpr float MITER_LIMIT = 4.0f;
// Glyph runs are rasterised at most this size; larger text is scaled up from it.
constexpr int MAX_FONT_PIXELS = 256;

std::uint8_t ToByte(float v) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

// Counter-clockwise where y points up: (1, 0) turned by 90 degrees gives (0, 1).
Vec2 Rotate(Vec2 v, float radians) {
    float c = std::cos(radians), s = std::sin(radians);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

// A quarter turn that keeps the length, so a unit direction gives a unit normal.
Vec2 Perpendicular(Vec2 d) {
    return {-d.y, d.x};
}

// The quad's corners on screen in the order top-left, top-right, bottom-right, bottom-left as seen.
void QuadCorners(const Renderer& r, DrawSpace space, Vec2 center, Vec2 size, float angleDegrees, Vec2 out[4]) {
    float hw = size.x / 2, hh = size.y / 2;
    if (space == DrawSpace::World) {
        // World y points up, so the top corners have +hh here and -hh in the screen branch. Both
        // give the same order as seen, which the texture corners in DrawTexture depend on.
        const Vec2 local[4] = {{-hw, hh}, {hw, hh}, {hw, -hh}, {-hw, -hh}};
        for (int i = 0; i < 4; ++i)
            out[i] = r.WorldToScreen(center + Rotate(local[i], angleDegrees * DEG_TO_RAD));
    } else {
        // y points down on screen, so a counter-clockwise turn as seen is a negative angle here.
        const Vec2 local[4] = {{-hw, -hh}, {hw, -hh}, {hw, hh}, {-hw, hh}};
        for (int i = 0; i < 4; ++i)
            out[i] = center + Rotate(local[i], -angleDegrees * DEG_TO_RAD);
    }
}

int CircleSegments(float radiusPixels) {
    // About one segment per 6 pixels of circumference.
    int n = static_cast<int>(std::ceil(2 * std::numbers::pi_v<float> * radiusPixels / 6.0f));
    // A radius of 20 pixels gives 21 segments. A radius of 5 would give 6 and is raised to 12 to
    // look round; 100 would give 105 and is held at 96.
    return std::clamp(n, 12, 96);
}

} // namespace

// --- Frame ---------------------------------------------------------------------------------------------

void Renderer::BeginFrame(Color clear) {
    m_stats = {};
    m_blend = BlendMode::Alpha;
    // Clips left over from the last frame are dropped, and the backend is told, so that they can't
    // cut the new frame.
    m_clips.clear();
    BackendSetClip(nullptr);
    BackendBegin(clear);
}

void Renderer::EndFrame() {
    BackendEnd();
    ++m_frames;
}

// --- View ----------------------------------------------------------------------------------------------

Rect Renderer::ViewportPixels() const {
    // A viewport without width or height stands for the whole screen.
    if (m_view.viewport.width > 0 && m_view.viewport.height > 0)
        return m_view.viewport;
    return {0, 0, static_cast<float>(m_screen.width), static_cast<float>(m_screen.height)};
}

float Renderer::PixelsPerMetre() const {
    // orthographicSize is half the visible height in metres: 720 pixels at size 5 give 72 pixels
    // per metre. The lower limit keeps a zero size from dividing by zero.
    return ViewportPixels().height / (2.0f * std::max(m_view.orthographicSize, 1e-4f));
}

// The view's centre lands in the middle of the viewport and y is flipped. On a 1280 by 720 screen
// at 72 pixels per metre, centred on the origin, (1, 2) goes to (712, 216).
Vec2 Renderer::WorldToScreen(Vec2 world) const {
    Rect vp = ViewportPixels();
    float ppm = PixelsPerMetre();
    return {vp.x + vp.width / 2 + (world.x - m_view.center.x) * ppm,
            vp.y + vp.height / 2 - (world.y - m_view.center.y) * ppm};
}

// The inverse of WorldToScreen, step by step; the two have to change together.
Vec2 Renderer::ScreenToWorld(Vec2 screen) const {
    Rect vp = ViewportPixels();
    float ppm = PixelsPerMetre();
    return {m_view.center.x + (screen.x - vp.x - vp.width / 2) / ppm,
            m_view.center.y - (screen.y - vp.y - vp.height / 2) / ppm};
}

Rect Renderer::VisibleWorldRect() const {
    Rect vp = ViewportPixels();
    float hh = std::max(m_view.orthographicSize, 1e-4f);
    // The half width follows the viewport's shape: size 5 at 1280 by 720 gives about 8.9 metres.
    float hw = vp.height > 0 ? hh * vp.width / vp.height : 0;
    return {m_view.center.x - hw, m_view.center.y - hh, 2 * hw, 2 * hh};
}

// --- Clip ----------------------------------------------------------------------------------------------

void Renderer::PushClipRect(DrawSpace space, const Rect& rect) {
    ++m_stats.clipPushes;
    Vec2 a = ToScreen(space, {rect.x, rect.y});
    Vec2 b = ToScreen(space, {rect.xMax(), rect.yMax()});
    // The y flip of world space swaps lower and upper, so the corners are sorted again. Rounding
    // puts the clip's edges on whole pixels.
    float x0 = std::round(std::min(a.x, b.x)), x1 = std::round(std::max(a.x, b.x));
    float y0 = std::round(std::min(a.y, b.y)), y1 = std::round(std::max(a.y, b.y));
    // A nested clip is cut to the one around it and so can only shrink: 80..150 inside 0..100
    // becomes 80..100.
    if (!m_clips.empty()) {
        const Rect& top = m_clips.back();
        x0 = std::max(x0, top.x);
        y0 = std::max(y0, top.y);
        x1 = std::min(x1, top.xMax());
        y1 = std::min(y1, top.yMax());
    }
    // Rectangles that don't meet are stored with zero size, not skipped, so that pushes and pops
    // still pair up.
    m_clips.push_back({x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)});
    // The backend gets a pointer to the top entry, which is valid only while that entry stays; one
    // that needs the rectangle later has to copy it.
    BackendSetClip(&m_clips.back());
}

void Renderer::PopClipRect() {
    // An unmatched pop changes nothing and is logged once, not on each frame.
    if (m_clips.empty()) {
        Log::Once("render.clip-pop", LogLevel::Warn, "render", "PopClipRect without a matching PushClipRect");
        return;
    }
    m_clips.pop_back();
    // Entries are already cut to their parents, so the one below can be restored as it is.
    BackendSetClip(m_clips.empty() ? nullptr : &m_clips.back());
}

// --- Geometry helpers ----------------------------------------------------------------------------------

void Renderer::Emit(Vec2 p, Color c, Vec2 uv) {
    m_vertices.push_back({p.x, p.y, ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a), uv.x, uv.y});
}

void Renderer::Flush(TextureId texture) {
    // Triangles hidden by an empty clip are neither sent nor counted.
    if (!m_indices.empty() && !ClipIsEmpty()) {
        m_stats.triangles += static_cast<int>(m_indices.size() / 3);
        BackendTriangles(m_vertices, m_indices, texture, m_blend);
    }
    // Emptied even when nothing was sent; leftovers would shift the vertex numbers of the next
    // shape.
    m_vertices.clear();
    m_indices.clear();
}

void Renderer::FillConvexScreen(std::span<const Vec2> points, Color color) {
    if (points.size() < 3)
        return;
    for (Vec2 p : points)
        Emit(p, color);
    // A fan from point 0, which is right only for convex outlines: four points give 0, 1, 2 and 0,
    // 2, 3. The direction of the outline makes no difference here.
    for (int i = 1; i + 1 < static_cast<int>(points.size()); ++i)
        m_indices.insert(m_indices.end(), {0, i, i + 1});
    Flush();
}

// Two vertices per point, offset along the mitred normal; each segment is a quad of two triangles.
void Renderer::StrokeScreen(std::span<const LinePoint> input, bool closed) {
    auto& pts = m_linePoints;
    pts.clear();
    for (const LinePoint& p : input) {
        // Drops points within 0.01 pixel of the last one kept, as so short a segment has no useful
        // direction for a normal.
        if (pts.empty() || (p.position - pts.back().position).SqrMagnitude() > 1e-4f)
            pts.push_back(p);
    }
    // A closed line that repeats its first point at the end would get a closing segment of no
    // length, so the copy goes.
    if (closed && pts.size() > 2 && (pts.front().position - pts.back().position).SqrMagnitude() <= 1e-4f)
        pts.pop_back();
    int n = static_cast<int>(pts.size());
    if (n < 2)
        return;
    // Closing a line of two points would only draw the same segment back over itself.
    if (n == 2)
        closed = false;

    for (int i = 0; i < n; ++i) {
        bool hasPrev = closed || i > 0, hasNext = closed || i + 1 < n;
        Vec2 p = pts[i].position;
        Vec2 nPrev, nNext;
        // Adding n - 1 before the modulo steps back one point and takes point 0 to the last one
        // without a negative index.
        if (hasPrev)
            nPrev = Perpendicular((p - pts[(i + n - 1) % n].position).Normalized());
        if (hasNext)
            nNext = Perpendicular((pts[(i + 1) % n].position - p).Normalized());
        // The end of an open line has one neighbour, whose normal serves for both sides and cuts
        // the end off square.
        if (!hasPrev)
            nPrev = nNext;
        if (!hasNext)
            nNext = nPrev;
        Vec2 miter = (nPrev + nNext).Normalized();
        // At an exact reversal the two normals cancel out and leave no direction, so the next
        // segment's normal is used.
        if (miter.SqrMagnitude() == 0)
            miter = nNext;
        // Dividing by this cosine keeps the stroke's width even through a bend: at a right angle
        // with width 10 the offset is 5 / 0.707, about 7.1. The lower limit of 1/4 caps it at 20.
        float cosHalf = std::max(Vec2::Dot(miter, nNext), 1.0f / MITER_LIMIT);
        Vec2 offset = miter * (std::max(pts[i].width, 0.0f) / 2 / cosHalf);
        Emit(p + offset, pts[i].color);
        Emit(p - offset, pts[i].color);
    }
    int segments = closed ? n : n - 1;
    for (int i = 0; i < segments; ++i) {
        int j = (i + 1) % n;
        // Point i owns vertices 2i and 2i + 1, one on each side. Segment 0 gives 0, 1, 2 and 1, 3,
        // 2; on a closed line j wraps to 0 for the last segment.
        m_indices.insert(m_indices.end(), {2 * i, 2 * i + 1, 2 * j, 2 * i + 1, 2 * j + 1, 2 * j});
    }
    Flush();
}

// Splits a text height into a whole font size and the scale that makes up the rest. Heights below
// half a pixel, and NaN, give font size 0, which callers take as nothing to draw.
void Renderer::TextPixels(float pixels, int& fontPixels, float& scale) {
    if (!(pixels >= 0.5f)) {
        fontPixels = 0;
        scale = 0;
        return;
    }
    // 20.4 pixels give font size 20 and scale 1.02; 400 is held at 256 with scale 1.5625.
    fontPixels = std::clamp(static_cast<int>(std::lround(pixels)), 1, MAX_FONT_PIXELS);
    scale = pixels / static_cast<float>(fontPixels);
}

// --- Shapes --------------------------------------------------------------------------------------------

void Renderer::FillRect(DrawSpace space, const Rect& rect, Color color) {
    ++m_stats.rects;
    // Without a rotation two opposite corners fix the rectangle; the others mix their coordinates.
    Vec2 a = ToScreen(space, {rect.x, rect.y}), b = ToScreen(space, {rect.xMax(), rect.yMax()});
    const Vec2 corners[4] = {{a.x, a.y}, {b.x, a.y}, {b.x, b.y}, {a.x, b.y}};
    FillConvexScreen(corners, color);
}

void Renderer::FillRect(DrawSpace space, Vec2 center, Vec2 size, float angleDegrees, Color color) {
    ++m_stats.rects;
    Vec2 corners[4];
    QuadCorners(*this, space, center, size, angleDegrees, corners);
    FillConvexScreen(corners, color);
}

void Renderer::DrawRect(DrawSpace space, const Rect& rect, Color color, float width) {
    DrawRect(space, rect.center(), {rect.width, rect.height}, 0, color, width);
}

void Renderer::DrawRect(DrawSpace space, Vec2 center, Vec2 size, float angleDegrees, Color color, float width) {
    ++m_stats.rects;
    Vec2 corners[4];
    QuadCorners(*this, space, center, size, angleDegrees, corners);
    // A width of 0 or less means a line of one pixel, whatever the zoom. The other shapes with a
    // single width do the same.
    float w = width > 0 ? LengthToPixels(space, width) : 1.0f;
    LinePoint line[4];
    for (int i = 0; i < 4; ++i)
        line[i] = {corners[i], w, color};
    StrokeScreen(line, true);
}

void Renderer::FillPolygon(DrawSpace space, std::span<const Vec2> points, Color color) {
    ++m_stats.polygons;
    m_points.clear();
    for (Vec2 p : points)
        m_points.push_back(ToScreen(space, p));
    // The points are filled as a fan, so the polygon has to be convex.
    FillConvexScreen(m_points, color);
}

void Renderer::DrawPolygon(DrawSpace space, std::span<const Vec2> points, Color color, float width) {
    ++m_stats.polygons;
    float w = width > 0 ? LengthToPixels(space, width) : 1.0f;
    // Has to be a buffer other than m_linePoints, which StrokeScreen clears before it reads its
    // input.
    auto& line = m_lineInput;
    line.clear();
    for (Vec2 p : points)
        line.push_back({ToScreen(space, p), w, color});
    StrokeScreen(line, true);
}

void Renderer::FillCircle(DrawSpace space, Vec2 center, float radius, Color color) {
    ++m_stats.circles;
    float r = LengthToPixels(space, radius);
    if (!(r > 0))
        return;
    Vec2 c = ToScreen(space, center);
    int n = CircleSegments(r);
    // The centre is vertex 0 and the rim is 1 to n; the modulo joins the last rim vertex back to
    // the first, so 12 segments end with 0, 12, 1.
    Emit(c, color);
    for (int i = 0; i < n; ++i) {
        float a = 2 * std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(n);
        Emit(c + Vec2{std::cos(a), std::sin(a)} * r, color);
        m_indices.insert(m_indices.end(), {0, 1 + i, 1 + (i + 1) % n});
    }
    Flush();
}

void Renderer::DrawCircle(DrawSpace space, Vec2 center, float radius, Color color, float width) {
    ++m_stats.circles;
    float r = LengthToPixels(space, radius);
    if (!(r > 0))
        return;
    Vec2 c = ToScreen(space, center);
    float w = width > 0 ? LengthToPixels(space, width) : 1.0f;
    int n = CircleSegments(r);
    auto& ring = m_lineInput;
    ring.clear();
    // The first point isn't repeated at the end, because StrokeScreen closes the ring itself.
    for (int i = 0; i < n; ++i) {
        float a = 2 * std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(n);
        ring.push_back({c + Vec2{std::cos(a), std::sin(a)} * r, w, color});
    }
    StrokeScreen(ring, true);
}

// --- Lines ---------------------------------------------------------------------------------------------

void Renderer::DrawLine(DrawSpace space, Vec2 a, Vec2 b, Color color, float width) {
    ++m_stats.lines;
    float w = width > 0 ? LengthToPixels(space, width) : 1.0f;
    const LinePoint line[2] = {{ToScreen(space, a), w, color}, {ToScreen(space, b), w, color}};
    StrokeScreen(line, false);
}

void Renderer::DrawPolyline(DrawSpace space, std::span<const Vec2> points, Color color, float width,
                            bool closed) {
    ++m_stats.lines;
    float w = width > 0 ? LengthToPixels(space, width) : 1.0f;
    auto& line = m_lineInput;
    line.clear();
    for (Vec2 p : points)
        line.push_back({ToScreen(space, p), w, color});
    StrokeScreen(line, closed);
}

void Renderer::DrawPolyline(DrawSpace space, std::span<const LinePoint> points, bool closed) {
    ++m_stats.lines;
    auto& line = m_lineInput;
    line.clear();
    // Widths are converted point by point, without the one-pixel fallback of the overload with a
    // single width.
    for (const LinePoint& p : points)
        line.push_back({ToScreen(space, p.position), LengthToPixels(space, p.width), p.color});
    StrokeScreen(line, closed);
}

// --- Meshes and textures -------------------------------------------------------------------------------

void Renderer::DrawMesh(DrawSpace space, std::span<const MeshVertex> vertices, std::span<const int> indices,
                        TextureId texture) {
    ++m_stats.meshes;
    int count = static_cast<int>(vertices.size());
    if (indices.empty()) {
        // Without indices each three vertices in a row form a triangle; one or two left over
        // aren't drawn.
        for (int i = 0; i + 2 < count; i += 3)
            m_indices.insert(m_indices.end(), {i, i + 1, i + 2});
    } else {
        // Checked before the buffers are touched, so that returning here leaves nothing behind for
        // the next shape.
        if (indices.size() % 3 != 0 ||
            std::any_of(indices.begin(), indices.end(), [count](int i) { return i < 0 || i >= count; })) {
            Log::Once("render.mesh-indices", LogLevel::Warn, "render",
                      "DrawMesh: {0} indices for {1} vertices are not whole triangles of valid vertices; "
                      "mesh skipped",
                      indices.size(), count);
            return;
        }
        m_indices.assign(indices.begin(), indices.end());
    }
    for (const MeshVertex& v : vertices)
        Emit(ToScreen(space, v.position), v.color, v.uv);
    Flush(texture);
}

void Renderer::DrawTexture(DrawSpace space, TextureId texture, Vec2 center, Vec2 size, float angleDegrees,
                           Color tint, const Rect& uv) {
    ++m_stats.textures;
    // Id 0 stands for no texture, such as after a failed load, and draws nothing rather than a
    // plain quad.
    if (texture == 0)
        return;
    Vec2 corners[4];
    QuadCorners(*this, space, center, size, angleDegrees, corners);
    // QuadCorners starts at the top-left as seen, so uv.y belongs to the top edge of the picture.
    Emit(corners[0], tint, {uv.x, uv.y});
    Emit(corners[1], tint, {uv.xMax(), uv.y});
    Emit(corners[2], tint, {uv.xMax(), uv.yMax()});
    Emit(corners[3], tint, {uv.x, uv.yMax()});
    m_indices.insert(m_indices.end(), {0, 1, 2, 0, 2, 3});
    Flush(texture);
}

// --- Text ----------------------------------------------------------------------------------------------

void Renderer::DrawText(DrawSpace space, std::string_view text, Vec2 position, float size, Color color,
                        TextAlign align, float maxWidth) {
    ++m_stats.texts;
    if (text.empty() || ClipIsEmpty())
        return;
    int fontPixels;
    float scale;
    TextPixels(LengthToPixels(space, size), fontPixels, scale);
    if (fontPixels == 0)
        return;
    int wrap = 0;
    // The backend wraps in font pixels, before scaling, so the limit is divided by the scale: 1000
    // pixels at 1.5625 become 640. It stays at least 1, since 0 means no wrapping.
    if (maxWidth > 0)
        wrap = std::max(1, static_cast<int>(LengthToPixels(space, maxWidth) / scale));
    BackendText(text, ToScreen(space, position), fontPixels, scale, color, align, wrap, m_blend);
}

// Uses the same font size, scale and wrap width as DrawText, so a measured text breaks where the
// drawn one does; the two have to change together.
Vec2 Renderer::MeasureText(DrawSpace space, std::string_view text, float size, float maxWidth) {
    if (text.empty())
        return {};
    int fontPixels;
    float scale;
    TextPixels(LengthToPixels(space, size), fontPixels, scale);
    if (fontPixels == 0)
        return {};
    int wrap = 0;
    if (maxWidth > 0)
        wrap = std::max(1, static_cast<int>(LengthToPixels(space, maxWidth) / scale));
    // The backend's answer is in font pixels: the scale makes it screen pixels, and world callers
    // get metres.
    Vec2 pixels = BackendMeasureText(text, fontPixels, wrap) * scale;
    return space == DrawSpace::World ? pixels / PixelsPerMetre() : pixels;
}

} // namespace platform

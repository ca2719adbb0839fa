#pragma once
// The drawing interface every visual component draws itself through: shapes, lines, meshes, textures and
// text, in world space (metres, y up) through the current world view or in screen space (pixels, origin at
// the top-left corner, y down). Backends: SdlRenderer (window or off-screen surface) and NullRenderer
// (tests).
//
// Each primitive names its space in its first argument, so one component cannot leak a space setting into
// the next. Lengths follow the space: widths and text sizes are metres in world space and pixels in screen
// space. Angles are degrees, counter-clockwise as seen on screen in both spaces. Rectangles (Rect) name their
// smallest-coordinate corner: the lower-left in world space, the top-left in screen space.
#include "platform/math/Vector.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class DrawSpace { World, Screen };
enum class BlendMode { Alpha, Additive, Multiply };
enum class TextAlign { Left, Center, Right };

// 0 is "no texture": meshes drawn with it use their vertex colours only.
using TextureId = std::uint32_t;

struct PixelSize {
    int width = 0, height = 0;
    bool operator==(const PixelSize&) const = default;
};

// What a camera sees: the world point at the centre of its viewport and half the visible height in metres.
// A viewport of zero width or height means the whole screen; otherwise it is in pixels from the top-left.
struct View {
    Vec2 center;
    float orthographicSize = 5;
    Rect viewport;
};

struct MeshVertex {
    Vec2 position;
    Color color;
    Vec2 uv; // 0..1 across the texture, v = 0 at the image's top row
};

// One point of a polyline: lines and trails vary width and colour along their length.
struct LinePoint {
    Vec2 position;
    float width = 0;
    Color color;
};

// What was asked of the renderer since the frame began; every backend counts the same way.
struct RenderStats {
    int rects = 0;
    int polygons = 0;
    int circles = 0;
    int lines = 0;
    int meshes = 0;
    int textures = 0;
    int texts = 0;
    int clipPushes = 0;
    int triangles = 0; // sent to the backend
    int DrawCalls() const { return rects + polygons + circles + lines + meshes + textures + texts; }
};

// A vertex as the backends receive it: screen pixels, 8-bit colour, texture coordinates.
struct ScreenVertex {
    float x = 0, y = 0;
    std::uint8_t r = 255, g = 255, b = 255, a = 255;
    float u = 0, v = 0;
};

class Renderer {
public:
    virtual ~Renderer() = default;
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // --- Frame ---------------------------------------------------------------------------------------
    // Clears to `clear`, resets the clip stack, the blend mode (Alpha) and the frame's stats.
    void BeginFrame(Color clear);
    // Shows the frame (window) or keeps it for screenshots (off-screen).
    void EndFrame();
    // The drawable size in pixels.
    PixelSize ScreenSize() const { return m_screen; }
    // Writes what has been drawn so far as a PNG; call after drawing and before EndFrame (the off-screen
    // backend keeps its pixels after EndFrame too). Creates missing parent folders. False on failure
    // (logged).
    virtual bool SaveScreenshot(const std::string& path) = 0;
    const RenderStats& Stats() const { return m_stats; }
    int FrameCount() const { return m_frames; }

    // --- World view ----------------------------------------------------------------------------------
    void SetWorldView(const View& view) { m_view = view; }
    const View& WorldView() const { return m_view; }
    // The viewport actually used, in pixels (the whole screen when the view names none).
    Rect ViewportPixels() const;
    float PixelsPerMetre() const;
    Vec2 WorldToScreen(Vec2 world) const;
    Vec2 ScreenToWorld(Vec2 screen) const;
    // The world rectangle the view shows (for visibility tests).
    Rect VisibleWorldRect() const;
    // A point or a length of `space` in screen pixels.
    Vec2 ToScreen(DrawSpace space, Vec2 p) const { return space == DrawSpace::World ? WorldToScreen(p) : p; }
    float LengthToPixels(DrawSpace space, float length) const {
        return space == DrawSpace::World ? length * PixelsPerMetre() : length;
    }

    // --- State ---------------------------------------------------------------------------------------
    // Applies to every later draw until changed; BeginFrame resets it to Alpha.
    void SetBlendMode(BlendMode mode) { m_blend = mode; }
    BlendMode GetBlendMode() const { return m_blend; }
    // Clipping for masks and scroll views: each push intersects with the current clip; a world rectangle
    // clips to its screen bounds.
    void PushClipRect(DrawSpace space, const Rect& rect);
    void PopClipRect();
    int ClipDepth() const { return static_cast<int>(m_clips.size()); }

    // --- Shapes --------------------------------------------------------------------------------------
    void FillRect(DrawSpace space, const Rect& rect, Color color);
    void FillRect(DrawSpace space, Vec2 center, Vec2 size, float angleDegrees, Color color);
    // Outlines are centred on the edge; a width of 0 draws one pixel.
    void DrawRect(DrawSpace space, const Rect& rect, Color color, float width);
    void DrawRect(DrawSpace space, Vec2 center, Vec2 size, float angleDegrees, Color color, float width);
    // Convex polygons, points in order (either winding).
    void FillPolygon(DrawSpace space, std::span<const Vec2> points, Color color);
    void DrawPolygon(DrawSpace space, std::span<const Vec2> points, Color color, float width);
    void FillCircle(DrawSpace space, Vec2 center, float radius, Color color);
    void DrawCircle(DrawSpace space, Vec2 center, float radius, Color color, float width);

    // --- Lines ---------------------------------------------------------------------------------------
    void DrawLine(DrawSpace space, Vec2 a, Vec2 b, Color color, float width);
    void DrawPolyline(DrawSpace space, std::span<const Vec2> points, Color color, float width,
                      bool closed = false);
    // Width and colour per point, blended along each segment (line and trail renderers).
    void DrawPolyline(DrawSpace space, std::span<const LinePoint> points, bool closed = false);

    // --- Meshes and textures -------------------------------------------------------------------------
    // Triangles with per-vertex colours (modulating the texture when one is given). Empty `indices` reads
    // the vertices as consecutive triangles.
    void DrawMesh(DrawSpace space, std::span<const MeshVertex> vertices, std::span<const int> indices,
                  TextureId texture = 0);
    // A textured quad tinted by `tint`. `uv` picks the part of the texture (0..1, y down the image); a
    // negative width or height flips it.
    void DrawTexture(DrawSpace space, TextureId texture, Vec2 center, Vec2 size, float angleDegrees,
                     Color tint, const Rect& uv = {0, 0, 1, 1});
    // A PNG file; the same path gives the same id. 0 on failure (logged).
    virtual TextureId LoadTexture(const std::string& path) = 0;
    // An SVG picture rasterised `width` pixels wide, its height following the picture's proportions. The
    // same path and width give the same id; a raster no draw has asked for in a while is dropped and made
    // again on demand. 0 on failure (logged).
    virtual TextureId LoadPicture(const std::string& path, int width) = 0;
    // From RGBA bytes, rows top to bottom (generated sprites, gradients). 0 on failure.
    virtual TextureId CreateTexture(int width, int height, std::span<const std::uint8_t> rgba) = 0;
    virtual PixelSize TextureSize(TextureId texture) const = 0;
    virtual void DestroyTexture(TextureId texture) = 0;

    // --- Text ----------------------------------------------------------------------------------------
    // UTF-8 text. `size` is the font size (pixels in screen space, metres in world space). The anchor is
    // the left end, the centre or the right end of the text (by `align`) at its vertical middle. A
    // `maxWidth` above 0 wraps lines longer than it; '\n' always starts a new line.
    void DrawText(DrawSpace space, std::string_view text, Vec2 position, float size, Color color,
                  TextAlign align = TextAlign::Left, float maxWidth = 0);
    // Width and height of the text's box in the units of `space`.
    Vec2 MeasureText(DrawSpace space, std::string_view text, float size, float maxWidth = 0);

protected:
    explicit Renderer(PixelSize screen) : m_screen(screen) {}
    void SetScreenSize(PixelSize size) { m_screen = size; }

    // Backend hooks, all in screen pixels.
    virtual void BackendBegin(Color clear) = 0;
    virtual void BackendEnd() = 0;
    // `clip` null = no clipping.
    virtual void BackendSetClip(const Rect* clip) = 0;
    virtual void BackendTriangles(const std::vector<ScreenVertex>& vertices, const std::vector<int>& indices,
                                  TextureId texture, BlendMode blend) = 0;
    virtual void BackendText(std::string_view text, Vec2 anchor, int pixelSize, float scale, Color color,
                             TextAlign align, int wrapPixels, BlendMode blend) = 0;
    // Size in pixels of the text drawn at `pixelSize` (before scaling).
    virtual Vec2 BackendMeasureText(std::string_view text, int pixelSize, int wrapPixels) = 0;

private:
    bool ClipIsEmpty() const {
        return !m_clips.empty() && (m_clips.back().width <= 0 || m_clips.back().height <= 0);
    }
    // Appends the vertex of screen point p.
    void Emit(Vec2 p, Color c, Vec2 uv = {});
    void Flush(TextureId texture = 0);
    void FillConvexScreen(std::span<const Vec2> screenPoints, Color color);
    void StrokeScreen(std::span<const LinePoint> screenPoints, bool closed);
    // Text size in whole pixels, clamped to what the font cache keeps, and the scale to reach `pixels`.
    static void TextPixels(float pixels, int& fontPixels, float& scale);

    PixelSize m_screen;
    View m_view;
    BlendMode m_blend = BlendMode::Alpha;
    std::vector<Rect> m_clips; // screen pixels, each already intersected with the one below
    RenderStats m_stats;
    int m_frames = 0;
    // Scratch buffers reused by every call so drawing does not allocate once warm.
    std::vector<ScreenVertex> m_vertices;
    std::vector<int> m_indices;
    std::vector<Vec2> m_points;
    std::vector<LinePoint> m_lineInput;
    std::vector<LinePoint> m_linePoints;
};

} // namespace platform

#pragma once
// The root of an interface tree. Screen canvases cover the window: their root rectangle is the screen size
// in reference units (see CanvasScaler) and their world space is screen pixels with y up, origin at the
// lower-left corner. World canvases live in the level (metres) and draw among the world's drawables by their
// sorting layer and order. The tree draws in sibling order (later siblings on top).
//
// Draw order: world canvases with the world; then screen-space-camera canvases, then overlay canvases, each
// by sorting layer and sorting order (drawn by the UI system after the world). A camera canvas draws like an
// overlay (the plane distance is kept for data only): this game's camera canvas shows nothing in 3D.
#include "platform/render/Drawable.h"
#include "platform/render/Renderer.h"

namespace platform {

enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };

class Canvas final : public Drawable {
public:
    Canvas();

    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    float planeDistance = 100;

    bool isRootCanvas() const;
    Canvas* rootCanvas();
    bool IsScreenSpace() const { return renderMode != RenderMode::WorldSpace; }
    // Screen pixels per reference unit (1 on world canvases).
    float scaleFactor() const { return m_scale; }
    // The root rectangle's size in reference units.
    Vec2 size() const;
    // The root rectangle in its own space (centred on the pivot).
    Rect rect() const;
    // The screen the canvas was last fitted to.
    PixelSize screenSize() const { return m_screen; }

    // A point of this canvas tree's world space to screen pixels (origin top-left, y down) and back.
    Vec2 WorldToScreen(Vec3 world) const;
    Vec3 ScreenToWorld(Vec2 screen) const;
    // A point of the level (metres, seen through the game view) in the root rectangle's own space: where a
    // HUD element over that point goes (anchored at the centre of the root).
    Vec2 WorldToCanvas(Vec3 levelPoint) const;
    Vec2 WorldToCanvas(Vec3 levelPoint, const View& view) const;

    // Fits a root screen canvas to the screen: size, position, scale (the UI system calls it each frame).
    void FitToScreen(PixelSize screen, const View& view);

    // World canvases draw here, called by the render system; screen canvases are drawn by the UI system.
    void Draw(Renderer& renderer) override;
    void VisitFields(FieldVisitor& v) override;

private:
    PixelSize m_screen{1280, 720};
    View m_view;
    float m_scale = 1;
};

// Fits the reference resolution to the screen. The scale is a blend, in log space, of the width ratio and the
// height ratio: match 0 keeps the reference width across the screen, 1 keeps the height. This game's UI data
// is authored at 1920x1080 with match 1 (height kept): a landscape side-scroller whose vertical layout must
// never move; wider or narrower screens show more or less reference width.
class CanvasScaler final : public Component {
public:
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
    static constexpr Vec2 DEFAULT_REFERENCE_RESOLUTION{1920, 1080};

    ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
    Vec2 referenceResolution = DEFAULT_REFERENCE_RESOLUTION;
    float matchWidthOrHeight = 1;
    // Screen pixels per reference unit in ConstantPixelSize mode.
    float scaleFactor = 1;

    float ScaleFor(PixelSize screen) const;
    void VisitFields(FieldVisitor& v) override;
};

// The view maths of the renderer without a renderer: a level point (metres) to screen pixels and back.
Vec2 ViewWorldToScreen(const View& view, PixelSize screen, Vec2 world);
Vec2 ViewScreenToWorld(const View& view, PixelSize screen, Vec2 pixel);

} // namespace platform

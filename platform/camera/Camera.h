#pragma once
// A real camera: an orthographic view of the world drawn into a rectangle of the window. Its position comes
// from its transform (cameras sit at z = -10 by convention); a CameraBrain on the same object moves it.
//
// Coordinate spaces:
//   world     metres, y up;
//   viewport  (0, 0) = lower-left and (1, 1) = upper-right of this camera's rectangle, y up like the world;
//   screen    pixels of the window, origin top-left, y down (the renderer's convention).
// The z of a viewport or screen point is the world distance in front of the camera.
#include <vector>

#include "platform/math/Vector.h"
#include "platform/scene/Component.h"
#include "platform/template/FieldVisitor.h"

namespace platform {

enum class CameraClearMode {
    SolidColor, // fills its rectangle with backgroundColor before drawing (the level camera)
    None,       // draws over what earlier cameras left (the UI camera)
};

// What the renderer needs to draw one camera.
struct CameraView {
    Vec2 centre;                // world metres
    float orthographicSize = 5; // half the view height, metres
    float aspect = 1;           // width / height of the pixel rectangle
    Rect viewport{0, 0, 1, 1};  // normalised, lower-left origin
    Rect pixelRect;             // pixels; x, y = top-left corner, y down
    float depth = 0;            // lower draws first
    CameraClearMode clearMode = CameraClearMode::SolidColor;
    Color backgroundColor;
    LayerMask cullingMask;

    // Half width and half height of the view in metres.
    Vec2 HalfExtents() const { return {orthographicSize * aspect, orthographicSize}; }
    // The world rectangle the view covers.
    Rect WorldRect() const;
};

class Camera final : public Component {
public:
    static constexpr const char* MAIN_CAMERA_TAG = "MainCamera";

    float orthographicSize = 5;
    Rect rect{0, 0, 1, 1}; // normalised viewport rectangle of the window, lower-left origin
    float depth = 0;
    CameraClearMode clearMode = CameraClearMode::SolidColor;
    Color backgroundColor{0.19f, 0.3f, 0.47f, 1};
    LayerMask cullingMask{0xFFFFFFFFu};

    // Width over height of this camera's pixel rectangle (the window's ratio for a full-screen camera).
    float aspect() const;
    Rect pixelRect() const;
    Vec2 ViewHalfExtents() const { return View().HalfExtents(); }
    Rect ViewRect() const { return View().WorldRect(); }
    CameraView View() const;

    Vec3 WorldToViewport(Vec3 world) const;
    Vec3 ViewportToWorld(Vec3 viewport) const;
    Vec3 WorldToScreen(Vec3 world) const;
    Vec3 ScreenToWorld(Vec3 screen) const;

    // True when a world-space box overlaps the view rectangle.
    bool IsVisible(const Rect& worldBounds) const;
    bool Draws(int layer) const { return cullingMask.Contains(layer); }

    // First enabled camera tagged MainCamera, else the first enabled camera; null when there is none.
    static Camera* main();
    // Enabled cameras in drawing order: by depth, then creation order.
    static std::vector<Camera*> allCameras();
    static bool IsVisibleToAnyCamera(const Rect& worldBounds);

    void VisitFields(FieldVisitor& visitor) override;
};

} // namespace platform

EMBER_ENUM_NAMES(CameraClearMode, {"SolidColor", 0}, {"None", 1})

#pragma once
// Base of everything an interface tree draws (images, texts, skeletons). A graphic draws its rectangle in
// the canvas's tree order and, with raycastTarget on, is what pointers hit.
#include "platform/math/Vector.h"
#include "platform/render/Renderer.h"
#include "platform/ui/UIBehaviour.h"

namespace platform {

class Canvas;

// Default draws colours as they are; Grey draws their luminance (locked buttons, greyed hearts).
enum class UiMaterial { Default, Grey };

// What a graphic needs while its canvas draws.
struct UiDrawContext {
    Renderer& renderer;
    const Canvas& canvas;
    // Product of the canvas groups above (0..1).
    float alpha = 1;
    // A point of the canvas tree's world space in screen pixels.
    Vec2 ToScreen(Vec3 world) const;
};

class Graphic : public UIBehaviour {
public:
    Color color = Color::White();
    bool raycastTarget = true;
    UiMaterial material = UiMaterial::Default;
    // Multiplied in by a selectable's state (normal, pressed, disabled); not data.
    Color stateTint = Color::White();

    virtual void DrawGraphic(UiDrawContext& ctx) = 0;
    // True when a point of the element's own space hits what pointers may touch (the rectangle by default).
    virtual bool HitTest(Vec2 local) const;
    // The colour drawn: colour x state tint x canvas-group alpha, greyed by the Grey material.
    Color FinalColor(float alpha) const;
    void VisitFields(FieldVisitor& v) override;

protected:
    // The corners of a local rectangle on screen: lower-left, upper-left, upper-right, lower-right.
    void ScreenCorners(const UiDrawContext& ctx, const Rect& local, Vec2 out[4]) const;
    // A local point on screen.
    Vec2 LocalToScreen(const UiDrawContext& ctx, Vec2 local) const;
};

// The luminance grey of a colour (alpha kept).
Color Greyed(Color c);

} // namespace platform

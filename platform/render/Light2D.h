#pragma once
// A decorative 2D light (lamps, the see-saw light): an additive radial gradient, full strength out to
// innerRadius and fading to nothing at outerRadius. A spot light is cut to a cone around the object's up
// direction: full strength within innerAngle, fading to nothing at outerAngle (degrees, whole cone widths).
#include "platform/render/Drawable.h"

namespace platform {

enum class Light2DType { Point, Spot };

class Light2D : public Drawable {
public:
    // A spot wider than this is drawn as a full circle.
    static constexpr float FULL_CIRCLE_ABOVE = 350;

    Light2DType lightType = Light2DType::Point;
    float intensity = 1;   // multiplies the colour (brighter up to white)
    float innerRadius = 0; // metres
    float outerRadius = 1; // metres
    float innerAngle = 360;
    float outerAngle = 360;

    Light2D() { sortingLayer = "Effects"; }

    // Strength 0..1 the light adds at a world point (the drawn gradient, for checks and gameplay reads).
    float Falloff(Vec2 worldPoint) const;
    bool IsFullCircle() const { return lightType == Light2DType::Point || outerAngle > FULL_CIRCLE_ABOVE; }

    void Draw(Renderer& renderer) override;
    Rect Bounds() const override;
    void VisitFields(FieldVisitor& v) override;

private:
    float AngularFalloff(float degreesFromUp) const;
    float RadialFalloff(float distance) const;
};

} // namespace platform

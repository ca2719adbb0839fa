#pragma once
// Level ground drawn along its object's box and polygon colliders: a fill picture tiled in world space (so
// neighbouring pieces of ground line up), a top picture (grass, snow) repeated along every edge that faces
// up, and an outline on the rest. Geometry stays what the colliders say; the art follows it.
#include <string>
#include <vector>

#include "platform/render/Drawable.h"

namespace platform {

class GroundRenderer : public Drawable {
public:
    std::string fill = "ground/dirt";     // picture address; empty draws the fill in `color` alone
    float fillTile = 1;                   // metres of world a fill picture covers, both ways
    std::string top = "ground/grass-top"; // picture along upward edges; empty for none
    float topHeight = 0.45f;              // metres; the surface line lies 40% down the picture
    float outlineWidth = 0.04f;           // metres; 0 for none
    Color outlineColor{0.17f, 0.11f, 0.07f, 1};

    void Draw(Renderer& renderer) override;
    Rect Bounds() const override;
    void VisitFields(FieldVisitor& v) override;

    // Share of a top picture above the surface line.
    static constexpr float TOP_ABOVE = 0.4f;
    // An edge faces up when its outward normal's y is at least this (slopes up to about 45 degrees).
    static constexpr float FACES_UP = 0.7f;

    // The world outlines (counter-clockwise) of the object's box and polygon colliders.
    std::vector<std::vector<Vec2>> WorldOutlines() const;
};

} // namespace platform

#pragma once
// A plain shape (box, circle or polygon) drawn at its object's transform: level geometry, placeholders,
// simple props.
#include <vector>

#include "platform/render/Drawable.h"

namespace platform {

enum class ShapeKind { Box, Circle, Polygon };

class ShapeRenderer : public Drawable {
public:
    ShapeKind shape = ShapeKind::Box;
    Vec2 size{1, 1};        // metres, box
    float radius = 0.5f;    // metres, circle
    std::vector<Vec2> points; // local metres, polygon (convex)
    Vec2 offset{};
    bool filled = true;
    float outlineWidth = 0; // metres; 0 = no outline
    Color outlineColor = Color::Black();

    void Draw(Renderer& renderer) override;
    Rect Bounds() const override;
    void VisitFields(FieldVisitor& v) override;

private:
    std::vector<Vec2> WorldOutline() const;
};

// A line of text in the world (titles, "+N" pops) or on the screen.
class TextRenderer : public Drawable {
public:
    std::string text;
    float size = 0.5f; // metres in the world, pixels on the screen
    int alignment = 1;  // 0 left, 1 centre, 2 right

    void Draw(Renderer& renderer) override;
    void VisitFields(FieldVisitor& v) override;
};

} // namespace platform

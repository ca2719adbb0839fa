#pragma once
// Small records shared by the interface toolkit: alignment inside a rectangle, pointer event data and the
// padding of layout groups.
#include "platform/math/Vector.h"
#include "platform/template/FieldVisitor.h"

namespace platform {

// Where content sits inside a rectangle (text, layout group children).
enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

// The anchor as fractions: x 0 left .. 1 right, y 0 top .. 1 bottom.
inline Vec2 AnchorFractions(TextAnchor a) {
    int i = static_cast<int>(a);
    return {float(i % 3) * 0.5f, float(i / 3) * 0.5f};
}

// What a pointer handler learns about the pointer. Positions are screen pixels (origin top-left, y down).
struct PointerEvent {
    int pointerId = 0;
    Vec2 position;
    Vec2 pressPosition;
    // Movement since the last event of this pointer, screen pixels.
    Vec2 delta;
};

// Space kept free inside a layout group's rectangle, in reference units.
struct Padding {
    float left = 0, right = 0, top = 0, bottom = 0;
    float Horizontal() const { return left + right; }
    float Vertical() const { return top + bottom; }
    void VisitFields(FieldVisitor& v);
};

} // namespace platform

// Read in data by name ("MiddleCenter").
EMBER_ENUM_NAMES(platform::TextAnchor, {"UpperLeft", 0}, {"UpperCenter", 1}, {"UpperRight", 2},
                 {"MiddleLeft", 3}, {"MiddleCenter", 4}, {"MiddleRight", 5}, {"LowerLeft", 6},
                 {"LowerCenter", 7}, {"LowerRight", 8})

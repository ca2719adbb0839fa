#pragma once
// A shape a slot can show: our skeletons draw as flat coloured figures, so attachments are boxes, circles
// and polygons, plus bounding-box polygons that only feed colliders and hit tests.
#include "platform/math/Vector.h"

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

enum class AttachmentType { Box, Circle, Polygon, BoundingBox };

struct Attachment {
    // Authored shapes are small; the loader refuses polygons with more corners.
    static constexpr size_t MAX_VERTICES = 64;
    // Corners used to draw a circle.
    static constexpr int CIRCLE_SEGMENTS = 20;

    std::string name;
    AttachmentType type = AttachmentType::Box;
    Color color;
    // The outline in the bone's space (skeleton units), counter-clockwise; boxes and circles are expanded at
    // load so every consumer reads one list.
    std::vector<Vec2> vertices;
    // Triangles over `vertices` (three indices each); empty for bounding boxes.
    std::vector<uint16_t> triangles;

    // The values as authored, for tools; `vertices` is what the runtime uses.
    float width = 0, height = 0, radius = 0, rotation = 0;
    Vec2 offset;

    bool IsVisible() const { return type != AttachmentType::BoundingBox; }

    // A box of the given size centred on `offset`, turned by `rotation` degrees about its centre.
    static Attachment MakeBox(std::string name, float width, float height, Vec2 offset, float rotation,
                              Color color);
    static Attachment MakeCircle(std::string name, float radius, Vec2 offset, Color color);
    // A polygon or bounding box from its outline in either winding (stored counter-clockwise).
    static Attachment MakePolygon(std::string name, AttachmentType type, std::vector<Vec2> outline,
                                  Color color);
};

// Signed area of an outline (positive when counter-clockwise).
float SignedArea(const std::vector<Vec2>& outline);
// Ear-clipping triangulation of a simple counter-clockwise outline; a degenerate outline falls back to a fan.
std::vector<uint16_t> Triangulate(const std::vector<Vec2>& outline);

} // namespace platform

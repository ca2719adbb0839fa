#pragma once
// A shape a slot can show: a picture of the game's art placed on its bone, or a flat coloured box, circle or
// polygon, plus bounding-box polygons that only feed colliders and hit tests. A picture whose file is
// missing draws as its frame in the attachment's colour.
#include "platform/math/Vector.h"

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

enum class AttachmentType { Box, Circle, Polygon, BoundingBox, Picture };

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
    // Pictures: the art address; boxes and pictures: one texture coordinate per vertex (v = 0 at the top).
    std::string picture;
    std::vector<Vec2> uvs;

    // The values as authored, for tools; `vertices` is what the runtime uses.
    float width = 0, height = 0, radius = 0, rotation = 0;
    Vec2 offset;
    Vec2 pivot{0.5f, 0.5f};

    bool IsVisible() const { return type != AttachmentType::BoundingBox; }

    // A box of the given size centred on `offset`, turned by `rotation` degrees about its centre.
    static Attachment MakeBox(std::string name, float width, float height, Vec2 offset, float rotation,
                              Color color);
    // A picture `width` x `height` (skeleton units) whose point `pivot` (0..1 from its lower-left corner)
    // sits at `offset` on the bone, turned by `rotation` degrees about that point.
    static Attachment MakePicture(std::string name, std::string picture, float width, float height,
                                  Vec2 offset, Vec2 pivot, float rotation, Color color);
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

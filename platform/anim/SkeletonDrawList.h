#pragma once
// What a renderer needs to draw a posed skeleton: one coloured world-space polygon per visible slot, back to
// front, with triangles over its corners.
#include "platform/anim/Attachment.h"

#include <memory>
#include <vector>

namespace platform {

class Skeleton;

struct DrawPolygon {
    std::vector<Vec2> vertices; // world space (the skeleton owner's space)
    Color color;
    // Keeps the shape's triangle list (indices into `vertices`) alive with the polygon.
    std::shared_ptr<const Attachment> attachment;
    int slot = -1;

    const std::vector<uint16_t>& Triangles() const { return attachment->triangles; }
};

// Colour a slot's shape is drawn with: skeleton tint x slot colour x attachment colour, then the fill flash
// (rgb lerped toward fillColor by fillPhase, alpha kept).
Color DrawColor(Color tint, Color slot, Color attachment, Color fill, float fillPhase);

// Appends the skeleton's visible slots after UpdateWorldTransform(); bounding boxes, hidden slots and fully
// transparent shapes are left out.
void AppendDrawList(const Skeleton& skeleton, std::vector<DrawPolygon>& out);
std::vector<DrawPolygon> BuildDrawList(const Skeleton& skeleton);

} // namespace platform

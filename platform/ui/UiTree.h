#pragma once
// Walks of one canvas tree shared by the UI system and world canvases: keeping rectangles and transforms in
// step, drawing in sibling order, and listing raycast targets in the same order.
#include <optional>
#include <vector>

#include "platform/math/Vector.h"
#include "platform/scene/Object.h"

namespace platform {

class Canvas;
class GameObject;
class Graphic;
class Renderer;
class RectTransform;

namespace ui_detail {

// Gives every object below the canvas a rectangle and writes their Transforms from them.
void SyncTree(Canvas& canvas);
void DrawCanvasTree(Canvas& canvas, Renderer& renderer);

struct RaycastTarget {
    Ref<Graphic> graphic;
    Ref<Canvas> canvas;
    // Screen rectangle (top-left corner) that masks above the graphic allow; none when unmasked.
    std::optional<Rect> clip;
};
// Raycast targets that may be hit, in draw order (the last drawn is on top).
void CollectRaycastTargets(Canvas& canvas, std::vector<RaycastTarget>& out);

// The screen bounds (pixels, top-left corner) of an element's rectangle.
Rect ScreenBounds(const Canvas& canvas, const RectTransform& rect);
bool Hits(const RaycastTarget& target, Vec2 screenPoint);

} // namespace ui_detail
} // namespace platform

/*
 * Turns a camera's transform, size and window rectangle into views and converts points between
 * world, viewport and screen space. The conversions rest on two results computed afresh on each
 * call: the pixel rectangle, and the half extents that View derives from it. Screen conversions go
 * through viewport space, which is where the y axis flips. The static functions search the scene
 * for enabled cameras on each call and keep no list.
 */
#include "platform/camera/Camera.h"

#include <algorithm>

#include "platform/device/Device.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Transform.h"

namespace platform {

Rect CameraView::WorldRect() const {
    Vec2 h = HalfExtents();
    return {centre.x - h.x, centre.y - h.y, 2 * h.x, 2 * h.y};
}

// In an 800 x 600 window the rectangle {0, 0.5, 1, 0.5} gives y = (1 - 0.5 - 0.5) * 600 = 0 and
// height 300, the upper half. A window size of 0 counts as one pixel.
Rect Camera::pixelRect() const {
    float w = float(std::max(Device::ScreenWidth(), 1));
    float h = float(std::max(Device::ScreenHeight(), 1));
    // The normalised rectangle has its origin at the lower left; pixels count from the top.
    return {rect.x * w, (1 - rect.y - rect.height) * h, rect.width * w, rect.height * h};
}

float Camera::aspect() const {
    Rect p = pixelRect();
    // An empty rectangle has no ratio; 1 avoids a division by zero and keeps the view width
    // finite.
    return p.height > 0 && p.width > 0 ? p.width / p.height : 1.f;
}

CameraView Camera::View() const {
    CameraView v;
    v.centre = transform().position().xy();
    v.orthographicSize = orthographicSize;
    v.aspect = aspect();
    v.viewport = rect;
    v.pixelRect = pixelRect();
    v.depth = depth;
    v.clearMode = clearMode;
    v.backgroundColor = backgroundColor;
    v.cullingMask = cullingMask;
    return v;
}

// With the eye at (0, 0, -10) and half extents (8, 4), world (4, 2, 0) becomes (0.75, 0.75, 10).
// An axis with no extent maps to the middle, 0.5.
Vec3 Camera::WorldToViewport(Vec3 world) const {
    Vec3 eye = transform().position();
    Vec2 h = ViewHalfExtents();
    float sx = h.x > 0 ? 0.5f / h.x : 0.f;
    float sy = h.y > 0 ? 0.5f / h.y : 0.f;
    return {(world.x - eye.x) * sx + 0.5f, (world.y - eye.y) * sy + 0.5f, world.z - eye.z};
}

Vec3 Camera::ViewportToWorld(Vec3 viewport) const {
    Vec3 eye = transform().position();
    Vec2 h = ViewHalfExtents();
    return {eye.x + (viewport.x - 0.5f) * 2 * h.x, eye.y + (viewport.y - 0.5f) * 2 * h.y, eye.z + viewport.z};
}

Vec3 Camera::WorldToScreen(Vec3 world) const {
    Vec3 v = WorldToViewport(world);
    Rect p = pixelRect();
    return {p.x + v.x * p.width, p.y + (1 - v.y) * p.height, v.z};
}

Vec3 Camera::ScreenToWorld(Vec3 screen) const {
    Rect p = pixelRect();
    // An axis without pixels falls back to viewport 0, the left or lower edge.
    float vx = p.width > 0 ? (screen.x - p.x) / p.width : 0.f;
    float vy = p.height > 0 ? 1 - (screen.y - p.y) / p.height : 0.f;
    return ViewportToWorld({vx, vy, screen.z});
}

bool Camera::IsVisible(const Rect& b) const {
    Rect v = ViewRect();
    // The comparisons include equality, so a box that only touches the edge of the view counts as
    // visible.
    return b.x <= v.xMax() && b.xMax() >= v.x && b.y <= v.yMax() && b.yMax() >= v.y;
}

Camera* Camera::main() {
    Camera* first = nullptr;
    for (Camera* c : Scene::Get().FindObjectsOfType<Camera>()) {
        if (!c->enabled())
            continue;
        if (c->gameObject().CompareTag(MAIN_CAMERA_TAG))
            return c;
        // Remembered only as the fallback; the search goes on because a tagged camera may still
        // follow.
        if (!first)
            first = c;
    }
    return first;
}

std::vector<Camera*> Camera::allCameras() {
    std::vector<Camera*> out;
    for (Camera* c : Scene::Get().FindObjectsOfType<Camera>())
        if (c->enabled())
            out.push_back(c);
    // The sort must be stable: cameras of equal depth keep the order in which the scene returned
    // them.
    std::stable_sort(out.begin(), out.end(),
                     [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    return out;
}

bool Camera::IsVisibleToAnyCamera(const Rect& worldBounds) {
    for (Camera* c : allCameras())
        if (c->IsVisible(worldBounds))
            return true;
    return false;
}

void Camera::VisitFields(FieldVisitor& v) {
    Component::VisitFields(v);
    v.Field("orthographicSize", orthographicSize);
    v.Field("rect", rect);
    v.Field("depth", depth);
    v.Field("clearMode", clearMode);
    v.Field("backgroundColor", backgroundColor);
    v.Field("cullingMask", cullingMask);
}

} // namespace platform

/*
 * Converts points between level metres, screen pixels and canvas units, and fits root screen
 * canvases to the window. FitToScreen stores the screen and view that the later conversions read,
 * so their results are as fresh as the last fit; a root world canvas also refreshes both from the
 * renderer when it draws. Pixels count y downward while a screen canvas's world space counts it
 * upward, so each crossing between them flips y against the stored screen height. The scaler
 * supplies pixels per reference unit, which FitToScreen divides out of the rectangle's size and
 * puts back as transform scale.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/template/FieldVisitor.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiTree.h"

EMBER_ENUM_NAMES(platform::RenderMode, {"ScreenSpaceOverlay", 0}, {"ScreenSpaceCamera", 1}, {"WorldSpace", 2})
EMBER_ENUM_NAMES(platform::CanvasScaler::ScaleMode, {"ConstantPixelSize", 0}, {"ScaleWithScreenSize", 1})

namespace platform {

namespace {
Rect ViewportOf(const View& view, PixelSize screen) {
    // A viewport without a positive width and height stands for the whole screen.
    if (view.viewport.width > 0 && view.viewport.height > 0)
        return view.viewport;
    return {0, 0, float(screen.width), float(screen.height)};
}
float PixelsPerMetreOf(const View& view, PixelSize screen) {
    // The view shows twice orthographicSize in height: size 5 in a 720 pixel viewport gives 72
    // pixels per metre. The floor keeps a zero or negative size from breaking the division.
    return ViewportOf(view, screen).height / (2.0f * std::max(view.orthographicSize, 1e-4f));
}
} // namespace

Vec2 ViewWorldToScreen(const View& view, PixelSize screen, Vec2 world) {
    Rect vp = ViewportOf(view, screen);
    float ppm = PixelsPerMetreOf(view, screen);
    // With the view centred on (0, 0), a 1280x720 viewport and 72 pixels per metre, world (1, 1)
    // lands on pixel (712, 288).
    return {vp.x + vp.width / 2 + (world.x - view.center.x) * ppm,
            vp.y + vp.height / 2 - (world.y - view.center.y) * ppm};
}

Vec2 ViewScreenToWorld(const View& view, PixelSize screen, Vec2 pixel) {
    Rect vp = ViewportOf(view, screen);
    float ppm = PixelsPerMetreOf(view, screen);
    return {view.center.x + (pixel.x - vp.x - vp.width / 2) / ppm,
            view.center.y - (pixel.y - vp.y - vp.height / 2) / ppm};
}

Canvas::Canvas() {
    sortingLayer = "UI";
}

bool Canvas::isRootCanvas() const {
    for (GameObject* g = gameObject().parent(); g; g = g->parent())
        if (g->GetComponent<Canvas>())
            return false;
    return true;
}

Canvas* Canvas::rootCanvas() {
    Canvas* root = this;
    // The climb does not stop at the first canvas found, so the outermost one wins.
    for (GameObject* g = gameObject().parent(); g; g = g->parent())
        if (auto* c = g->GetComponent<Canvas>())
            root = c;
    return root;
}

Vec2 Canvas::size() const {
    auto* rt = GetComponent<RectTransform>();
    return rt ? rt->size() : Vec2{};
}

Rect Canvas::rect() const {
    auto* rt = GetComponent<RectTransform>();
    return rt ? rt->rect() : Rect{};
}

Vec2 Canvas::WorldToScreen(Vec3 world) const {
    if (IsScreenSpace())
        return {world.x, float(m_screen.height) - world.y};
    return ViewWorldToScreen(m_view, m_screen, world.xy());
}

Vec3 Canvas::ScreenToWorld(Vec2 screen) const {
    float z = transform().position().z;
    if (IsScreenSpace())
        return {screen.x, float(m_screen.height) - screen.y, z};
    return {ViewScreenToWorld(m_view, m_screen, screen), z};
}

Vec2 Canvas::WorldToCanvas(Vec3 levelPoint) const {
    return WorldToCanvas(levelPoint, m_view);
}

Vec2 Canvas::WorldToCanvas(Vec3 levelPoint, const View& view) const {
    if (!IsScreenSpace())
        return transform().InverseTransformPoint(levelPoint).xy();
    // The level point is taken to a pixel through the view, flipped into the canvas's y-up world
    // space, then brought into its local space.
    Vec2 pixel = ViewWorldToScreen(view, m_screen, levelPoint.xy());
    Vec3 world{pixel.x, float(m_screen.height) - pixel.y, transform().position().z};
    return transform().InverseTransformPoint(world).xy();
}

void Canvas::FitToScreen(PixelSize screen, const View& view) {
    m_screen = screen;
    m_view = view;
    auto* rt = GetComponent<RectTransform>();
    if (!rt)
        rt = gameObject().AddComponent<RectTransform>();
    if (!IsScreenSpace() || !isRootCanvas()) {
        // World and nested canvases keep their own rectangle; the scale is reset in case the
        // canvas was fitted as a root screen canvas before.
        m_scale = 1;
        screenSpace = false;
        return;
    }
    screenSpace = true;
    auto* scaler = GetComponent<CanvasScaler>();
    m_scale = scaler && scaler->enabled() ? scaler->ScaleFor(screen) : 1.f;
    // The negated comparison also catches NaN, which would otherwise reach the divisions below.
    if (!(m_scale > 1e-6f))
        m_scale = 1;

    rt->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rt->SetPivot({0.5f, 0.5f});
    // At 1280x720 with a scale of 2/3 the rectangle becomes 1920x1080 units, and the transform
    // scale brings it back to the window's pixels.
    rt->SetSizeDelta({float(screen.width) / m_scale, float(screen.height) / m_scale});
    Transform& t = transform();
    Vec3 parentScale{1, 1, 1};
    if (Transform* p = t.parent())
        parentScale = p->lossyScale();
    // Dividing by the parent's scale leaves the canvas with m_scale overall; a zero parent axis
    // counts as 1 to avoid dividing by zero.
    Vec3 wanted{m_scale / (parentScale.x != 0 ? parentScale.x : 1),
                m_scale / (parentScale.y != 0 ? parentScale.y : 1), 1};
    if (!(t.localScale() == wanted))
        t.SetLocalScale(wanted);
    if (!(t.rotation() == Quat::Identity()))
        t.SetRotation(Quat::Identity());
    Vec3 centre{float(screen.width) / 2, float(screen.height) / 2, t.position().z};
    if (!(t.position() == centre))
        rt->SetPosition(centre);
    rt->Sync();
}

void Canvas::Draw(Renderer& renderer) {
    if (IsScreenSpace() || !isRootCanvas())
        return;
    m_view = renderer.WorldView();
    m_screen = renderer.ScreenSize();
    ui_detail::DrawCanvasTree(*this, renderer);
}

void Canvas::VisitFields(FieldVisitor& v) {
    Drawable::VisitFields(v);
    v.Field("renderMode", renderMode);
    v.Field("planeDistance", planeDistance);
}

float CanvasScaler::ScaleFor(PixelSize screen) const {
    if (uiScaleMode == ScaleMode::ConstantPixelSize)
        return scaleFactor;
    // Ratios that are zero, negative or divided by zero have no usable logarithm, so the scale
    // stays 1.
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screen.width <= 0 || screen.height <= 0)
        return 1;
    float match = std::clamp(matchWidthOrHeight, 0.f, 1.f);
    float logW = std::log2(float(screen.width) / referenceResolution.x);
    float logH = std::log2(float(screen.height) / referenceResolution.y);
    // Opposite ratios cancel in log space: 3840x540 against 1920x1080 gives logs of 1 and -1, so
    // match 0.5 yields a scale of 1.
    return std::exp2(logW + (logH - logW) * match);
}

void CanvasScaler::VisitFields(FieldVisitor& v) {
    Component::VisitFields(v);
    v.Field("uiScaleMode", uiScaleMode);
    v.Field("referenceResolution", referenceResolution);
    v.Field("matchWidthOrHeight", matchWidthOrHeight);
    v.Field("scaleFactor", scaleFactor);
}

} // namespace platform

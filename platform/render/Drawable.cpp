/*
 * Holds the sorting layer list, the drawing of shapes and text, and the render system's work for a
 * frame. Render settles the cameras, takes the view from the main one, gathers the visible
 * drawables, sorts them, and draws world items between the two hooks and screen-space items last.
 * The layer list and the installed system live in function-local statics, created on first use.
 * RegisterRenderComponents adds the component types to the registry by name.
 */
#include "platform/render/Drawable.h"
#include "platform/render/GroundRenderer.h"
#include "platform/render/SpriteShape.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "platform/camera/Camera.h"
#include "platform/camera/CameraSystem.h"
#include "platform/render/Light2D.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Renderer.h"
#include "platform/render/ShapeRenderer.h"
#include "platform/render/SortingGroup.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextMesh.h"
#include "platform/render/TrailRenderer.h"
#include "platform/scene/Scene.h"
#include "platform/template/ComponentRegistry.h"
#include "platform/template/FieldVisitor.h"

EMBER_ENUM_NAMES(platform::ShapeKind, {"Box", 0}, {"Circle", 1}, {"Polygon", 2})

namespace platform {
namespace {
// The position in this list is the drawing order: "Background" is 0 and lies at the back, "UI" is
// 7 and lies in front.
std::vector<std::string>& LayerNames() {
    static std::vector<std::string> names = {"Background", "Default", "Ground",     "Items",
                                             "Characters", "Effects", "Foreground", "UI"};
    return names;
}
// Stays null until Install; the shared pointer lets the engine hold the same object.
std::shared_ptr<RenderSystem>& Installed() {
    static std::shared_ptr<RenderSystem> s;
    return s;
}
} // namespace

// With the initial list "Items" gives 3 and an unknown name gives 1, the place of "Default". The
// fallback looks that name up again, so a list passed to SetNames must contain it.
int SortingLayers::OrderOf(std::string_view name) {
    auto& n = LayerNames();
    for (size_t i = 0; i < n.size(); ++i)
        if (n[i] == name)
            return int(i);
    return OrderOf("Default");
}
const std::vector<std::string>& SortingLayers::Names() {
    return LayerNames();
}
// Render asks for the orders anew each frame, so a new list takes effect at the next one without
// touching any drawable.
void SortingLayers::SetNames(std::vector<std::string> names) {
    LayerNames() = std::move(names);
}

// Derived classes call this from their own VisitFields; one that does not would hide these shared
// fields from the visitor.
void Drawable::VisitFields(FieldVisitor& v) {
    v.Field("sortingLayer", sortingLayer);
    v.Field("sortingOrder", sortingOrder);
    v.Field("color", color);
    v.Field("screenSpace", screenSpace);
}

// Corners are built in local space and transformed last, so the offset turns and scales with the
// object and a circle under uneven scale becomes an ellipse. A box of size (2, 1) without offset
// starts as (-1, -0.5), (1, -0.5), (1, 0.5), (-1, 0.5).
std::vector<Vec2> ShapeRenderer::WorldOutline() const {
    std::vector<Vec2> local;
    switch (shape) {
    case ShapeKind::Box: {
        Vec2 h = size * 0.5f;
        local = {offset + Vec2{-h.x, -h.y}, offset + Vec2{h.x, -h.y}, offset + Vec2{h.x, h.y},
                 offset + Vec2{-h.x, h.y}};
        break;
    }
    case ShapeKind::Circle: {
        // A circle is a polygon with corners 15 degrees apart, so its edges lie slightly inside
        // the true radius.
        constexpr int kSegments = 24;
        for (int i = 0; i < kSegments; ++i) {
            float a = float(i) / kSegments * 6.2831853f;
            local.push_back(offset + Vec2{std::cos(a), std::sin(a)} * radius);
        }
        break;
    }
    case ShapeKind::Polygon:
        for (auto p : points)
            local.push_back(offset + p);
        break;
    }
    Mat34 m = transform().localToWorldMatrix();
    for (auto& p : local)
        p = m.MultiplyPoint(Vec3{p}).xy();
    return local;
}

void ShapeRenderer::Draw(Renderer& r) {
    std::vector<Vec2> outline = WorldOutline();
    if (outline.size() < 3)
        return;
    DrawSpace space = screenSpace ? DrawSpace::Screen : DrawSpace::World;
    if (filled)
        r.FillPolygon(space, outline, color);
    // An unfilled shape is drawn as a line in its main colour, whatever its width; outlineColor
    // applies only around a fill.
    if (outlineWidth > 0 || !filled)
        r.DrawPolyline(space, outline, filled ? outlineColor : color, outlineWidth, true);
}

// Spans the corners alone; the thickness of the outline is not added.
Rect ShapeRenderer::Bounds() const {
    std::vector<Vec2> outline = WorldOutline();
    return BoundsOf(std::span<const Vec2>(outline));
}

void ShapeRenderer::VisitFields(FieldVisitor& v) {
    Drawable::VisitFields(v);
    v.Field("shape", shape);
    v.Field("size", size);
    v.Field("radius", radius);
    v.Field("points", points);
    v.Field("offset", offset);
    v.Field("filled", filled);
    v.Field("outlineWidth", outlineWidth);
    v.Field("outlineColor", outlineColor);
}

void TextRenderer::Draw(Renderer& r) {
    if (text.empty())
        return;
    // Values other than 0 and 2 centre the text.
    TextAlign align = alignment == 0   ? TextAlign::Left
                      : alignment == 2 ? TextAlign::Right
                                       : TextAlign::Center;
    // Only the position is taken from the transform, so rotation and scale do not affect the text.
    Vec3 p = transform().position();
    r.DrawText(screenSpace ? DrawSpace::Screen : DrawSpace::World, text, p.xy(), size, color, align);
}

void TextRenderer::VisitFields(FieldVisitor& v) {
    Drawable::VisitFields(v);
    v.Field("text", text);
    v.Field("size", size);
    v.Field("alignment", alignment);
}

// Repeated calls keep the one instance, so settings and hooks already placed on it survive, and
// hand it to the engine again.
RenderSystem& RenderSystem::Install() {
    auto& s = Installed();
    if (!s)
        s = std::make_shared<RenderSystem>();
    Engine::AddSystem(s);
    return *s;
}

RenderSystem* RenderSystem::Instance() {
    return Installed().get();
}

// Without a main camera the view set earlier stays in use, nothing is culled by layer and no
// camera rectangle is painted or clipped.
void RenderSystem::Render(Renderer& r) {
    // Cameras settle before anything reads them (a brain evaluates once per frame, so this costs nothing
    // when the camera system already ran), then the main camera, when there is one, decides the world view.
    CameraSystem::EvaluateBrains();
    const Camera* cam = Camera::main();
    std::optional<CameraView> camView;
    Rect camPixels;
    bool clipToCamera = false;
    if (cam) {
        camView = cam->View();
        // The camera's rectangle on this renderer (an off-screen picture may differ from the device's
        // screen).
        const PixelSize screen = r.ScreenSize();
        const Rect& v = camView->viewport;
        // The viewport is in fractions measured from the bottom, pixels are counted from the top.
        // A viewport of {0, 0, 1, 0.25} on 1920x1080 becomes y = 0.75 * 1080 = 810 with a height
        // of 270.
        camPixels = {v.x * float(screen.width), (1 - v.y - v.height) * float(screen.height),
                     v.width * float(screen.width), v.height * float(screen.height)};
        clipToCamera = !(v.x == 0 && v.y == 0 && v.width == 1 && v.height == 1);
        m_view.center = camView->centre;
        m_view.orthographicSize = camView->orthographicSize;
        m_view.viewport = clipToCamera ? camPixels : Rect{};
    }

    // One key per sorting level: the outermost sorting group first, the drawable itself last. Without groups
    // every drawable has a single key and the order is layer, order, farther z, creation.
    struct Key {
        int layer;
        int order;
        float z;
        uint64_t created;
    };
    // The pointers are used until the last draw of the frame, so neither a hook nor a Draw may
    // free a drawable on the spot.
    struct Item {
        Drawable* d;
        std::vector<Key> keys;
    };
    std::vector<Item> items;
    Scene::Get().ForEach<Drawable>([&](Drawable& d) {
        if (!d.isActiveAndEnabled() || d.IsPendingDestroy())
            return;
        // The main camera shows the world layers of its culling mask; the interface is never culled.
        if (camView && !d.screenSpace && !camView->cullingMask.Contains(d.gameObject().layer()))
            return;
        Item item{&d, {}};
        // The walk goes from the object up to its root and finds the innermost group first, hence
        // the reversal below. A drawable in group A inside group B ends up with the keys B, A,
        // itself.
        for (const GameObject* g = &d.gameObject(); g; g = g->parent()) {
            if (const SortingGroup* group = SortingGroup::On(*g))
                item.keys.push_back({SortingLayers::OrderOf(group->sortingLayer), group->sortingOrder,
                                     g->transform().position().z, group->GetInstanceID()});
        }
        std::reverse(item.keys.begin(), item.keys.end());
        item.keys.push_back({SortingLayers::OrderOf(d.sortingLayer), d.sortingOrder,
                             d.transform().position().z, d.GetInstanceID()});
        items.push_back(std::move(item));
    });
    // Keys are compared level by level. Two drawables of one group tie on its key and are settled
    // by the next level, while one outside compares with the group's key, so nothing can slip in
    // between the group's members.
    std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
        // This test must come first: the drawing loops below split the list at the first
        // screen-space item.
        if (a.d->screenSpace != b.d->screenSpace)
            return !a.d->screenSpace;
        const size_t n = std::min(a.keys.size(), b.keys.size());
        for (size_t i = 0; i < n; ++i) {
            const Key& x = a.keys[i];
            const Key& y = b.keys[i];
            if (x.layer != y.layer)
                return x.layer < y.layer;
            if (x.order != y.order)
                return x.order < y.order;
            if (x.z != y.z)
                return x.z > y.z; // farther first
            if (x.created != y.created)
                return x.created < y.created;
        }
        return a.keys.size() < b.keys.size();
    });
    if (camView && camView->clearMode == CameraClearMode::SolidColor) {
        // The frame was cleared before the camera was known: paint its own rectangle now. A full-screen
        // camera's colour also becomes the clear colour from the next frame on.
        if (!clipToCamera)
            clearColor = camView->backgroundColor;
        r.FillRect(DrawSpace::Screen, camPixels, camView->backgroundColor);
    }
    r.SetWorldView(m_view);
    // The clip encloses both hooks as well as the world drawables, and the pop below must stay
    // under the same condition to balance it.
    if (clipToCamera)
        r.PushClipRect(DrawSpace::Screen, camPixels);
    if (beforeDraw)
        beforeDraw(r);
    // Shared by both loops: the second continues where the first met a screen-space item.
    size_t i = 0;
    for (; i < items.size() && !items[i].d->screenSpace; ++i)
        items[i].d->Draw(r);
    if (afterDraw)
        afterDraw(r);
    if (clipToCamera)
        r.PopClipRect();
    // Screen-space drawables over the world, outside any camera rectangle.
    for (; i < items.size(); ++i)
        items[i].d->Draw(r);
    // Counts the drawables asked to draw, including those that draw nothing, such as an empty
    // text.
    m_drawn = items.size();
}

// The hooks are dropped as well, so nothing they captured is called after a reset. The installed
// instance itself stays.
void RenderSystem::Reset() {
    m_view = View{{0, 0}, 5.f, {0, 0, 0, 0}};
    beforeDraw = nullptr;
    afterDraw = nullptr;
    m_drawn = 0;
}

// TrailRenderer also registers its Clear method, so that it can be reached by name like the type.
void RegisterRenderComponents() {
    ComponentRegistry::Add<ShapeRenderer>("ShapeRenderer");
    ComponentRegistry::Add<TextRenderer>("TextRenderer");
    ComponentRegistry::Add<TextMesh>("TextMesh");
    ComponentRegistry::Add<SpriteRenderer>("SpriteRenderer");
    ComponentRegistry::Add<GroundRenderer>("GroundRenderer");
    ComponentRegistry::Add<SpriteShapeController>("SpriteShapeController");
    ComponentRegistry::Add<LineRenderer>("LineRenderer");
    ComponentRegistry::Add<TrailRenderer>("TrailRenderer").Method("Clear", &TrailRenderer::Clear);
    ComponentRegistry::Add<Light2D>("Light2D");
    ComponentRegistry::Add<SortingGroup>("SortingGroup");
}

} // namespace platform

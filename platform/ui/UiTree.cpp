/*
 * Three recursive walks over a canvas's objects, each handling a parent before its children and
 * siblings in child order. SyncTree gives objects rectangles and writes their transforms; the
 * drawing and collecting walks then pass inherited state (opacity, or raycast blocking and a clip)
 * down by value, so one branch cannot affect its siblings. Both skip inactive objects and take
 * mask bounds from ScreenBounds, which keeps pointer clipping in line with drawn clipping. Hits
 * later tests one collected target against a screen point.
 */
#include "platform/ui/UiTree.h"

#include <algorithm>

#include "platform/render/Renderer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/RectTransform.h"

namespace platform::ui_detail {
namespace {

// Inactive objects are synced too, unlike in the other two walks.
void SyncNode(GameObject& g) {
    auto* rt = g.GetComponent<RectTransform>();
    if (!rt)
        rt = g.AddComponent<RectTransform>();
    rt->Sync();
    for (size_t i = 0; i < g.childCount(); ++i)
        SyncNode(*g.child(i));
}

Rect Intersect(const Rect& a, const Rect& b) {
    float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
    return {x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0)};
}

void DrawNode(GameObject& g, const Canvas& canvas, Renderer& r, float alpha) {
    if (!g.activeInHierarchy())
        return;
    // Enabled groups multiply in component order: inherited 0.5 with a group of 0.5 gives 0.25. A
    // group that ignores its parents restarts from its own alpha, giving 0.5.
    for (auto* group : g.GetComponents<CanvasGroup>())
        if (group->enabled())
            alpha = group->ignoreParentGroups ? group->alpha : alpha * group->alpha;
    // This ends the whole branch, so a group further down that ignores its parents is not drawn
    // either.
    if (alpha <= 0)
        return;
    // The hooks run in a pass of their own so that what a later component changes is in place
    // before an earlier graphic on the same object draws.
    const auto& comps = g.components();
    for (size_t i = 0; i < comps.size(); ++i)
        if (auto* b = dynamic_cast<UIBehaviour*>(comps[i].get()); b && b->enabled())
            b->OnBeforeDraw();
    UiDrawContext ctx{r, canvas, alpha};
    for (size_t i = 0; i < comps.size(); ++i)
        if (auto* gr = dynamic_cast<Graphic*>(comps[i].get()); gr && gr->enabled())
            gr->DrawGraphic(ctx);
    // The clip is pushed after the object's own graphics, so it limits only the children; the flag
    // keeps each pop paired with a push.
    bool masked = false;
    if (auto* mask = g.GetComponent<RectMask>(); mask && mask->enabled()) {
        if (auto* rt = g.GetComponent<RectTransform>()) {
            r.PushClipRect(DrawSpace::Screen, ScreenBounds(canvas, *rt));
            masked = true;
        }
    }
    for (size_t i = 0; i < g.childCount(); ++i)
        DrawNode(*g.child(i), canvas, r, alpha);
    if (masked)
        r.PopClipRect();
}

void CollectNode(GameObject& g, Canvas& canvas, bool blocks, std::optional<Rect> clip,
                 std::vector<RaycastTarget>& out) {
    if (!g.activeInHierarchy())
        return;
    for (auto* group : g.GetComponents<CanvasGroup>())
        if (group->enabled())
            blocks = group->ignoreParentGroups ? group->blocksRaycasts : blocks && group->blocksRaycasts;
    // Unlike zero opacity, a false value here does not end the walk: a group below that ignores
    // its parents can turn blocking on again.
    if (blocks) {
        for (auto& c : g.components())
            if (auto* gr = dynamic_cast<Graphic*>(c.get()); gr && gr->enabled() && gr->raycastTarget)
                out.push_back({Ref<Graphic>(gr), Ref<Canvas>(&canvas), clip});
    }
    // The object's own graphics were listed with the clip from above; its mask narrows only what
    // its children get, and nested masks intersect.
    if (auto* mask = g.GetComponent<RectMask>(); mask && mask->enabled()) {
        if (auto* rt = g.GetComponent<RectTransform>()) {
            Rect b = ScreenBounds(canvas, *rt);
            clip = clip ? Intersect(*clip, b) : b;
        }
    }
    for (size_t i = 0; i < g.childCount(); ++i)
        CollectNode(*g.child(i), canvas, blocks, clip, out);
}

} // namespace

void SyncTree(Canvas& canvas) {
    GameObject& root = canvas.gameObject();
    if (!root.GetComponent<RectTransform>())
        root.AddComponent<RectTransform>();
    // A root canvas's Transform is placed by FitToScreen (screen) or by the level (world).
    for (size_t i = 0; i < root.childCount(); ++i)
        SyncNode(*root.child(i));
}

void DrawCanvasTree(Canvas& canvas, Renderer& renderer) {
    DrawNode(canvas.gameObject(), canvas, renderer, 1.f);
}

void CollectRaycastTargets(Canvas& canvas, std::vector<RaycastTarget>& out) {
    CollectNode(canvas.gameObject(), canvas, true, std::nullopt, out);
}

// Takes the minimum and maximum over all four corners, so a rotated element gets the upright box
// that encloses it.
Rect ScreenBounds(const Canvas& canvas, const RectTransform& rt) {
    Vec3 corners[4];
    rt.GetWorldCorners(corners);
    Vec2 p = canvas.WorldToScreen(corners[0]);
    float x0 = p.x, x1 = p.x, y0 = p.y, y1 = p.y;
    for (int i = 1; i < 4; ++i) {
        p = canvas.WorldToScreen(corners[i]);
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

// The clip is tested in screen pixels, the graphic in its own local space. A target whose graphic
// or canvas is gone counts as a miss.
bool Hits(const RaycastTarget& t, Vec2 screenPoint) {
    Graphic* g = t.graphic.Get();
    Canvas* c = t.canvas.Get();
    if (!g || !c || (t.clip && !t.clip->Contains(screenPoint)))
        return false;
    Vec3 world = c->ScreenToWorld(screenPoint);
    Vec2 local = g->transform().InverseTransformPoint(world).xy();
    return g->HitTest(local);
}

} // namespace platform::ui_detail

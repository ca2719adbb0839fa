/*
 * Computes an element's rectangle from its anchors, pivot and size delta, and keeps the
 * Transform's local position in step with it. Setters that change the rectangle follow one order:
 * Pull reads back a move made through the Transform, the fields change, Changed invalidates cached
 * sizes where the size or anchoring is affected, and Push writes the new local position.
 * m_written, the last position both sides agreed on, is how Pull tells an outside move from its
 * own write. Sizes are cached per hierarchy epoch and resolved through the parents on demand.
 */
#include "platform/ui/RectTransform.h"

#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/template/FieldVisitor.h"
#include "platform/ui/Canvas.h"

namespace platform {
namespace {
Vec2 Mul(Vec2 a, Vec2 b) {
    return {a.x * b.x, a.y * b.y};
}
} // namespace

// A new or removed element can change what its children anchor to.
RectTransform::RectTransform() {
    Changed();
}
RectTransform::~RectTransform() {
    Changed();
}

// Asking the parent for its rect refreshes the parent first, so a stale chain is resolved up to
// the first ancestor that is current or has no parent rectangle. Without a parent rectangle the
// size is just the size delta. With a parent 400 wide, anchors 0 to 1 and a delta of -20, the
// width is 380.
void RectTransform::Refresh() const {
    if (m_cacheEpoch == Transform::HierarchyEpoch())
        return;
    GameObject* p = gameObject().parent();
    m_cachedParent = p ? p->GetComponent<RectTransform>() : nullptr;
    m_cachedParentRect = m_cachedParent ? m_cachedParent->rect() : Rect{};
    m_cachedSize = Mul(Vec2{m_cachedParentRect.width, m_cachedParentRect.height}, m_anchorMax - m_anchorMin) +
                   m_sizeDelta;
    m_cacheEpoch = Transform::HierarchyEpoch();
}

Rect RectTransform::ParentRect() const {
    Refresh();
    return m_cachedParentRect;
}

// The result is in the parent's own space, whose origin is the parent's pivot. For a parent
// rectangle from x = -200 to 200 with anchors 0.25 and 0.75, the anchor box runs from -100 to 100,
// and a pivot of 0.5 puts the reference at 0.
Vec2 RectTransform::AnchorReference() const {
    Rect pr = ParentRect();
    Vec2 origin{pr.x, pr.y}, psize{pr.width, pr.height};
    Vec2 amin = origin + Mul(psize, m_anchorMin);
    Vec2 amax = origin + Mul(psize, m_anchorMax);
    return amin + Mul(amax - amin, m_pivot);
}

// Const because getters call it; it only touches mutable state. It must run before anchors, pivot
// or parent change, since an outside move has to be measured against the reference it was made
// under.
void RectTransform::Pull() const {
    Vec2 local = transform().localPosition().xy();
    if (!m_synced) {
        // A tree's root (a canvas) has no parent rectangle: its Transform places it from the start.
        if (parentRect())
            return;
        m_anchoredPosition = local;
        m_written = local;
        m_synced = true;
        return;
    }
    // An unchanged position keeps the anchored position even when the parent has been resized; the
    // next Push then moves the element along with its anchors.
    if (local == m_written)
        return;
    m_anchoredPosition = local - AnchorReference();
    m_written = local;
}

void RectTransform::Push() {
    Vec2 local = AnchorReference() + m_anchoredPosition;
    Vec3 current = transform().localPosition();
    // Skips the Transform write when nothing moved, except on the first sync. The z coordinate is
    // not part of the rectangle and is carried over.
    if (!m_synced || !(current.xy() == local))
        transform().SetLocalPosition({local, current.z});
    m_written = local;
    m_synced = true;
}

// Needed after a parent's rectangle changes, as nothing in the child's own fields has changed to
// cause a Push.
void RectTransform::Sync() {
    Pull();
    Push();
}

void RectTransform::SetAnchorMin(Vec2 v) {
    Pull();
    m_anchorMin = v;
    Changed();
    Push();
}
void RectTransform::SetAnchorMax(Vec2 v) {
    Pull();
    m_anchorMax = v;
    Changed();
    Push();
}
void RectTransform::SetAnchors(Vec2 min, Vec2 max) {
    Pull();
    m_anchorMin = min;
    m_anchorMax = max;
    Changed();
    Push();
}
void RectTransform::SetPivot(Vec2 v) {
    Pull();
    m_pivot = v;
    Changed();
    Push();
}
Vec2 RectTransform::anchoredPosition() const {
    Pull();
    return m_anchoredPosition;
}
void RectTransform::SetAnchoredPosition(Vec2 v) {
    Pull();
    m_anchoredPosition = v;
    Push();
}
void RectTransform::SetSizeDelta(Vec2 v) {
    Pull();
    m_sizeDelta = v;
    Changed();
    Push();
}

Vec2 RectTransform::size() const {
    Refresh();
    return m_cachedSize;
}

Rect RectTransform::rect() const {
    Vec2 s = size();
    return {-m_pivot.x * s.x, -m_pivot.y * s.y, s.x, s.y};
}

// offsetMin = lower-left corner - lower-left anchor point, both in the parent's space.
Vec2 RectTransform::offsetMin() const {
    Pull();
    return m_anchoredPosition - Mul(m_sizeDelta, m_pivot);
}
Vec2 RectTransform::offsetMax() const {
    Pull();
    return m_anchoredPosition + Mul(m_sizeDelta, Vec2{1, 1} - m_pivot);
}
// Moves the lower-left corner and leaves the upper-right where it is. With size 100, pivot 0.5 and
// anchored position 0, the corner is at -50; setting -30 gives an offset of 20, size 80 and
// position 10, so the other corner stays at 10 + 40 = 50.
void RectTransform::SetOffsetMin(Vec2 v) {
    Pull();
    Vec2 offset = v - (m_anchoredPosition - Mul(m_sizeDelta, m_pivot));
    m_sizeDelta -= offset;
    m_anchoredPosition += Mul(offset, Vec2{1, 1} - m_pivot);
    Changed();
    Push();
}
// The mirror case, with the lower-left corner fixed: from the same start, setting 70 gives size
// 120 and position 10, and 10 - 60 is still -50.
void RectTransform::SetOffsetMax(Vec2 v) {
    Pull();
    Vec2 offset = v - (m_anchoredPosition + Mul(m_sizeDelta, Vec2{1, 1} - m_pivot));
    m_sizeDelta += offset;
    m_anchoredPosition += Mul(offset, m_pivot);
    Changed();
    Push();
}

// Takes off the part of the size that the anchors already supply: for 300 units in a parent 400
// wide with anchors 0 to 1, the delta becomes -100.
void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float s) {
    Rect pr = ParentRect();
    Vec2 d = m_sizeDelta;
    if (axis == Axis::Horizontal)
        d.x = s - pr.width * (m_anchorMax.x - m_anchorMin.x);
    else
        d.y = s - pr.height * (m_anchorMax.y - m_anchorMin.y);
    SetSizeDelta(d);
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float s) {
    Pull();
    bool horizontal = edge == Edge::Left || edge == Edge::Right;
    bool far = edge == Edge::Right || edge == Edge::Top;
    float anchor = far ? 1.f : 0.f;
    if (horizontal) {
        m_anchorMin.x = m_anchorMax.x = anchor;
        m_sizeDelta.x = s;
        // The position refers to the pivot, so the part of the size between pivot and edge is
        // added. For the right edge with inset 10, size 100 and pivot 0.5 it is -10 - 50 = -60,
        // which puts the element's right side at -10. The other axis keeps its anchors and size.
        m_anchoredPosition.x = far ? -inset - s * (1 - m_pivot.x) : inset + s * m_pivot.x;
    } else {
        m_anchorMin.y = m_anchorMax.y = anchor;
        m_sizeDelta.y = s;
        m_anchoredPosition.y = far ? -inset - s * (1 - m_pivot.y) : inset + s * m_pivot.y;
    }
    Changed();
    Push();
}

Vec3 RectTransform::localScale() const {
    return transform().localScale();
}
void RectTransform::SetLocalScale(Vec3 s) {
    transform().SetLocalScale(s);
}
float RectTransform::localEulerZ() const {
    return transform().localEulerAngles().z;
}
void RectTransform::SetLocalEulerZ(float degrees) {
    Vec3 e = transform().localEulerAngles();
    transform().SetLocalEulerAngles({e.x, e.y, degrees});
}
Vec3 RectTransform::position() const {
    return transform().position();
}
void RectTransform::SetPosition(Vec3 world) {
    Pull();
    transform().SetPosition(world);
    // For a synced element the new local position now differs from m_written, so this second call
    // turns it into an anchored position.
    Pull();
}
int RectTransform::siblingIndex() const {
    return gameObject().siblingIndex();
}
void RectTransform::SetSiblingIndex(int index) {
    gameObject().SetSiblingIndex(index);
}
void RectTransform::SetAsFirstSibling() {
    gameObject().SetAsFirstSibling();
}
void RectTransform::SetAsLastSibling() {
    gameObject().SetAsLastSibling();
}

// The first Pull has to happen under the old parent. Without keepWorld the anchored position is
// kept and Push applies it to the new parent's rectangle.
void RectTransform::SetParent(RectTransform* parent, bool keepWorld) {
    Pull();
    gameObject().SetParent(parent ? &parent->gameObject() : nullptr, keepWorld);
    if (keepWorld) {
        // The Transform kept the world pose; read it back against the new parent's rectangle.
        m_written = Vec2{1e30f, 1e30f};
        // The impossible m_written forces the read-back: the local position may be numerically the
        // same under the new parent while the anchor reference differs.
        Pull();
    } else {
        Push();
    }
}

// Looks at the direct parent object only; a parent without a RectTransform gives null, even if one
// exists further up.
RectTransform* RectTransform::parentRect() const {
    Refresh();
    return m_cachedParent;
}

void RectTransform::GetWorldCorners(Vec3 out[4]) const {
    Rect r = rect();
    Mat34 m = transform().localToWorldMatrix();
    out[0] = m.MultiplyPoint({r.x, r.y, 0});
    out[1] = m.MultiplyPoint({r.x, r.yMax(), 0});
    out[2] = m.MultiplyPoint({r.xMax(), r.yMax(), 0});
    out[3] = m.MultiplyPoint({r.xMax(), r.y, 0});
}

Canvas* RectTransform::canvas() const {
    Canvas* found = nullptr;
    // The climb goes on past the first hit and overwrites it, so with nested canvases the topmost
    // one is returned.
    for (GameObject* g = &gameObject(); g; g = g->parent())
        if (auto* c = g->GetComponent<Canvas>())
            found = c;
    return found;
}

bool RectTransform::ScreenToLocal(Vec2 screenPoint, Vec2& local) const {
    Canvas* c = canvas();
    if (!c)
        return false;
    Vec3 world = c->ScreenToWorld(screenPoint);
    local = transform().InverseTransformPoint(world).xy();
    return true;
}

bool RectTransform::ContainsScreenPoint(Vec2 screenPoint) const {
    Vec2 local;
    return ScreenToLocal(screenPoint, local) && rect().Contains(local);
}

// Pull lets a visitor that saves see the current position. Changed follows the fields because a
// visitor may have replaced them; the Transform itself is updated at the next Push.
void RectTransform::VisitFields(FieldVisitor& v) {
    Pull();
    Component::VisitFields(v);
    v.Field("anchorMin", m_anchorMin);
    v.Field("anchorMax", m_anchorMax);
    v.Field("pivot", m_pivot);
    v.Field("anchoredPosition", m_anchoredPosition);
    v.Field("sizeDelta", m_sizeDelta);
    Changed();
}

} // namespace platform

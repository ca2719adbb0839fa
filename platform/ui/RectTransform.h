#pragma once
// The rectangle of an interface element, kept beside the object's Transform: anchors and pivot place it in
// its parent's rectangle, and every change writes the Transform's local position (the pivot point relative to
// the parent's pivot), so world positions, tweens and hierarchy queries work on interface objects too.
//
// Units are reference units of the canvas (see CanvasScaler); x right, y up. Anchors are fractions of the
// parent's rectangle (0, 0 = lower-left corner), the pivot a fraction of the element's own rectangle. Scale
// and rotation stay on the Transform. A move made through the Transform (a tween, SetParent keeping the
// world position) is read back into the anchored position on the next access. Before the first sync the
// fields win, except on a tree's root (no parent rectangle), whose Transform places it from the start.
#include "platform/math/Vector.h"
#include "platform/scene/Component.h"
#include "platform/scene/Transform.h"

namespace platform {

class Canvas;

class RectTransform final : public Component {
public:
    RectTransform();
    ~RectTransform() override;

    enum class Axis { Horizontal, Vertical };
    enum class Edge { Left, Right, Top, Bottom };

    Vec2 anchorMin() const { return m_anchorMin; }
    void SetAnchorMin(Vec2 v);
    Vec2 anchorMax() const { return m_anchorMax; }
    void SetAnchorMax(Vec2 v);
    void SetAnchors(Vec2 min, Vec2 max);
    Vec2 pivot() const { return m_pivot; }
    // Keeps the anchored position, so the rectangle moves around its new pivot.
    void SetPivot(Vec2 v);
    // The pivot's offset from the anchor reference point (the anchors' box at the pivot fraction).
    Vec2 anchoredPosition() const;
    void SetAnchoredPosition(Vec2 v);
    // Size minus the anchors' box size: the plain size when both anchors are equal.
    Vec2 sizeDelta() const { return m_sizeDelta; }
    void SetSizeDelta(Vec2 v);
    // Lower-left corner relative to the lower-left anchor; upper-right relative to the upper-right anchor.
    Vec2 offsetMin() const;
    void SetOffsetMin(Vec2 v);
    Vec2 offsetMax() const;
    void SetOffsetMax(Vec2 v);

    // In the element's own space: x, y = the lower-left corner relative to the pivot.
    Rect rect() const;
    Vec2 size() const;
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    // Anchors to one parent edge and places the element `inset` units inside it with this size.
    void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);

    // Forwarded to the Transform and the object.
    Vec3 localScale() const;
    void SetLocalScale(Vec3 s);
    float localEulerZ() const;
    void SetLocalEulerZ(float degrees);
    // In the canvas tree's world space: screen pixels (y up) on screen canvases, metres on world canvases.
    Vec3 position() const;
    void SetPosition(Vec3 world);
    int siblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling();
    void SetAsLastSibling();
    void SetParent(RectTransform* parent, bool keepWorld = true);
    RectTransform* parentRect() const;

    // Corners in world space: lower-left, upper-left, upper-right, lower-right.
    void GetWorldCorners(Vec3 out[4]) const;
    // A screen point (pixels, origin top-left) in this element's own space; false without a canvas.
    bool ScreenToLocal(Vec2 screenPoint, Vec2& local) const;
    bool ContainsScreenPoint(Vec2 screenPoint) const;
    // The root canvas above this element (null outside a canvas).
    Canvas* canvas() const;

    // Writes the Transform from the fields after reading back any move made through it.
    void Sync();
    void VisitFields(FieldVisitor& v) override;

private:
    Rect ParentRect() const;
    // Parent rectangle, own size and parent element, kept until the next change anywhere in the hierarchy
    // (drawing and layout read them many times a frame; each read would otherwise walk to the canvas).
    void Refresh() const;
    void Changed() { Transform::HierarchyChanged(); }
    Vec2 AnchorReference() const;
    void Pull() const;
    void Push();

    Vec2 m_anchorMin{0.5f, 0.5f};
    Vec2 m_anchorMax{0.5f, 0.5f};
    Vec2 m_pivot{0.5f, 0.5f};
    mutable Vec2 m_anchoredPosition{};
    Vec2 m_sizeDelta{100, 100};
    // The local position last written to the Transform; a different one there means someone moved it.
    mutable Vec2 m_written{};
    mutable bool m_synced = false;
    mutable uint64_t m_cacheEpoch = 0;
    mutable RectTransform* m_cachedParent = nullptr;
    mutable Rect m_cachedParentRect{};
    mutable Vec2 m_cachedSize{};
};

} // namespace platform

/*
 * Provides child selection and placement for layout groups, and the row and column layout built on
 * them. Measuring combines the children's minimum, preferred and flexible sizes into the group's
 * own; applying divides the group's actual size among the same children. Both handle x and y with
 * the same code, where axis 0 is x and axis 1 is y, and m_vertical decides which one the children
 * are stacked along. Positions are distances from the left or top edge until SetChildAlongAxis
 * converts them to anchored positions.
 */
#include "platform/ui/LayoutGroup.h"

#include <algorithm>

#include "platform/scene/GameObject.h"
#include "platform/template/FieldVisitor.h"
#include "platform/ui/LayoutRebuilder.h"
#include "platform/ui/RectTransform.h"

namespace platform {
namespace {
float At(Vec2 v, int axis) {
    return axis == 0 ? v.x : v.y;
}
void Set(Vec2& v, int axis, float value) {
    (axis == 0 ? v.x : v.y) = value;
}
} // namespace

void Padding::VisitFields(FieldVisitor& v) {
    v.Field("left", left);
    v.Field("right", right);
    v.Field("top", top);
    v.Field("bottom", bottom);
}

void LayoutGroup::VisitFields(FieldVisitor& v) {
    UIBehaviour::VisitFields(v);
    v.Field("padding", padding);
    v.Field("childAlignment", childAlignment);
}

std::vector<RectTransform*> LayoutGroup::LayoutChildren() const {
    std::vector<RectTransform*> out;
    for (GameObject* c : gameObject().children()) {
        // Only direct children are considered, in hierarchy order. Inactive ones, those waiting to
        // be destroyed and those opting out take no slot and no spacing.
        if (!c->activeSelf() || c->IsPendingDestroy() || LayoutRebuilder::IgnoresLayout(*c))
            continue;
        if (auto* rt = c->GetComponent<RectTransform>())
            out.push_back(rt);
    }
    return out;
}

void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float pos, float size) {
    Vec2 amin = child.anchorMin(), amax = child.anchorMax();
    float edge = axis == 0 ? 0.f : 1.f; // left edge for x, top edge for y
    // Both anchors move to the same edge, so the child stops stretching with its parent on this
    // axis. The other axis keeps its values.
    Set(amin, axis, edge);
    Set(amax, axis, edge);
    child.SetAnchors(amin, amax);
    Vec2 sd = child.sizeDelta();
    Set(sd, axis, size);
    child.SetSizeDelta(sd);
    Vec2 ap = child.anchoredPosition();
    float pivot = At(child.pivot(), axis);
    // The anchored position refers to the pivot, and y grows upwards while pos is measured down
    // from the top. With pos 10, size 40 and pivot 0.5, x becomes 30 and y becomes -30.
    Set(ap, axis, axis == 0 ? pos + size * pivot : -pos - size * (1 - pivot));
    child.SetAnchoredPosition(ap);
}

HorizontalOrVerticalLayoutGroup::ChildSizes HorizontalOrVerticalLayoutGroup::SizesOf(RectTransform& child,
                                                                                     int axis) const {
    bool control = axis == 0 ? childControlWidth : childControlHeight;
    bool expand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
    ChildSizes s{};
    if (control) {
        LayoutSizes ls = LayoutRebuilder::GetLayoutSizes(child.gameObject());
        s.min = At(ls.min, axis);
        // Preferred is never below the minimum, so the interpolation in ApplyLayout cannot make a
        // slot smaller than its minimum.
        s.preferred = std::max(s.min, At(ls.preferred, axis));
        s.flexible = At(ls.flexible, axis);
    } else {
        // A child the group does not resize reports its present size as both minimum and
        // preferred, so its slot cannot shrink.
        s.min = s.preferred = At(child.size(), axis);
        s.flexible = 0;
    }
    if (expand)
        s.flexible = std::max(s.flexible, 1.f);
    return s;
}

LayoutSizes HorizontalOrVerticalLayoutGroup::CalculateSizes() const {
    auto kids = LayoutChildren();
    LayoutSizes out{};
    for (int axis = 0; axis < 2; ++axis) {
        bool main = axis == (m_vertical ? 1 : 0);
        float pad = axis == 0 ? padding.Horizontal() : padding.Vertical();
        float mn = 0, pref = 0, flex = 0;
        for (auto* k : kids) {
            ChildSizes s = SizesOf(*k, axis);
            // Sizes add up along the stacking axis, while across it the largest child decides.
            // Three children of preferred width 50 with spacing 10 and padding 5 on both sides ask
            // for 150 + 20 + 10 = 180 in a row.
            if (main) {
                mn += s.min;
                pref += s.preferred;
                flex += s.flexible;
            } else {
                mn = std::max(mn, s.min);
                pref = std::max(pref, s.preferred);
                flex = std::max(flex, s.flexible);
            }
        }
        if (main && kids.size() > 1) {
            mn += spacing * float(kids.size() - 1);
            pref += spacing * float(kids.size() - 1);
        }
        Set(out.min, axis, mn + pad);
        Set(out.preferred, axis, pref + pad);
        Set(out.flexible, axis, flex);
    }
    return out;
}

void HorizontalOrVerticalLayoutGroup::ApplyLayout() {
    auto* self = rectTransform();
    auto kids = LayoutChildren();
    if (!self || kids.empty())
        return;
    Vec2 size = self->size();
    Vec2 align = AnchorFractions(childAlignment); // y measured from the top
    // Widths are set before heights are measured, so a child whose height depends on its width can
    // be measured at its new width.
    for (int axis = 0; axis < 2; ++axis) {
        bool main = axis == (m_vertical ? 1 : 0);
        bool control = axis == 0 ? childControlWidth : childControlHeight;
        float inner = At(size, axis) - (axis == 0 ? padding.Horizontal() : padding.Vertical());
        float start = axis == 0 ? padding.left : padding.top;
        float a = At(align, axis);
        if (!main) {
            for (auto* k : kids) {
                ChildSizes s = SizesOf(*k, axis);
                float childSize = At(k->size(), axis);
                if (control) {
                    // Across the stack a flexible child fills the inner size and others stop at
                    // their preferred one. With 100 available, a preferred 60 gives 60, or 100 if
                    // flexible; a minimum of 120 wins over both and overflows.
                    float upper = s.flexible > 0 ? inner : s.preferred;
                    childSize = std::max(s.min, std::min(inner, upper));
                }
                SetChildAlongAxis(*k, axis, start + (inner - childSize) * a, childSize);
            }
            continue;
        }
        std::vector<ChildSizes> sizes;
        // Spacing is in both totals from the start because gaps do not shrink; only the children's
        // sizes do.
        float minSum = spacing * float(kids.size() - 1), prefSum = minSum, flexSum = 0;
        for (auto* k : kids) {
            sizes.push_back(SizesOf(*k, axis));
            minSum += sizes.back().min;
            prefSum += sizes.back().preferred;
            flexSum += sizes.back().flexible;
        }
        // Below the preferred total the slots shrink toward their minimum; above it flexible slots share the
        // rest; without flexible slots the row is placed by the alignment.
        float t = 1, extra = 0;
        // Two children with minimum 20 and preferred 60 and a gap of 10 total 50 and 130. With 90
        // available, t = (90 - 50) / 80 = 0.5 and each slot is 40. Equal totals would divide by
        // zero, so t is 0 there and slots stay at their minimum.
        if (inner < prefSum)
            t = prefSum > minSum ? std::clamp((inner - minSum) / (prefSum - minSum), 0.f, 1.f) : 0.f;
        else
            extra = inner - prefSum;
        float used = spacing * float(kids.size() - 1);
        std::vector<float> slots;
        for (auto& s : sizes) {
            float slot = s.min + (s.preferred - s.min) * t;
            if (extra > 0 && flexSum > 0)
                slot += extra * s.flexible / flexSum;
            slots.push_back(slot);
            used += slot;
        }
        // Alignment moves the row only when space is left over. An overflowing row begins at the
        // padding and runs past the far side.
        float pos = start + (used < inner ? (inner - used) * a : 0.f);
        for (size_t i = 0; i < kids.size(); ++i) {
            // A child that keeps its own size may be smaller than its slot, for example under
            // force-expand, and is then aligned inside it. The next position advances by the slot,
            // not by the child.
            float childSize = control ? slots[i] : At(kids[i]->size(), axis);
            SetChildAlongAxis(*kids[i], axis, pos + (slots[i] - childSize) * a, childSize);
            pos += slots[i] + spacing;
        }
    }
}

void HorizontalOrVerticalLayoutGroup::VisitFields(FieldVisitor& v) {
    LayoutGroup::VisitFields(v);
    v.Field("spacing", spacing);
    v.Field("childControlWidth", childControlWidth);
    v.Field("childControlHeight", childControlHeight);
    v.Field("childForceExpandWidth", childForceExpandWidth);
    v.Field("childForceExpandHeight", childForceExpandHeight);
}

} // namespace platform

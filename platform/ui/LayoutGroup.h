#pragma once
// Base of the layout groups: they place their active children (those not ignoring layout) inside their own
// rectangle minus the padding, anchoring each child to the group's upper-left corner.
#include <vector>

#include "platform/ui/UIBehaviour.h"

namespace platform {

class RectTransform;

// Sizes an element reports to layout, reference units.
struct LayoutSizes {
    Vec2 min, preferred, flexible;
};

class LayoutGroup : public UIBehaviour {
public:
    Padding padding;
    TextAnchor childAlignment = TextAnchor::UpperLeft;

    // The group's sizes from its children.
    virtual LayoutSizes CalculateSizes() const = 0;
    void VisitFields(FieldVisitor& v) override;

protected:
    std::vector<RectTransform*> LayoutChildren() const;
    // Places a child along one axis (0 x, 1 y): `pos` from the group's left (x) or top (y) edge.
    static void SetChildAlongAxis(RectTransform& child, int axis, float pos, float size);
};

// Children in a row (horizontal) or a column (vertical) with spacing between them.
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float spacing = 0;
    // Control: the group sets the children's sizes from their layout sizes; otherwise their sizes are kept.
    bool childControlWidth = false;
    bool childControlHeight = false;
    // Expand: children share the spare space (their slots grow; controlled sizes grow with them).
    bool childForceExpandWidth = true;
    bool childForceExpandHeight = true;

    LayoutSizes CalculateSizes() const override;
    void ApplyLayout() override;
    void VisitFields(FieldVisitor& v) override;

protected:
    explicit HorizontalOrVerticalLayoutGroup(bool vertical) : m_vertical(vertical) {}

private:
    struct ChildSizes {
        float min, preferred, flexible;
    };
    ChildSizes SizesOf(RectTransform& child, int axis) const;
    bool m_vertical;
};

} // namespace platform

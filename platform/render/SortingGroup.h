#pragma once
// Sorts the drawables of a subtree as one unit: among the other drawables the subtree is placed by the
// group's sorting layer and order, and inside it the drawables keep their own order. Changeable at run time
// (an old background sent to order -2 during a theme swap).
#include <string>

#include "platform/scene/Component.h"

namespace platform {

class SortingGroup : public Component {
public:
    std::string sortingLayer = "Default";
    int sortingOrder = 0;

    void VisitFields(FieldVisitor& v) override;

    // The active, enabled group on this very object; null when none.
    static SortingGroup* On(const GameObject& object);
    // The nearest active, enabled group on the object or its ancestors; null when none.
    static SortingGroup* Of(const GameObject& object);
    static bool HasSortingGroup(const GameObject& object) { return Of(object) != nullptr; }
};

} // namespace platform

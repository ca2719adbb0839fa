/*
 * Finds the group that governs an object by testing the object itself first and then climbing its
 * parents one at a time.
 */
#include "platform/render/SortingGroup.h"

#include "platform/scene/GameObject.h"
#include "platform/template/FieldVisitor.h"

namespace platform {

void SortingGroup::VisitFields(FieldVisitor& v) {
    v.Field("sortingLayer", sortingLayer);
    v.Field("sortingOrder", sortingOrder);
}

SortingGroup* SortingGroup::On(const GameObject& object) {
    // A disabled group or one awaiting destruction is passed over, so a later one can still match.
    for (SortingGroup* g : object.GetComponents<SortingGroup>())
        if (g->isActiveAndEnabled() && !g->IsPendingDestroy())
            return g;
    return nullptr;
}

SortingGroup* SortingGroup::Of(const GameObject& object) {
    for (const GameObject* g = &object; g; g = g->parent())
        if (SortingGroup* group = On(*g))
            return group;
    return nullptr;
}

} // namespace platform

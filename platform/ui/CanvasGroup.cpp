/*
 * Visits the group's settings as fields and decides whether an object accepts interaction by
 * climbing from it through its ancestors.
 */
#include "platform/ui/CanvasGroup.h"

#include "platform/scene/GameObject.h"
#include "platform/template/FieldVisitor.h"

namespace platform {

void CanvasGroup::VisitFields(FieldVisitor& v) {
    Component::VisitFields(v);
    v.Field("alpha", alpha);
    v.Field("interactable", interactable);
    v.Field("blocksRaycasts", blocksRaycasts);
    v.Field("ignoreParentGroups", ignoreParentGroups);
}

bool CanvasGroup::AllowsInteraction(const GameObject& object) {
    for (const GameObject* g = &object; g; g = g->parent()) {
        for (auto* group : g->GetComponents<CanvasGroup>()) {
            if (!group->enabled())
                continue;
            if (!group->interactable)
                return false;
            // Tested after interactable, so a locked group still refuses even when it ignores its
            // parents.
            if (group->ignoreParentGroups)
                return true;
        }
    }
    return true;
}

} // namespace platform

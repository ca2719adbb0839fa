#pragma once
// Fades and locks a whole interface subtree: alpha multiplies every graphic below, blocksRaycasts off lets
// pointers pass through it, interactable off disables every selectable below.
#include "platform/scene/Component.h"

namespace platform {

class CanvasGroup final : public Component {
public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    // Start afresh here instead of combining with the groups above.
    bool ignoreParentGroups = false;

    void VisitFields(FieldVisitor& v) override;

    // Combined over the object and its ancestors, as the tree sees them.
    static bool AllowsInteraction(const GameObject& object);
};

} // namespace platform

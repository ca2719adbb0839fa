/*
 * Delivers a named call to a target's components through the methods their types registered,
 * counting the calls whose invoke returned true.
 */
#include "platform/message/Message.h"

#include "platform/log/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/template/ComponentRegistry.h"

namespace platform {

int SendMessage(GameObject& target, std::string_view method, const std::any& payload, SendMode mode) {
    int delivered = 0;
    bool found = false;
    // A template needs only its own active flag, not an active hierarchy.
    if (target.activeInHierarchy() || (target.isTemplate() && target.activeSelf())) {
        const auto& comps = target.components();
        // Index loop over the count at entry: a receiver may add components.
        for (size_t i = 0, n = comps.size(); i < n && i < comps.size(); ++i) {
            Component* c = comps[i].get();
            const ComponentType* type = ComponentRegistry::Of(*c);
            if (!type) continue;
            const MethodInfo* m = type->FindMethod(method);
            if (!m) continue;
            // Set before the invoke, so a receiver whose invoke returns false lowers the count but
            // is not logged as missing.
            found = true;
            if (m->invoke(*c, payload)) ++delivered;
        }
    }
    if (!found && mode == SendMode::Required) {
        Log::Error("message", "SendMessage {0} has no receiver on '{1}'", method, target.name());
    }
    return delivered;
}

} // namespace platform

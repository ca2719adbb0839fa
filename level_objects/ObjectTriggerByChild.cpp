/*
 * Crosses destroyed objects off a list and sends the key with true when the last one goes. A list
 * that is empty from the start sends nothing, since the test runs only after a removal.
 */
#include "level_objects/ObjectTriggerByChild.h"

#include <algorithm>

#include "level/GameController.h"
#include "platform/template/FieldVisitor.h"

using namespace platform;

void ObjectTriggerByChild::VisitFields(FieldVisitor& v) {
    v.Field("m_key", m_key);
    v.Field("m_childs", m_childs);
}

void ObjectTriggerByChild::Awake() {
    Listen(GameController::objectDestroyedEvent, [this](const Ref<GameObject>& gone) {
        const GameObject* g = gone.Get();
        // The pointer test needs a non-null g; without that, an entry that resolves to null would
        // match any object that also does.
        auto it = std::find_if(m_childs.begin(), m_childs.end(),
                               [&](const Ref<GameObject>& c) { return c == gone || (g && c.Get() == g); });
        if (it == m_childs.end())
            return;
        m_childs.erase(it);
        if (m_childs.empty() && !m_key.empty())
            GameController::DoTrigger(m_key, true, {});
    });
}

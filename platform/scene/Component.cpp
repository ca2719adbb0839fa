/*
 * Links a component to the scene, the routine scheduler and the type registry: enable changes are
 * reported to the scene, and routines are started and stopped with the component as their owner.
 */
#include "platform/scene/Component.h"

#include "platform/log/Log.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Transform.h"
#include "platform/template/ComponentRegistry.h"

namespace platform {

Component::~Component() = default;

Transform& Component::transform() const {
    return m_gameObject->transform();
}

void Component::SetEnabled(bool enabled) {
    if (m_enabled == enabled)
        return;
    // A component that is unattached or on a template just keeps the flag.
    m_enabled = enabled;
    if (m_gameObject && !m_gameObject->isTemplate())
        Scene::Get().OnComponentEnabledChanged(*this);
}

bool Component::isActiveAndEnabled() const {
    return m_enabled && m_gameObject && m_gameObject->activeInHierarchy();
}

RoutineHandle Component::StartCoroutine(Routine routine) {
    // The enabled flag is not tested, so a disabled component on an active object can start
    // routines.
    if (!m_gameObject || !m_gameObject->activeInHierarchy() || m_doomed) {
        Log::Warn("routine", "Coroutine couldn't be started because the game object '{0}' is inactive",
                  m_gameObject ? m_gameObject->name() : std::string("?"));
        return {};
    }
    return Routines::Start(this, std::move(routine));
}

void Component::StopAllCoroutines() {
    Routines::StopAllOf(this);
}

const std::string& Component::TypeName() const {
    static const std::string none;
    const ComponentType* t = ComponentRegistry::Of(*this);
    return t ? t->name : none;
}

} // namespace platform

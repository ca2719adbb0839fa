/*
 * Scales the manager's shared shake offset by this listener's own gain, so listeners can feel the
 * same impulses differently.
 */
#include "platform/camera/ImpulseListener.h"

#include "platform/camera/ImpulseManager.h"
#include "platform/template/FieldVisitor.h"

namespace platform {

Vec2 ImpulseListener::Offset() const {
    return ImpulseManager::CurrentOffset() * gain;
}

void ImpulseListener::VisitFields(FieldVisitor& v) {
    Component::VisitFields(v);
    v.Field("gain", gain);
}

} // namespace platform

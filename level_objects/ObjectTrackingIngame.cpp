/*
 * Reports its tracking key at the first contact of any collider; m_done holds back contacts that
 * arrive before the object is gone, and an empty key reports nothing.
 */
#include "level_objects/ObjectTrackingIngame.h"

#include "core/CoreHooks.h"
#include "platform/scene/Scene.h"
#include "platform/template/FieldVisitor.h"

using namespace platform;

void ObjectTrackingIngame::VisitFields(FieldVisitor& v) {
    v.Field("m_keyTracking", m_keyTracking);
}

void ObjectTrackingIngame::OnTriggerEnter2D(Collider2D&) {
    if (m_done)
        return;
    m_done = true;
    if (!m_keyTracking.empty())
        TrackingHooks::IngameAction(m_keyTracking);
    Destroy(&gameObject());
}

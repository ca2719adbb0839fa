#include "level_objects/STPlatformCatcher.h"

#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"

using namespace platform;

void STPlatformCatcher::VisitFields(FieldVisitor& v) {
    v.Field("m_contactFilter", m_contactFilter);
}

void STPlatformCatcher::Awake() {
    m_rigidbody = GetComponent<Rigidbody2D>();
}

void STPlatformCatcher::FixedUpdate(float) {
    if (Rigidbody2D* body = m_rigidbody.Get())
        Catch(*body);
}

void STPlatformCatcher::Catch(Rigidbody2D& body) {
    ContactFilter2D filter = ContactFilter2D::FromMask(m_contactFilter.value);
    filter.SetUseTriggers(false);
    m_objects.Scan(body, filter, RiderTable::kCatchThreshold, &transform());
}

void STPlatformCatcher::RemovePlayer() {
    m_objects.ReleasePlayers(transform());
}

// A hidden or removed platform must not take its riders with it. When the whole tree goes (a level closing)
// the riders go with it and nothing is handed back.
void STPlatformCatcher::OnDisable() {
    if (!gameObject().IsPendingDestroy())
        m_objects.ReleaseAll(transform());
}

void STPlatformCatcher::OnDestroy(DestroyReason) {
    m_objects = RiderTable();
}

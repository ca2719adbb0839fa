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

// A platform on its way out (it still runs until the end of the frame) catches nobody new.
void STPlatformCatcher::FixedUpdate(float) {
    if (gameObject().IsPendingDestroy())
        return;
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

// A hidden or removed platform must not take its riders with it. One about to be destroyed hands them out of
// its tree first; when the level itself goes they go with it.
void STPlatformCatcher::OnDisable() {
    if (!gameObject().IsPendingDestroy())
        m_objects.ReleaseAll(transform());
}

void STPlatformCatcher::OnBeforeDestroy(GameObject& root) {
    m_objects.ReleaseBeforeDestroy(transform(), root);
}

void STPlatformCatcher::OnDestroy(DestroyReason) {
    m_objects = RiderTable();
}

/*
 * Teleports the player on contact and disarms its own collider first, so that one visit cannot
 * fire twice. When the teleport cover reports that it has closed, a zone that still exists and is
 * active waits REARM_SECONDS and arms itself again.
 */
#include "level_objects/ObjectTeleportMask.h"

#include "level/GameController.h"
#include "level_objects/LevelObjectHelpers.h"
#include "platform/scene/Scene.h"
#include "platform/template/FieldVisitor.h"

using namespace platform;

void ObjectTeleportMask::VisitFields(FieldVisitor& v) {
    v.Field("m_destination", m_destination);
    v.Field("m_hasDestroy", m_hasDestroy);
}

void ObjectTeleportMask::Start() {
    m_collider = GetComponent<Collider2D>();
    Listen(GameController::maskTeleClosedEvent, [this](Vec3) {
        if (!gameObject().activeInHierarchy())
            return;
        // Each closing restarts the wait: with closings at 0 s and 1 s, the collider comes back at
        // 3 s, not at 2 s.
        m_reactiveRoutine.Stop();
        m_reactiveRoutine = StartCoroutine(IReactive());
    });
}

void ObjectTeleportMask::OnTriggerEnter2D(Collider2D& other) {
    Collider2D* own = m_collider.Get();
    if (!LevelObjects::IsPlayer(other) || (own && !own->enabled()))
        return;
    if (own)
        own->SetEnabled(false);
    GameController::Teleport(m_destination);
    if (m_hasDestroy)
        Destroy(&gameObject());
}

Routine ObjectTeleportMask::IReactive() {
    co_await Seconds(REARM_SECONDS);
    if (Collider2D* own = m_collider.Get())
        own->SetEnabled(true);
}

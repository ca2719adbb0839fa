/*
 * Gives burrowing monsters their shared switches: one for the standing area, which follows
 * enabling and behaviour, and one for whether the monster can be touched and hurt.
 */
#include "enemies/STMonsterBurrower.h"

#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/scene/GameObject.h"

using namespace platform;

void STMonsterBurrower::OnEnable() {
    ShowArea(true);
    if (m_enabledOnce)
        return;
    // Set even when the body is not simulated, so a later enable does not run `Idle()` either.
    m_enabledOnce = true;
    if (BodySimulated())
        Idle();
}

void STMonsterBurrower::OnDisable() {
    ShowArea(false);
}

void STMonsterBurrower::StartBehaviour() {
    STMonsterWalker::StartBehaviour();
    ShowArea(true);
}

void STMonsterBurrower::PauseBehaviour() {
    STMonsterWalker::PauseBehaviour();
    ShowArea(false);
}

void STMonsterBurrower::LeaveAreaInPlace() {
    GameObject* area = StandingArea();
    // Only a direct child is moved, so an area already placed elsewhere keeps its parent.
    if (area && area->parent() == &gameObject())
        area->SetParent(gameObject().parent(), true);
}

void STMonsterBurrower::ShowArea(bool on) {
    if (GameObject* area = StandingArea())
        area->SetActive(on);
}

void STMonsterBurrower::SetInteractable(bool on, bool switchBody) {
    if (GameObject* body = m_body.Get())
        body->SetActive(on);
    if (BoxCollider2D* own = m_collider.Get())
        own->SetEnabled(on);
    // Without `switchBody` the body type is left as it was.
    if (Rigidbody2D* rigidbody = myRigidbody.Get(); rigidbody && switchBody)
        rigidbody->SetBodyType(on ? BodyType::Dynamic : BodyType::Kinematic);
    canBeKilled = on;
    canBeKnockback = on;
}

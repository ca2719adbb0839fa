/*
 * Switches a burrowing monster in and out of reach and handles its sensing areas. Call
 * LeaveInPlace before the monster moves; after that the area has to be shown and hidden through
 * ShowArea.
 */
#include "enemies/MonsterBurrow.h"

#include "enemies/STObjectInteractive.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"

using namespace platform;

namespace MonsterBurrow {

void SetInteractable(STObjectInteractive& monster, GameObject* body, Collider2D* collider, bool on,
                     Rigidbody2D* rigidbody) {
    if (body)
        body->SetActive(on);
    if (collider)
        collider->SetEnabled(on);
    if (rigidbody)
        rigidbody->SetBodyType(on ? BodyType::Dynamic : BodyType::Kinematic);
    monster.canBeKilled = on;
    monster.canBeKnockback = on;
}

void LeaveInPlace(GameObject* area, GameObject& monster) {
    // Only a direct child is moved, so a second call changes nothing.
    if (area && area->parent() == &monster)
        area->SetParent(monster.parent(), true);
}

void ShowArea(GameObject* area, bool on) {
    if (area)
        area->SetActive(on);
}

} // namespace MonsterBurrow

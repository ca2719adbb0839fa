/*
 * Turns a trigger contact into a weapon change by passing the stand's designer-set weapon to the
 * main controller.
 */
#include "hero/WeaponRack.h"

#include "core/MainController.h"
#include "hero/STPlayerStats.h"
#include "hero/Weapon.h"
#include "platform/physics/Collider2D.h"
#include "platform/scene/GameObject.h"

void WeaponRack::VisitFields(platform::FieldVisitor& v) {
    Component::VisitFields(v);
    v.Field("weaponName", weaponName);
}

void WeaponRack::OnTriggerEnter2D(platform::Collider2D& other) {
    // The hero's own body, not its feet or sensing children.
    const STPlayerStats* stats = other.GetComponent<STPlayerStats>();
    // Both the stats component and the tag must be on the collider's own object.
    if (!stats || !other.gameObject().CompareTag("Player"))
        return;
    MainController::EquipWeapon(weaponName);
}

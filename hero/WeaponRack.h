#pragma once
// A weapon stand of the practice level: the hero walking into it takes up its weapon, so every weapon can
// be tried in play.
#include "core/GameEnums.h"
#include "platform/scene/Component.h"

class WeaponRack : public platform::Component {
public:
    WeaponName weaponName = WeaponName::Sword;

    void OnTriggerEnter2D(platform::Collider2D& other) override;
    void VisitFields(platform::FieldVisitor& v) override;
};

#include "hero/Weapon.h"

#include "platform/template/FieldVisitor.h"

void Weapon::VisitFields(platform::FieldVisitor& v) {
    Component::VisitFields(v);
    v.Field("fightAnimation", fightAnimation);
    v.Field("strainAnimation", strainAnimation);
    v.Field("strainFullAnimation", strainFullAnimation);
    v.Field("hasStrain", hasStrain);
}

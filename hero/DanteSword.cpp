/*
 * Adds a wind throw to the inherited combo swing, checking comboIndex after that swing has run.
 */
#include "hero/DanteSword.h"

void DanteSword::VisitFields(platform::FieldVisitor& v) {
    WeaponChaos::VisitFields(v);
    wind.VisitFields(v);
}

void DanteSword::StartHit() {
    WeaponChaos::StartHit();
    if (!weaponCombos.empty() && comboIndex == int(weaponCombos.size()) - 1)
        Shot();
}

void DanteSword::Shot() {
    wind.Throw(*this, 0);
}

#pragma once
// The combo sword whose last combo step also throws a wind blade ahead of the hero.
#include "hero/WeaponChaos.h"
#include "hero/Wind.h"

class DanteSword : public WeaponChaos {
public:
    WindThrow wind; // designer fields m_shotPoint, m_wind, m_windSprite, m_windDamage, ...

    void StartHit() override;
    void Shot();
    void VisitFields(platform::FieldVisitor& v) override;
};

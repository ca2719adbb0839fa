#pragma once
// A sword of one attack area that throws a wind blade with every swing.
#include "hero/Weapon.h"
#include "hero/Wind.h"

class WindySword : public Weapon {
public:
    WindThrow wind;              // designer fields m_shotPoint, m_wind, m_windSprite, m_windDamage, ...
    float m_delayWindHit = 0.1f; // seconds before a thrown blade may hit

    void StartHit() override;
    // Throws one blade; the swing's record does not reach it.
    void Shot(const std::shared_ptr<DamageDealerInfo>& data);
    void VisitFields(platform::FieldVisitor& v) override;
};

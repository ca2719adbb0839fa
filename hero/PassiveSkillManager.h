#pragma once
// Turns the profile's bought upgrades (PassiveSkill names) into effects on the hero: the coin magnet of
// normal or double radius, the star detector, extra hit points, the coin multiplier step, chain lightning
// and extra damage. Applied when the hero is created and whenever the upgrades change during a level. The
// bonus values are assigned, not added: of two names of one kind the later in the list wins.
#include "platform/scene/Component.h"

class PassiveSkillManager : public platform::Component {
public:
    static constexpr int HEALTH_BONUS = 10;
    static constexpr int HEALTH_X2_BONUS = 30;
    static constexpr int COIN_X2_STEP = 3;
    static constexpr int SHADOWSLASH_DAMAGE = 10;

    platform::Ref<platform::GameObject> m_magnet;       // circle collider tagged "magnet"
    platform::Ref<platform::GameObject> m_starDetector; // circle collider tagged "star-detector"
    float m_magnetRadius = 3;
    float m_detectorRadius = 4;
    int m_lightningDamage = 20;
    float m_lightningRadius = 4;
    int m_lightningBounce = 3;
    float m_lightningJumpDelay = 0.1f;
    float m_lightningDamageRatio = 0.5f;

    void OnUpdateUpgrades(bool updateHealth);

    void Awake() override;
    void VisitFields(platform::FieldVisitor& v) override;
};

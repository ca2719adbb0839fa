#pragma once
// The rock baldur: stands idle, curls into a ball when the hero comes into range, rolls at him, bounces back
// off the wall it strikes and uncurls; a hit can stop its roll. After each uncurl its range is deaf for
// m_delayDetect seconds.
#include "enemies/STMonsterCharger.h"
#include "platform/routine/Routine.h"

class HurtFlashEffect;

class STMonsterRockBaldur : public STMonsterCharger {
public:
    static constexpr const char* ANIM_START_ROLL = "attack1";
    static constexpr const char* ANIM_ROLL = "attack2";
    static constexpr const char* ANIM_END_ROLL = "attack3";
    static constexpr const char* ANIM_IDLE = "idle";

    STMonsterRockBaldur();

    float m_delayDetect = 0;              // seconds after uncurling before the range counts again
    float m_hitWallKnockbackStrength = 0; // the bounce off a wall
    platform::Ref<HurtFlashEffect> m_flashEffect;

    bool canDetect() const { return m_canDetect; }

    void Awake() override;
    void OnEnable() override;
    void FixedUpdate(float dt) override;
    void OnHit(const std::shared_ptr<DamageDealerInfo>& attackerInfor) override;
    void Attack() override;

    void VisitFields(platform::FieldVisitor& v) override;

protected:
    void Rest() override;
    bool CanDetect() const override { return m_canDetect; }
    void OnAnimComplete(platform::TrackEntry& entry) override;

private:
    bool m_hitWall = false;
    bool m_hitByWeapon = false;
    bool m_canDetect = true;

    platform::Routine IDelaySetCanDetect();
};

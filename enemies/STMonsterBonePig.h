#pragma once
// The bone pig: patrols its floor, winds up when the hero comes into its range, charges at him and crashes
// into the next wall.
#include "enemies/STMonsterCharger.h"

class STMonsterBonePig : public STMonsterCharger {
public:
    static constexpr const char* ANIM_ATTACK = "attack";
    static constexpr const char* ANIM_IDLE = "idle";
    static constexpr const char* ANIM_RUN = "run";
    static constexpr const char* ANIM_WALK = "walk";
    static constexpr const char* ANIM_HIT = "hit";

    STMonsterBonePig();

    float m_walkSpeed = 3;

    void OnEnable() override { Rest(); }
    void FixedUpdate(float dt) override;
    void Attack() override;

    void VisitFields(platform::FieldVisitor& v) override;

protected:
    // The patrol.
    void Rest() override;
    void OnAnimComplete(platform::TrackEntry& entry) override;
};

#pragma once
// The undead wanderer: walks its floor at a constant speed, turns at walls and ledges and hurts only by
// touch.
#include "enemies/STMonsterWalker.h"

class STMonsterUndeadWanderer : public STMonsterWalker {
public:
    static constexpr const char* ANIM_WALK = "walk";

    float m_moveSpeed = 5; // metres per second

    void OnEnable() override;
    void FixedUpdate(float dt) override;
    void OnResumeAfterHit() override {}
    void PauseBehaviour() override;

    void VisitFields(platform::FieldVisitor& v) override;
    static void Reflect(platform::TypeBuilder<STMonsterUndeadWanderer>&) {}
};

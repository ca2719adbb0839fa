#pragma once
// The buried slime: it lies in the ground out of reach until the hero first comes near, then rises, slides
// along the ground ever faster and burrows again at a wall or a ledge, to rise facing the other way a while
// later, shuttling to and fro for the rest of its life whatever the hero does.
#include "enemies/STMonsterBurrower.h"

class STMonsterDirtSlime : public STMonsterBurrower {
public:
    STMonsterDirtSlime();

    float m_riseDelay = 1.5f;           // seconds buried between a burrow and the next rise
    float m_acceleration = 4;           // metres per second gained each second of sliding
    float m_maxMoveSpeed = 5;           // metres per second
    bool m_followPlayerOnActive = true; // the first rise faces the hero
    platform::Vec2 m_rangeSize{1, 1};   // kept for the level editor; the game uses the box as stored
    platform::Vec2 m_rangeOffset;
    platform::Ref<platform::BoxCollider2D> m_rangeCollider;
    platform::AssetRef m_audioRise;
    platform::AssetRef m_audioShrink;

    bool active() const { return m_active; }
    bool moving() const { return m_moving; }
    float currentSpeed() const { return m_currentSpeed; }

    void Awake() override;
    void FixedUpdate(float dt) override;
    void OnResumeAfterHit() override {}
    void Dead() override;
    void Attack() override;
    void AttackComplete() override;
    void PlayerInRange(const platform::Ref<platform::Collider2D>& other) override;
    void PauseBehaviour() override;

    void VisitFields(platform::FieldVisitor& v) override;

protected:
    platform::GameObject* StandingArea() const override;
    void Idle() override;

private:
    bool m_moving = false;
    bool m_active = false;
    float m_currentSpeed = 0;

    void Rise();
    void Shrink();
    platform::Routine IDelayRise();
};

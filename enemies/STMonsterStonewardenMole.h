#pragma once
// The tracking mole: it stands idle until the hero comes near, then burrows in a spray of earth, follows
// him underground for a while with a speed pulled towards him, stops, and erupts with an upward leap and a
// second spray. Underground it cannot be hit at all; after the eruption it may sense the hero again once a
// delay has passed.
#include "enemies/STMonsterBurrower.h"

namespace platform {
class SkeletonAnimation;
}

class STMonsterStonewardenMole : public STMonsterBurrower {
public:
    STMonsterStonewardenMole();

    // Within this many metres of the hero's x the tracking speed is damped every step by DAMPING.
    static constexpr float DAMP_DISTANCE = 0.5f;
    static constexpr float DAMPING = 0.85f;
    // Length of the ray that finds the ground for an earth spray, in metres.
    static constexpr float EARTH_RAY = 10;

    platform::Vec2 m_activeRangeSize{1, 1};
    platform::Vec2 m_activeRangeOffset;
    float m_detectDelay = 2;       // seconds after an eruption before it senses again
    float m_trackTime = 3;         // seconds of tracking underground
    float m_attackDelay = 0.5f;    // seconds between the end of tracking and the eruption
    float m_maxTrackSpeed = 6;     // metres per second
    float m_trackAccel = 3;        // speed gained per second per metre of distance to the hero
    float m_attackJumpForce = 600; // upward impulse of the eruption
    platform::Ref<platform::GameObject> m_boxHitter;
    platform::AssetRef m_objectEarth; // the earth spray
    platform::Ref<platform::SkeletonAnimation> m_earthSpine;
    platform::Ref<platform::BoxCollider2D> m_activeRangeCollider;
    platform::AssetRef m_audioBurrow, m_audioAttack;

    bool moving() const { return m_moving; }
    bool underground() const { return m_isUnderground; }
    bool canDetect() const { return m_canDetect; }
    float currentSpeed() const { return m_currentSpeed; }
    platform::GameObject* earth() const { return m_effect.Get(); }

    void Awake() override;
    void FixedUpdate(float dt) override;
    void OnResumeAfterHit() override {}
    void OnHit(const std::shared_ptr<DamageDealerInfo>& attackerInfor) override;
    void Dead() override;
    void Attack() override;
    void AttackComplete() override;
    void PlayerInRange(const platform::Ref<platform::Collider2D>& other) override;

    void VisitFields(platform::FieldVisitor& v) override;

protected:
    platform::GameObject* StandingArea() const override;
    void Idle() override;

private:
    bool m_moving = false;
    bool m_canDetect = true;
    bool m_isUnderground = false;
    float m_currentSpeed = 0;
    platform::Ref<platform::GameObject> m_effect;

    void Move();
    void SetAboveGround(bool on);
    void SpawnEarthEffect(bool onBurrow);
    void DestroyEarth();
    platform::Routine ITrackTimer();
    platform::Routine IDelayAttack();
    platform::Routine IDelayDetect();
};

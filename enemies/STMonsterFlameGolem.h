#pragma once
// The patrolling boulder golem: it glides to and fro along waypoints set in the level; when the hero enters
// its area it stops, turns to him and drops a fire boulder that rolls his way, another after a short pause
// while he stays, and resumes its path once he has left. At death it falls out of its path.
#include <string>
#include <vector>

#include "enemies/STMonsterWalker.h"
#include "platform/tween/TweenHandle.h"

class STMonsterFlameGolem : public STMonsterWalker {
public:
    STMonsterFlameGolem();

    // Speed of a boulder's roll, metres per second, and the nudge it is dropped with.
    static constexpr float BOULDER_SPEED = 5;
    static constexpr float BOULDER_NUDGE = 1;
    static constexpr float ATTACK_SOUND_DISTANCE = 15;
    // Metres of x within which two waypoints count as the same place for the facing.
    static constexpr float SAME_PLACE = 0.05f;

    float m_patrolTimescale = 1;
    float m_moveTime = 4; // seconds of one pass along the whole path
    float m_atkDelayTime = 1;
    platform::Vec2 m_activeRangeSize{1, 1};
    platform::Vec2 m_activeRangeOffset;
    std::vector<platform::Vec3> m_path; // waypoints in world coordinates
    platform::Ref<platform::BoxCollider2D> m_activeRangeCollider;
    platform::AssetRef m_bullet; // the boulder
    platform::Ref<platform::Transform> m_shotPoint;
    platform::AssetRef m_audioAttack;
    std::string m_animAtk2 = "attack", m_animIdle = "idle";

    bool moving() const { return m_moving; }
    bool playerInRange() const { return m_playerInRange; }
    const platform::TweenHandle& moveTweener() const { return m_moveTweener; }
    const std::vector<platform::Vec3>& GetPath() const { return m_path; }
    void UpdatePath(platform::Vec3 value, int index);

    void Awake() override;
    void OnEnable() override;
    void OnDestroy(platform::DestroyReason reason) override;
    void OnResumeAfterHit() override {}
    void Dead() override;
    void Attack() override;
    void AttackComplete() override;
    void PlayerInRange(const platform::Ref<platform::Collider2D>& other) override;
    void PlayerOutRange(const platform::Ref<platform::Collider2D>& other) override;
    void StartBehaviour() override;
    void PauseBehaviour() override;

    void VisitFields(platform::FieldVisitor& v) override;

private:
    bool m_moving = false;
    bool m_playerInRange = false;
    bool m_deadCoroutine = false;
    bool m_enabledOnce = false;
    int m_lastDirection = 1;
    float m_lastPosX = 0;
    platform::TweenHandle m_moveTweener;

    void Patrol();
    void DropFireBoulder();
    void SetRangeActive(bool on);
    void KillPath();
    platform::Routine IEDelayAttack();
};

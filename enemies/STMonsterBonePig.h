#pragma once
// The bone pig: patrols its floor, winds up when the hero comes into its range, charges at him and crashes
// into the next wall; with the hero still in range it winds up again at once.
#include "enemies/STMonsterWalker.h"

namespace platform {
class TrackEntry;
}

class STMonsterBonePig : public STMonsterWalker {
public:
    static constexpr const char* ANIM_ATTACK = "attack";
    static constexpr const char* ANIM_IDLE = "idle";
    static constexpr const char* ANIM_RUN = "run";
    static constexpr const char* ANIM_WALK = "walk";
    static constexpr const char* ANIM_HIT = "hit";

    STMonsterBonePig();

    float m_walkSpeed = 3;
    float m_runSpeed = 3;
    platform::Vec2 m_activeRangeSize{1, 1};
    platform::Vec2 m_activeRangeOffset{0, 0};
    float m_shakeCameraDistance = 10; // the wall crash shakes the camera only with the hero this close
    platform::Ref<platform::BoxCollider2D> m_activeRangeCollider;
    platform::AssetRef m_audioRun;
    platform::AssetRef m_audioHitWall;

    bool moving() const { return m_moving; }
    bool playerInRange() const { return m_playerInRange; }

    void Awake() override;
    void OnEnable() override;
    void FixedUpdate(float dt) override;
    void OnResumeAfterHit() override {}
    void Attack() override;
    void AttackComplete() override;
    void PlayerInRange(const platform::Ref<platform::Collider2D>& other) override;
    void PlayerOutRange(const platform::Ref<platform::Collider2D>& other) override;
    void StartBehaviour() override;
    void PauseBehaviour() override;

    void VisitFields(platform::FieldVisitor& v) override;
    static void Reflect(platform::TypeBuilder<STMonsterBonePig>&) {}

private:
    bool m_moving = false;
    bool m_playerInRange = false;

    void Patrol();
    void SetRangeActive(bool active);
    void OnAnimComplete(platform::TrackEntry& entry);
    void SwitchMoveSound(const platform::AssetRef& clip);
};

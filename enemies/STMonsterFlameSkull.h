#pragma once
// The phantom skull: it haunts a stretch of the level, materialising when the hero comes near, chasing a
// point just above him for a while, then fading out, harmless and out of reach, before it shows again where
// it is; the hero leaving sends it away at once, and a hit stops it for half a second.
#include "enemies/STMonsterAirborne.h"
#include "platform/anim/AnimationState.h"

namespace platform {
class CircleCollider2D;
}

class STMonsterFlameSkull : public STMonsterAirborne {
public:
    float m_horizontalSpeed = 5; // chase speed factors, metres per second along each axis
    float m_verticalSpeed = 5;
    float m_flyTime = 2;  // seconds of each chase
    float m_hideTime = 2; // seconds between fading out and showing again
    float m_followRange = 10;
    float m_unfollowRange = 20;
    platform::Vec3 m_followRangeOffset;
    platform::Ref<platform::CircleCollider2D> m_followArea;   // the hero entering it starts the haunting
    platform::Ref<platform::CircleCollider2D> m_unFollowArea; // the hero leaving it ends it
    platform::AssetRef m_audioAppear;
    platform::AssetRef m_audioDisappear;

    bool flying() const { return m_flying; }
    bool idle() const { return m_idle; }
    bool interactable() const;

    void Awake() override;
    void FixedUpdate(float dt) override;
    void OnHit(const std::shared_ptr<DamageDealerInfo>& attackerInfor) override;
    void Dead() override;
    void PlayerInRange(const platform::Ref<platform::Collider2D>& other) override;
    void PlayerOutRange(const platform::Ref<platform::Collider2D>& other) override;

    void VisitFields(platform::FieldVisitor& v) override;

protected:
    void OnFirstEnable() override { Idle(); }

private:
    bool m_flying = false;
    bool m_idle = true;

    void Idle();
    void Appear();
    void Disappear();
    void FollowPlayer();
    void ToggleInteractable(bool on);
    void OnAnimComplete(platform::TrackEntry& entry);
    platform::Routine IScheduleAppear();
    platform::Routine IScheduleHide();
};

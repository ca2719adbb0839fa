#pragma once
// The fused bomb creature: no hit harms it, the first one lights its fuse; it ticks for m_explosionTime
// seconds with its danger animation, then kills itself, and at the end of its dead animation releases a
// bomb that hurts the hero and every hittable thing around it. The hero walks through its body; only its
// touch-damage trigger hurts.
#include "enemies/STObjectMonster.h"

namespace platform {
class Collider2D;
}
class STObjectDealDamage;

class STMonsterGroundBoom : public STObjectMonster {
public:
    static constexpr const char* ANIM_IDLE = "idle";
    static constexpr const char* ANIM_DANGER = "danger";

    float m_explosionTime = 5; // seconds from the first hit to the self-kill
    int m_bodyDamage = 10;
    int m_bombDamage = 40;
    platform::Ref<STObjectDealDamage> m_bodyDamageDealer;
    platform::Ref<platform::Collider2D> m_collider; // the body the hero passes through
    platform::Ref<platform::GameObject> m_body;     // hidden while paused
    platform::AssetRef m_audioTiktok;
    platform::AssetRef m_audioExplode;
    platform::Ref<platform::GameObject> bomb; // the child with the bomb, inactive until the death ends

    bool hitted() const { return m_hitted; }

    void Awake() override;
    void Start() override;
    void OnDestroy(platform::DestroyReason reason) override;
    void OnResumeAfterHit() override {}
    void OnHit(const std::shared_ptr<DamageDealerInfo>& attackerInfor) override;
    void OnDeadFinish() override;
    void PlayerInRange(const platform::Ref<platform::Collider2D>&) override {}
    void PlayerOutRange(const platform::Ref<platform::Collider2D>&) override {}
    void StartBehaviour() override;
    void PauseBehaviour() override;
    void OnBounce(platform::Vec2 velocity);

    void VisitFields(platform::FieldVisitor& v) override;
    static void Reflect(platform::TypeBuilder<STMonsterGroundBoom>& t);

private:
    std::shared_ptr<DamageDealerInfo> m_damageDealerInfor;
    bool m_hitted = false;
    platform::Ref<platform::GameObject> m_soundTiktok;
    platform::Ref<platform::GameObject> m_soundExplode;

    platform::Routine IgnoreHero();
    platform::Routine IActive();
    void StopSounds();
};

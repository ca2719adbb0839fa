#pragma once
// The bone fly: while the hero is near it flies straight at a point just above his head for a few seconds,
// then stops behind its shield (hits do no damage then and barely push it), then flies at him again. Its
// body hurts on contact. The soul creep is the form the soul boss summons: a small soul until the boss
// sends "OnGrowUp", a bone fly from then on; killed before it grew up it vanishes at once.
#include "enemies/STObjectMonster.h"
#include "platform/math/Vector.h"
#include "platform/routine/Routine.h"

namespace platform {
class CircleCollider2D;
}
class STObjectDealDamage;

class STMonsterBoneFly : public STObjectMonster {
public:
    static constexpr const char* ANIM_FLY = "fly";
    static constexpr const char* ANIM_HIDE = "hide";
    static constexpr const char* ANIM_IDLE = "idle";
    // It aims this far above the hero's feet, so it hovers over him rather than into his boots.
    static constexpr float AIM_ABOVE = 1;
    static constexpr float HIT_STUN = 0.5f;    // seconds a hit stops the flight
    static constexpr float UNHIDE_WAIT = 0.5f; // seconds of "idle" with the shield still up after a hide
    static constexpr float SHIELD_FX_SECONDS = 3;
    static constexpr float FLY_SOUND_DISTANCE = 10;

    float m_horizontalSpeed = 5;
    float m_verticalSpeed = 5;
    int m_bodyDamage = 10;
    float m_flyTime = 2;
    float m_hideTime = 2;
    float m_followRange = 10;
    float m_unfollowRange = 20;
    platform::Vec3 m_followRangeOffset;
    float m_shieldKnockbackStrenght = 50;
    platform::Ref<STObjectDealDamage> m_bodyDamageDealer;
    platform::Ref<platform::CircleCollider2D> m_followArea;
    platform::Ref<platform::CircleCollider2D> m_unFollowArea;
    platform::AssetRef m_fxHitWall;
    platform::AssetRef m_audioFly;
    platform::AssetRef m_audioDead;
    platform::AssetRef m_audioHitShiled;

    bool shield() const { return m_shield; }
    bool flying() const { return m_flying; }
    bool hitting() const { return m_hitting; }
    bool playerInRange() const { return m_playerInRange; }
    int direction() const { return m_direction; }
    float flyTimer() const { return m_flyTimer; }

    void Awake() override;
    void OnDestroy(platform::DestroyReason reason) override;
    void FixedUpdate(float dt) override;
    void OnResumeAfterHit() override {}
    void OnHit(const std::shared_ptr<DamageDealerInfo>& attackerInfor) override;
    void Dead() override;
    void OnDeadFinish() override;
    void PlayerInRange(const platform::Ref<platform::Collider2D>& other) override;
    void PlayerOutRange(const platform::Ref<platform::Collider2D>& other) override;

    void VisitFields(platform::FieldVisitor& v) override;

protected:
    platform::Ref<platform::GameObject> m_soundFly;
    float m_flyTimer = 0;
    int m_direction = 0;
    bool m_playerInRange = false;
    bool m_flying = false;
    platform::Vec2 m_baseScale{1, 1};
    bool m_shield = false;
    bool m_hitting = false;
    float m_baseKnockbackStrenght = 500;

    void FollowPlayer();
    void Idle();
    void UpdateDirection(platform::Vec2 d);
    void StopSoundFly();
    // Stops every routine; a stun it cut short ends with it.
    void StopRoutines();
    void Loop(const char* animation);
    platform::Routine IHide();
    platform::Routine IHit();
};

class STMonsterSoulCreep : public STMonsterBoneFly {
public:
    platform::Ref<platform::GameObject> m_soulChild;

    bool grownUp() const { return m_transform; }

    void Awake() override;
    void Dead() override;
    void StartBehaviour() override;
    void PauseBehaviour() override;
    // Sent by the soul boss: from now on a bone fly.
    void OnGrowUp();

    void VisitFields(platform::FieldVisitor& v) override;
    static void Reflect(platform::TypeBuilder<STMonsterSoulCreep>& t) {
        t.Method("OnGrowUp", &STMonsterSoulCreep::OnGrowUp);
    }

private:
    bool m_transform = false;
};

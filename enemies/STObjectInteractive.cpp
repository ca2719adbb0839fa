/*
 * Runs a hittable object from creation through hits to death. OnHit stores the attacker's record,
 * takes off hit points, redraws the bar and then starts reaction, knockback and blood; the later
 * steps depend on the stored record and the remaining hit points. Both OnHit and
 * UpdateHealthProgress can find the points used up, and DieOnce lets only the first of them start
 * Dead. Tween and animation callbacks run after the call that made them, so they hold a Ref to the
 * object and test it.
 */
#include "enemies/STObjectInteractive.h"

#include <cmath>

#include "core/HurtFlashEffect.h"
#include "core/SoundManager.h"
#include "enemies/EnemySpawn.h"
#include "hero/STPlayerStats.h"
#include "level/GameController.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/random/Random.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Scene.h"
#include "platform/tween/Tweens.h"

using namespace platform;

namespace {
constexpr float HIT_SOUND_DISTANCE = 10;  // metres
constexpr float BAR_SHOWN_SECONDS = 1.5f; // after the last hit
constexpr float HIT_RESUME_SECONDS = 1;   // the resume timer without a hit animation
constexpr float WHITE_BAR_DELAY = 0.3f;   // seconds before the white bar follows the red one
constexpr float WHITE_BAR_SECONDS = 0.2f;
constexpr float BLOOD_SECONDS = 1;
// This is 1 / sqrt(2), so a direction with this size on both axes has length 1.
constexpr float DIAGONAL = 0.70710678f;
} // namespace

void STObjectInteractive::VisitFields(FieldVisitor& v) {
    Component::VisitFields(v);
    v.Field("deadKeyTrigger", deadKeyTrigger);
    v.Field("maxHP", maxHP);
    v.Field("knockbackStrength", knockbackStrength);
    v.Field("hitStopAttack", hitStopAttack);
    v.Field("canBeKilled", canBeKilled);
    v.Field("canBeKnockback", canBeKnockback);
    v.Field("myRigidbody", myRigidbody);
    v.Field("bodyState", bodyState);
    v.Field("onlyKnockbackUp", onlyKnockbackUp);
    v.Field("knockbackDirectionOffset", knockbackDirectionOffset);
    v.Field("center", center);
    v.Field("effectBlood", effectBlood);
    v.Field("effDead", effDead);
    v.Field("healthProgress", healthProgress);
    v.Field("audiosHit", audiosHit);
    v.Field("skeleton", skeleton);
    v.Field("hitAnimation", hitAnimation);
    v.Field("deadAnimation", deadAnimation);
}

void STObjectInteractive::Reflect(TypeBuilder<STObjectInteractive>& t) {
    // OnHit is virtual, so a call through this pointer runs the subclass's override.
    t.Method("OnHit", &STObjectInteractive::OnHit);
}

GameObject* STObjectInteractive::HealthBarGroup() const {
    SpriteRenderer* red = healthProgress.Get();
    return red ? red->gameObject().parent() : nullptr;
}

Vec3 STObjectInteractive::CenterPosition() const {
    const Transform* c = center.Get();
    return c ? c->position() : transform().position();
}

bool STObjectInteractive::IsBoss() const {
    const ComponentType* type = ComponentRegistry::Of(*this);
    return type && type->IsA("STObjectBoss");
}

Vec2 STObjectInteractive::KnockbackDirection(Vec2 attacker, Vec2 c, bool onlyUp) {
    // Attacker (5, 4) against centre (3, 2) is on the right and above: the result is (-0.707,
    // -0.707), or (-0.707, 0.707) with onlyUp. An attacker level in y counts as not above, so the
    // push goes up.
    const bool left = attacker.x < c.x;
    const bool above = attacker.y > c.y;
    const float sx = left ? DIAGONAL : -DIAGONAL; // away from the attacker
    const float sy = above && !onlyUp ? -DIAGONAL : DIAGONAL;
    return {sx, sy};
}

// ---- Creation and destruction

void STObjectInteractive::Awake() {
    if (!myRigidbody)
        myRigidbody = GetComponent<Rigidbody2D>();
    player = Scene::Get().FindObjectOfType<STPlayerStats>();
    m_currentHP = maxHP;
    if (SpriteRenderer* red = healthProgress.Get()) {
        if (GameObject* group = red->gameObject().parent())
            if (GameObject* white = group->FindChild(HP_WHITE_NAME))
                m_healthBlack = white->GetComponent<SpriteRenderer>();
        // The first draw must not kill: with maxHP 0 the object starts at 0 hit points, and this
        // flag keeps UpdateHealthProgress from calling DieOnce.
        m_creating = true;
        UpdateHealthProgress();
        m_creating = false;
    }
}

void STObjectInteractive::OnDestroy(DestroyReason) {
    m_hpTweener.Kill();
}

// ---- The hit response

void STObjectInteractive::OnHit(const std::shared_ptr<DamageDealerInfo>& attackerInfor) {
    // An object already at 0 ignores further hits, sound and push included.
    if (m_currentHP <= 0 || !attackerInfor)
        return;
    m_attackerCache = attackerInfor;
    PlayHitSound();
    if (canBeKilled) {
        m_currentHP -= float(attackerInfor->damage);
        if (m_currentHP < 0)
            m_currentHP = 0;
        if (healthProgress) {
            // Restarting the timer counts the 1.5 s from the latest hit; an older timer left
            // running would hide the bar too early.
            m_hpTimer.Stop();
            m_hpTimer = StartCoroutine(IHideHp());
            UpdateHealthProgress();
        }
        // The bar is only the picture: an object without one dies all the same.
        if (m_currentHP <= 0)
            DieOnce();
    }
    // The killing hit gets no reaction, which could replace the dead animation on the same track.
    if (bodyState != State::Attacking && m_currentHP > 0)
        PlayHitReaction();
    Knockback();
    if (attackerInfor->damage >= 1)
        InitEffectBlood();
}

void STObjectInteractive::PlayHitSound() {
    if (audiosHit.empty())
        return;
    // The upper bound is exclusive: three clips give an index of 0, 1 or 2.
    const AssetRef& clip = audiosHit[size_t(Random::RangeInt(0, int(audiosHit.size())))];
    SoundManager::PlaySound3D(clip.address, HIT_SOUND_DISTANCE, false, transform().position().xy());
}

void STObjectInteractive::PlayHitReaction() {
    SkeletonAnimation* anim = skeleton.Get();
    if (hitAnimation.empty() || !anim) {
        m_hurtTimer.Stop();
        m_hurtTimer = StartCoroutine(DelayHitComplete());
        return;
    }
    // The reaction plays only over the idle and walking loops: a monster's own action (an attack, a dodge,
    // a release) runs to its end, so whatever waits for that end still gets it.
    const std::string& playing = anim->CurrentAnimationName(0);
    if (!playing.empty() && playing != hitAnimation && playing != "idle" && playing != "walk" &&
        playing != "walk_back" && playing != "run")
        return;
    TrackEntryHandle entry = anim->SetAnimation(0, hitAnimation, false);
    if (TrackEntry* e = entry.Get()) {
        Ref<STObjectInteractive> self(this);
        // The object may be gone or dying when the animation ends; idle must not replace the dead
        // animation then.
        e->onComplete = [self](TrackEntry&) {
            if (STObjectInteractive* s = self.Get(); s && s->m_currentHP > 0)
                s->OnResumeAfterHit();
        };
    }
}

void STObjectInteractive::Knockback() {
    Rigidbody2D* body = myRigidbody.Get();
    const Transform* attacker = m_attackerCache ? m_attackerCache->attacker.Get() : nullptr;
    if (!body || !attacker || attacker == &transform())
        return;
    if (!body->isDynamic() || knockbackStrength <= 0 || !canBeKnockback)
        return;
    const Vec2 impulse =
        KnockbackDirection(attacker->position().xy(), CenterPosition().xy(), onlyKnockbackUp) *
        knockbackStrength;
    // A position or strength that is not finite is stopped here before it reaches the body. With
    // strength 500 each axis gets about 354.
    if (std::isfinite(impulse.x) && std::isfinite(impulse.y))
        body->AddForce(impulse, ForceMode2D::Impulse);
}

Routine STObjectInteractive::IHideHp() {
    GameObject* group = HealthBarGroup();
    if (group)
        group->SetActive(true);
    co_await Seconds(BAR_SHOWN_SECONDS);
    if ((group = HealthBarGroup()))
        group->SetActive(false);
}

Routine STObjectInteractive::DelayHitComplete() {
    co_await Seconds(HIT_RESUME_SECONDS);
    OnResumeAfterHit();
}

void STObjectInteractive::UpdateHealthProgress() {
    SpriteRenderer* red = healthProgress.Get();
    if (!red)
        return;
    // The width before the change is kept as the white bar's starting point. With maxHP 100, a
    // drop from 100 to 60 takes red from 0.78125 to 0.46875 at once, and white covers the same
    // stretch between 0.3 and 0.5 s later.
    const float w0 = red->size.x;
    const float h = red->size.y;
    if (m_currentHP < 0)
        m_currentHP = 0;
    // A maximum of 0 draws an empty bar rather than dividing by it.
    const float width = maxHP > 0 ? m_currentHP * MAX_WIDTH_PROGRESS / maxHP : 0;
    red->size = Vec2(std::isfinite(width) ? width : 0, h);
    if (m_currentHP <= 0 && !m_creating)
        DieOnce();
    m_hpTweener.Kill();
    Ref<STObjectInteractive> self(this);
    m_hpTweener = Tweens::Virtual(w0, red->size.x, WHITE_BAR_SECONDS,
                                  [self, h](float value) {
                                      STObjectInteractive* s = self.Get();
                                      if (SpriteRenderer* white = s ? s->m_healthBlack.Get() : nullptr)
                                          white->size = Vec2(value, h);
                                  })
                      .SetDelay(WHITE_BAR_DELAY)
                      .OnComplete([self] {
                          // After a killing hit the bar goes as soon as the white bar has caught
                          // up, about 0.5 s after the hit, instead of waiting out the 1.5 s.
                          STObjectInteractive* s = self.Get();
                          if (!s || s->m_currentHP > 0)
                              return;
                          s->m_hpTimer.Stop();
                          if (GameObject* group = s->HealthBarGroup())
                              group->SetActive(false);
                      });
    // The flash component is left alone at full hit points, so the first draw in Awake does not
    // touch it.
    if (SkeletonAnimation* anim = skeleton.Get())
        if (auto* flash = anim->GetComponent<HurtFlashEffect>(); flash && m_currentHP != maxHP)
            flash->Fade(0);
}

void STObjectInteractive::OnResumeAfterHit() {
    if (SkeletonAnimation* anim = skeleton.Get())
        anim->SetAnimation(0, "idle", true);
}

// ---- Death

void STObjectInteractive::DieOnce() {
    // The flag is set in Dead itself, so an override of Dead has to call the base, or a later call
    // here would run it again.
    if (!m_deathStarted)
        Dead();
}

void STObjectInteractive::Dead() {
    // Set before the trigger goes out, so a handler that leads back to DieOnce cannot start a
    // second death.
    m_deathStarted = true;
    if (!deadKeyTrigger.empty() && !IsBoss())
        GameController::DoTrigger(deadKeyTrigger, true, Ref<GameObject>(&gameObject()));
    SkeletonAnimation* anim = skeleton.Get();
    TrackEntryHandle entry;
    if (!deadAnimation.empty() && anim)
        entry = anim->SetAnimation(0, deadAnimation, false);
    TrackEntry* e = entry.Get();
    // OnDeadFinish then runs inside Dead, before anything an override does after calling the base.
    if (!e) {
        // No dead animation to wait for: the death finishes now.
        OnDeadFinish();
        return;
    }
    Ref<STObjectInteractive> self(this);
    e->onComplete = [self](TrackEntry&) {
        if (STObjectInteractive* s = self.Get())
            s->OnDeadFinish();
    };
}

void STObjectInteractive::OnDeadFinish() {
    InitEffectDead();
}

// ---- Effects

GameObject* STObjectInteractive::SpawnEffect(const AssetRef& effect, bool resetLocal) {
    // Spawned beside the object rather than under it, so the effect does not go when the object is
    // destroyed.
    GameObject* fx = EnemySpawn::At(effect, gameObject().parent(), CenterPosition());
    if (fx && resetLocal) {
        fx->transform().SetLocalRotation(Quat());
        fx->transform().SetLocalScale(Vec3(1, 1, 1));
    }
    return fx;
}

void STObjectInteractive::InitEffectBlood() {
    if (GameObject* fx = SpawnEffect(effectBlood, false))
        Destroy(fx, BLOOD_SECONDS);
}

void STObjectInteractive::InitEffectDead() {
    // Unlike the blood, this effect gets no timed removal here.
    SpawnEffect(effDead, true);
}

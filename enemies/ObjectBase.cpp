/*
 * Keeps the hit points of the older monsters and turns each loss into a sound, a hit animation, a
 * shrinking bar and blood, ending the monster at zero. A message from a part, a weapon's record or
 * the squeeze test in FixedUpdate all end in Hurt, which lowers m_currentHp. Dead then runs from
 * the bar's update, or straight from Hurt when there is no bar. Awake has to come first, because
 * it fills m_currentHp from health.
 */
#include "enemies/ObjectBase.h"

#include <cmath>

#include "core/HurtFlashEffect.h"
#include "core/SoundManager.h"
#include "enemies/EnemySpawn.h"
#include "enemies/MonsterParts.h"
#include "hero/STPlayerStats.h"
#include "level/DamageDealerInfo.h"
#include "level/GameController.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/app/Runner.h"
#include "platform/message/Message.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Scene.h"
#include "platform/tween/Tweens.h"

using namespace platform;

namespace {
constexpr float WHITE_BAR_DELAY = 0.3f;
constexpr float WHITE_BAR_SECONDS = 0.2f;
constexpr const char* HP_WHITE_NAME = "hp-progress-white";
constexpr const char* ANIM_HIT = "hit";

// The older monsters still standing, for scripted runs: name, position and hit points; null while none.
nlohmann::json LiveOlderMonsters() {
    nlohmann::json list = nlohmann::json::array();
    for (const ObjectBase* m : Scene::Get().FindObjectsOfType<ObjectBase>()) {
        if (m->isDead())
            continue;
        const Vec3 p = m->transform().position();
        list.push_back({{"name", m->gameObject().name()}, {"x", p.x}, {"y", p.y}, {"hp", m->currentHp()}});
    }
    return list.empty() ? nlohmann::json() : list;
}
} // namespace

void ObjectBase::VisitFields(FieldVisitor& v) {
    v.Field("health", health);
    v.Field("center", center);
    v.Field("healthProgress", healthProgress);
    v.Field("skeleton", skeleton);
    v.Field("m_effectBlood", m_effectBlood);
    v.Field("m_audioHit", m_audioHit);
    v.Field("m_wallLayer", m_wallLayer);
    v.Field("lockHurt", lockHurt);
    v.Field("ignoreHit", ignoreHit);
}

void ObjectBase::Awake() {
    Runner::SetStateField("older-monsters", LiveOlderMonsters);
    Runner::SetTraceField("older-monsters", LiveOlderMonsters);
    m_currentHp = health;
    if (SpriteRenderer* red = healthProgress.Get()) {
        if (GameObject* group = red->gameObject().parent())
            if (GameObject* white = group->FindChild(HP_WHITE_NAME))
                m_healthBlack = white->GetComponent<SpriteRenderer>();
        UpdateHealthProgress();
    }
}

void ObjectBase::OnDestroy(DestroyReason) {
    m_hpTweener.Kill();
}

// Besides sizing the bar this flashes the monster and calls Dead at zero hit points, so it must
// not be treated as a pure redraw.
void ObjectBase::UpdateHealthProgress() {
    SpriteRenderer* red = healthProgress.Get();
    if (!red)
        return;
    // The old width is read before the red bar shrinks, because the white trail starts from it.
    const float w0 = red->size.x;
    const float h = red->size.y;
    // With health 4 and 3 points left the width is 3 * 0.78125 / 4 = 0.5859; a hit larger than
    // what is left makes it negative, and it is cut to 0 below.
    const float width = health > 0 ? float(m_currentHp) * MAX_WIDTH_PROGRESS / float(health) : 0;
    red->size = Vec2(std::isfinite(width) ? std::max(width, 0.f) : 0, h);
    if (HurtFlashEffect* flash = GetComponent<HurtFlashEffect>())
        flash->Flash();
    if (m_currentHp < 1)
        Dead();
    // Only one trail may drive the white bar, so a new hit drops the running one and starts again
    // from the latest width.
    m_hpTweener.Kill();
    Ref<ObjectBase> self(this);
    m_hpTweener = Tweens::Virtual(w0, red->size.x, WHITE_BAR_SECONDS,
                                  [self, h](float value) {
                                      ObjectBase* s = self.Get();
                                      if (SpriteRenderer* white = s ? s->m_healthBlack.Get() : nullptr)
                                          white->size = Vec2(value, h);
                                  })
                      .SetDelay(WHITE_BAR_DELAY)
                      .OnComplete([self] {
                          ObjectBase* s = self.Get();
                          if (!s || s->m_currentHp > 0 || !s->healthProgress)
                              return;
                          if (GameObject* group = s->healthProgress->gameObject().parent())
                              group->SetActive(false);
                      });
}

void ObjectBase::Hurt(int hpToReduce) {
    if (m_currentHp <= 0)
        return;
    if (!m_audioHit.empty())
        SoundManager::PlaySound3D(m_audioHit.address, HURT_SOUND_DISTANCE, false,
                                  transform().position().xy());
    m_currentHp -= hpToReduce;
    if (m_currentHp <= 0)
        GameController::MonsterDead(Ref<GameObject>(&gameObject()));
    // The playing animation is noted only while no hurt routine runs; during one it would be "hit"
    // itself, and the monster would loop that afterwards. The routine starts before Dead is called
    // below, so ObjectMonster::Dead can stop it.
    if (!ignoreHit) {
        if (m_hurtTimer.running())
            m_hurtTimer.Stop();
        else if (SkeletonAnimation* anim = skeleton.Get())
            m_lastAnim = anim->CurrentAnimationName(0);
        m_hurtTimer = StartCoroutine(IHurt());
    }
    if (healthProgress) {
        m_hpTimer.Stop();
        m_hpTimer = StartCoroutine(IHideHp());
        UpdateHealthProgress();
    } else if (m_currentHp < 1) {
        Dead(); // the bar's update would have run it; without a bar the hurt does
    }
    if (GameObject* fx = EnemySpawn::At(m_effectBlood, gameObject().parent(),
                                        center ? center->position() : transform().position()))
        Destroy(fx, BLOOD_SECONDS);
}

Routine ObjectBase::IHurt() {
    if (!lockHurt) {
        // A second hit during the animation finds m_hurting still set, so the slowing is not
        // applied twice before a single resume.
        if (!m_hurting)
            DOSlowSpeed();
        m_hurting = true;
        SkeletonAnimation* anim = skeleton.Get();
        if (anim && anim->SetAnimation(0, ANIM_HIT, false).Get())
            co_await Seconds(anim->AnimationDuration(ANIM_HIT));
    }
    // A lethal hit skips the way back: no speed is resumed and no earlier animation is put over
    // the dead one.
    if (m_currentHp > 0) {
        if (m_hurting)
            DoResumeSpeed();
        m_hurting = false;
        if (!lockHurt && !m_lastAnim.empty())
            if (SkeletonAnimation* anim = skeleton.Get())
                anim->SetAnimation(0, m_lastAnim, true);
    }
}

Routine ObjectBase::IHideHp() {
    GameObject* group = healthProgress ? healthProgress->gameObject().parent() : nullptr;
    if (group)
        group->SetActive(true);
    co_await Seconds(HIDE_HP_SECONDS);
    group = healthProgress ? healthProgress->gameObject().parent() : nullptr;
    if (group)
        group->SetActive(false);
}

void ObjectBase::FixedUpdate(float) {
    if (platform::Transform* c = center.Get()) {
        // The center takes the sign of the monster's own scale, which cancels the mirroring: -1.2
        // on the monster times -1 here gives a positive 1.2 for what hangs below it.
        c->SetLocalScale(Vec3(transform().localScale().x >= 0 ? 1.f : -1.f, 1, 1));
        c->SetRotation(Quat());
    }
    const SkeletonAnimation* anim = skeleton.Get();
    if (isDead() || m_wallLayer.value == 0 || !anim)
        return;
    const Rect bounds = anim->Bounds();
    const float half = bounds.width / 2;
    if (half == 0)
        return;
    // Each ray runs from the middle to 0.1 past the edge: a monster 2 wide casts 1.1 both ways,
    // and only walls on both sides within that reach count as a squeeze.
    const Vec2 mid = bounds.center();
    if (!Physics2D::Raycast(mid, Vec2(1, 0), half + 0.1f, m_wallLayer.value))
        return;
    const RaycastHit2D left = Physics2D::Raycast(mid, Vec2(-1, 0), half + 0.1f, m_wallLayer.value);
    if (!left)
        return;
    // Squeezed between two walls.
    SendMessage(gameObject(), "OnHit", std::any(left.collider), SendMode::Required);
}

// ---- The older monster

void ObjectMonster::VisitFields(FieldVisitor& v) {
    ObjectBase::VisitFields(v);
    v.Field("m_effectDead", m_effectDead);
}

void ObjectMonster::Reflect(TypeBuilder<ObjectMonster>& t) {
    t.Method("OnHit", &ObjectMonster::OnHit)
        .Method("OnHurt", &ObjectMonster::OnHurt)
        .Method("OnKilled", &ObjectMonster::OnKilled)
        .Method("OnVision", &ObjectMonster::OnVision);
}

void ObjectMonster::Awake() {
    ObjectBase::Awake();
    // The size is kept without its sign, so OnVision can rebuild the scale from size and side
    // instead of flipping the current one.
    m_baseScaleX = std::fabs(transform().localScale().x);
    m_facing = transform().localScale().x >= 0 ? 1 : -1;
}

// any_cast matches the exact stored type, so a sender must wrap a Ref to the collider or a
// shared_ptr to the damage record; a raw pointer to either would be ignored.
void ObjectMonster::OnHit(const std::any& payload) {
    if (std::any_cast<Ref<Collider2D>>(&payload)) {
        Hurt(m_currentHp); // crushed
    } else if (!payload.has_value()) {
        Hurt(1);
    } else if (std::any_cast<std::shared_ptr<DamageDealerInfo>>(&payload)) {
        Hurt(1);
    }
}

void ObjectMonster::OnHurt() {
    Hurt(1);
}

void ObjectMonster::OnKilled() {
    Hurt(m_currentHp);
}

void ObjectMonster::OnVision(const MonsterVisionData& data) {
    if (isDead())
        return;
    m_facing = data.direction >= 0 ? 1 : -1;
    const Vec3 s = transform().localScale();
    transform().SetLocalScale(Vec3(m_baseScaleX * float(m_facing), s.y, s.z));
}

void ObjectMonster::Dead() {
    m_hurtTimer.Stop();
    m_hurting = false;
    for (auto* part : gameObject().GetComponentsInChildren<MonsterDamgeable>(true))
        part->SetDamageable(false);
    SkeletonAnimation* anim = skeleton.Get();
    Ref<GameObject> self(&gameObject());
    AssetRef effect = m_effectDead;
    // It captures a Ref and a copy of the effect, not this, because it may run after the monster
    // is gone. The pending check keeps a second call from spawning the effect again.
    auto finish = [self, effect] {
        GameObject* g = self.Get();
        if (!g || g->IsPendingDestroy())
            return;
        EnemySpawn::At(effect, g->parent(), g->transform().position());
        Destroy(g);
    };
    // Without a skeleton or a playable "dead" animation nothing would ever complete, so the
    // monster is finished at once.
    TrackEntryHandle entry = anim ? anim->SetAnimation(0, ANIM_DEAD, false) : TrackEntryHandle();
    if (TrackEntry* e = entry.Get())
        e->onComplete = [finish](TrackEntry&) { finish(); };
    else
        finish();
}

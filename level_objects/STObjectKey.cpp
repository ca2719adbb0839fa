/*
 * Runs a key from pickup to lock. Start sets up a pulse and a listener for the key's lock; the
 * hero's touch ends the pulse, plays the pickup effect, announces the key as a followable object
 * and sets the target that Update trails. When the lock's event names this key, the target is
 * dropped and a flight tween takes over, which triggers the key's name on arrival and destroys the
 * object. The two flags keep the stages apart: one admits a single pickup, the other a single
 * flight.
 */
#include "level_objects/STObjectKey.h"

#include "hero/STPlayerController.h"
#include "level/GameController.h"
#include "level_objects/LevelObjectHelpers.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/math/MathUtil.h"
#include "platform/scene/Scene.h"
#include "platform/template/FieldVisitor.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/Tweens.h"

using namespace platform;

void STObjectKey::VisitFields(FieldVisitor& v) {
    v.Field("m_key", m_key);
    v.Field("m_effect", m_effect);
    v.Field("m_audio", m_audio);
    v.Field("m_smoothTime", m_smoothTime);
    v.Field("m_lightEff", m_lightEff);
}

void STObjectKey::Awake() {
    m_baseScale = transform().localScale();
    Listen(followableObjectCollectEvent, [this](const Ref<GameObject>& obj) { OnCollected(obj); });
}

void STObjectKey::Start() {
    m_stop = m_active = false;
    // Locks share this event, so each key picks out its own name; once the flight has begun, a
    // repeat is ignored.
    Listen(GameController::keyActiveEvent, [this](const std::string& key, Vec2 lockPosition) {
        if (key != m_key || m_active)
            return;
        m_target = nullptr;
        m_active = true;
        GameController::RemoveKey(m_key);
        // Scale tweens from the pulse or the pickup could still be running, and the flight should
        // have the transform to itself.
        TransformTweens::Kill(transform());
        // The completion holds a copy of the name and a Ref instead of this, so it needs no member
        // of the key.
        const std::string name = m_key;
        Ref<GameObject> self = &gameObject();
        TransformTweens::Move(transform(), {lockPosition.x, lockPosition.y, 0}, 0.5f)
            .SetEase(Ease::OutQuad)
            .OnComplete([self, name] {
                GameController::DoTrigger(name, true, {});
                if (self)
                    Destroy(self.Get());
            });
    });
    // With a base scale of 1 the pulse runs up to 1.15 and back, 0.2 s each way. It loops without
    // end, so the handle is kept to stop it.
    m_pulse = TransformTweens::Scale(transform(), {m_baseScale.x + 0.15f, m_baseScale.y + 0.15f, 1}, 0.2f)
                  .SetEase(Ease::Linear)
                  .SetLoops(-1, LoopType::Yoyo);
}

void STObjectKey::OnTriggerEnter2D(Collider2D& other) {
    if (m_stop || !LevelObjects::IsPlayer(other))
        return;
    LevelObjects::Sound3D(m_audio, transform().position(), 5);
    // The endless pulse has to stop before the base scale is put back, or its next step would
    // overwrite it.
    m_pulse.Kill();
    transform().SetLocalScale(m_baseScale);
    m_stop = true;
    const std::string name = m_key;
    GameObject* effect = m_effect.Get();
    SkeletonAnimation* skeleton = nullptr;
    if (effect) {
        // Under the key's parent the effect stays at the pickup place while the key moves away.
        effect->SetParent(gameObject().parent(), false);
        effect->transform().SetPosition(transform().position());
        effect->SetActive(true);
        skeleton = effect->GetComponentInChildren<SkeletonAnimation>(true);
    }
    // The key counts as held when its effect has played; a key without one is held at once.
    Ref<GameObject> effectRef = effect;
    const std::string animation = skeleton && skeleton->IsValid() && skeleton->State()
                                      ? std::string(skeleton->CurrentAnimationName(0))
                                      : "";
    LevelObjects::PlayOnce(animation.empty() ? nullptr : skeleton, animation, [name, effectRef] {
        GameController::PickupKey(name);
        if (effectRef)
            Destroy(effectRef.Get());
    });
    followableObjectCollectEvent.Raise(&gameObject());
    if (!m_target) {
        if (STPlayerController* hero = LevelObjects::HeroOf(other))
            m_target = &hero->gameObject();
        TransformTweens::Scale(transform(), {1, 1, 1}, 0.5f);
        if (GameObject* light = m_lightEff.Get())
            light->SetActive(true);
    }
}

void STObjectKey::Update(float dt) {
    GameObject* hero = m_target.Get();
    if (!hero || m_active)
        return;
    // For index 2 and a hero at (10, 0) the goal is (8, 2), and the default smooth time becomes 6
    // s, so keys further back follow more lazily.
    const Vec3 goal = hero->transform().position() + Vec3(TRAIL_OFFSET.x * float(index), TRAIL_OFFSET.y, 0);
    transform().SetPosition(Math::SmoothDamp(transform().position(), goal, velocity,
                                             m_smoothTime * float(index),
                                             std::numeric_limits<float>::infinity(), dt));
}

void STObjectKey::OnDestroy(DestroyReason) {
    m_pulse.Kill();
    TransformTweens::Kill(transform());
}

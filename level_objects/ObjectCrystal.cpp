/*
 * Reveals a collectible after its trigger keys have been heard and sends a key of its own when it
 * is taken. Awake hides the skeleton and listens; matching events empty m_key, and the last one
 * starts IAppear. The end of the appear animation sets m_canBeCollected, FixedUpdate then looks
 * for the hero inside, and Collect plays the ending that sends m_sendKey and destroys the object.
 */
#include "level_objects/ObjectCrystal.h"

#include <algorithm>

#include "level/GameController.h"
#include "level_objects/LevelObjectHelpers.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/scene/Scene.h"
#include "platform/template/FieldVisitor.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/Tweens.h"

using namespace platform;

void ObjectCrystal::VisitFields(FieldVisitor& v) {
    v.Field("m_sendKey", m_sendKey);
    v.Field("m_key", m_key);
    v.Field("m_skeletonObject", m_skeletonObject);
    v.Field("m_effect", m_effect);
    v.Field("m_arrow", m_arrow);
    v.Field("m_gemAppear", m_gemAppear);
    v.Field("m_gemCollect", m_gemCollect);
}

int ObjectCrystal::HeroCount(const Collider2D& other) {
    return LevelObjects::IsPlayer(other) ? 1 : 0;
}

void ObjectCrystal::Awake() {
    if (GameObject* s = m_skeletonObject.Get()) {
        m_skeleton = s->GetComponentInChildren<SkeletonAnimation>(true);
        s->SetActive(false);
    }
    Listen(GameController::triggerEvent, [this](const std::string& key, bool, const Ref<GameObject>&) {
        // Keys sent while the crystal is inactive are not remembered; they must be sent again.
        if (!gameObject().activeInHierarchy())
            return;
        auto it = std::find(m_key.begin(), m_key.end(), key);
        if (it == m_key.end())
            return;
        // One event removes one entry, so a key listed twice must be heard twice. Once the list is
        // empty no event gets this far, so IAppear starts only once.
        m_key.erase(it);
        if (m_key.empty())
            StartCoroutine(IAppear());
    });
}

Routine ObjectCrystal::IAppear() {
    if (GameObject* e = m_effect.Get())
        e->SetActive(true);
    LevelObjects::Sound(m_gemAppear);
    co_await Seconds(1.5);
    if (GameObject* s = m_skeletonObject.Get())
        s->SetActive(true);
    // The callback runs when the animation ends, by which time the crystal may be gone, so it
    // holds a checked Ref and not this.
    Ref<ObjectCrystal> self = this;
    LevelObjects::PlayOnce(m_skeleton.Get(), "appear", [self] {
        if (!self)
            return;
        LevelObjects::Loop(self->m_skeleton.Get(), "idle");
        self->m_canBeCollected = true;
    });
    co_await Seconds(2.5);
    if (GameObject* arrow = m_arrow.Get()) {
        arrow->SetActive(true);
        TransformTweens::LocalMoveY(arrow->transform(), 2, 0.5f).SetLoops(-1, LoopType::Yoyo);
    }
}

// Testing on each step, not on entry, lets a hero who already stands inside collect the crystal as
// soon as it is ready.
void ObjectCrystal::FixedUpdate(float) {
    if (m_canBeCollected && m_heroInside > 0)
        Collect();
}

void ObjectCrystal::Collect() {
    // Cleared first, or the next FixedUpdate would collect again while the animation plays.
    m_canBeCollected = false;
    if (GameObject* e = m_effect.Get())
        e->SetActive(false);
    if (GameObject* arrow = m_arrow.Get()) {
        // The arrow's bobbing loops without end, so it has to be stopped by hand.
        TransformTweens::Kill(arrow->transform());
        arrow->SetActive(false);
    }
    LevelObjects::Sound(m_gemCollect);
    Ref<GameObject> self = &gameObject();
    // Copied so the callback can send the key even if the crystal is already gone; only Destroy
    // depends on the object.
    const std::string key = m_sendKey;
    LevelObjects::PlayOnce(m_skeleton.Get(), "collect", [self, key] {
        if (!key.empty())
            GameController::DoTrigger(key, true, {});
        if (self)
            Destroy(self.Get());
    });
}

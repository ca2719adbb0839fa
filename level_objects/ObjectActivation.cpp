/*
 * Hides a list of objects shortly after the level object wakes and brings them back, animated,
 * when its trigger key arrives with a true state. The m_actived flag links the two coroutines and
 * is not cleared here, so the reveal happens once.
 */
#include "level_objects/ObjectActivation.h"

#include "level/GameController.h"
#include "platform/scene/Transform.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/Tweens.h"

using namespace platform;

void ObjectActivation::VisitFields(FieldVisitor& v) {
    v.Field("m_key", m_key);
    v.Field("m_activationType", m_activationType);
    v.Field("m_childAppearance", m_childAppearance);
    v.Field("m_objects", m_objects);
    v.Field("m_delaySpawnTime", m_delaySpawnTime);
    v.Field("m_childAppearanceTime", m_childAppearanceTime);
    v.Field("m_childJumpHeight", m_childJumpHeight);
}

void ObjectActivation::Awake() {
    Listen(GameController::triggerEvent, [this](const std::string& key, bool state, const Ref<GameObject>&) {
        if (key != m_key || !state || m_actived)
            return;
        m_actived = true;
        StartCoroutine(IShow());
    });
    StartCoroutine(IHide());
}

Routine ObjectActivation::IHide() {
    co_await NextFrame();
    // A key that arrives within the first frame has already started the reveal, and hiding now
    // would undo it.
    if (m_actived)
        co_return;
    for (auto& o : m_objects)
        if (GameObject* g = o.Get())
            g->SetActive(false);
}

Routine ObjectActivation::IShow() {
    const std::vector<Ref<GameObject>> objects = m_objects;
    for (size_t i = 0; i < objects.size(); ++i) {
        // The delay falls between objects, not before the first: three objects at 0.5 s appear at
        // 0, 0.5 and 1 s.
        if (i > 0 && m_activationType == ActivationType::Continuous)
            co_await Seconds(m_delaySpawnTime);
        if (GameObject* g = objects[i].Get())
            ShowOne(*g);
    }
}

void ObjectActivation::ShowOne(GameObject& obj) {
    obj.SetActive(true);
    Transform& t = obj.transform();
    if (m_childAppearance == ChildAppearance::ScaleUp) {
        const Vec3 scale = t.localScale();
        t.SetLocalScale({0, 0, 0});
        TransformTweens::Scale(t, {scale.x, scale.y, 0}, m_childAppearanceTime);
    } else {
        // The target is the object's own position, so it hops and lands in place.
        TransformTweens::Jump(t, t.position(), m_childJumpHeight, 1, m_childAppearanceTime);
    }
}

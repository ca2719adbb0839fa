/*
 * Turns hits into trigger keys and a handle swing that linked levers can copy. A hit flips the
 * state, sends the keys, announces this lever as master and starts a tween; each tween step
 * broadcasts the handle's pose with the sync key and state. The listeners set up in Awake let the
 * other levers take over pose and state without sending keys of their own.
 */
#include "level_objects/STObjectSwitch.h"

#include "level/DamageDealerInfo.h"
#include "level/GameController.h"
#include "level_objects/LevelObjectHelpers.h"
#include "platform/scene/Transform.h"
#include "platform/template/FieldVisitor.h"
#include "platform/tween/Tweens.h"

using namespace platform;

Event<const Ref<GameObject>&> STObjectSwitch::s_masterEvent;
Event<Vec3, Vec3, const std::string&, bool> STObjectSwitch::s_syncTransformEvent;

void STObjectSwitch::Reflect(TypeBuilder<STObjectSwitch>& b) {
    b.Method("ResetState", &STObjectSwitch::ResetState);
}

void STObjectSwitch::VisitFields(FieldVisitor& v) {
    STObjectInteractive::VisitFields(v);
    v.Field("m_keys", m_keys);
    v.Field("m_syncKey", m_syncKey);
    v.Field("m_alwaysTrue", m_alwaysTrue);
    v.Field("m_invert", m_invert);
    v.Field("m_switch", m_switch);
    v.Field("m_switchTime", m_switchTime);
}

void STObjectSwitch::Awake() {
    STObjectInteractive::Awake();
    m_on = false;
    // The starting angle is stored signed, so a handle placed at 315 degrees is remembered as -45.
    if (GameObject* handle = m_switch.Get())
        m_startAngle = Signed(handle->transform().localEulerAngles().z);
    // Every lever hears this and compares itself with the sender, so a new master also clears the
    // flag on the previous one.
    Listen(s_masterEvent, [this](const Ref<GameObject>& lever) { m_master = lever.Get() == &gameObject(); });
    Listen(s_syncTransformEvent, [this](Vec3 pos, Vec3 euler, const std::string& key, bool on) {
        // The state is copied only when MirrorHandle accepts the pose for this lever.
        if (LevelObjects::MirrorHandle(m_switch.Get(), m_master, m_syncKey, key, pos, euler))
            m_on = on;
    });
}

void STObjectSwitch::OnDestroy(DestroyReason) {
    m_tweener.Kill();
}

void STObjectSwitch::OnHit(const std::shared_ptr<DamageDealerInfo>& info) {
    STObjectInteractive::OnHit(info);
    m_on = !m_on;
    const Ref<GameObject> self = &gameObject();
    // With m_alwaysTrue set, the keys go out as true on both flips; otherwise they carry the new
    // state.
    for (const std::string& key : m_keys)
        GameController::DoTrigger(key, m_alwaysTrue ? true : m_on, self);
    // Mastership has to be settled before Swing, whose steps are broadcast to levers that check
    // it.
    s_masterEvent.Raise(self);
    Swing();
}

void STObjectSwitch::Swing() {
    m_tweener.Kill();
    GameObject* handle = m_switch.Get();
    if (!handle)
        return;
    Ref<GameObject> h = handle;
    Ref<STObjectSwitch> self = this;
    // The start is read as a signed angle: a handle at 315 counts as -45, so the way to 45 is 90
    // degrees through zero and not 270 the other way round.
    m_tweener = Tweens::To([h] { return h ? Signed(h->transform().localEulerAngles().z) : 0.f; },
                           [h, self](float angle) {
                               if (!h || !self)
                                   return;
                               Transform& t = h->transform();
                               t.SetLocalEulerAngles({0, 0, angle});
                               s_syncTransformEvent.Raise(t.localPosition(), t.localEulerAngles(),
                                                          self->m_syncKey, self->m_on);
                           },
                           m_on ? ON_ANGLE : OFF_ANGLE, m_switchTime)
                    .SetTarget(handle->GetInstanceID());
}

// Puts the lever back silently: no keys, master change or pose are sent. The tween is killed
// first, or it would go on turning the handle.
void STObjectSwitch::ResetState() {
    m_on = false;
    m_tweener.Kill();
    if (GameObject* handle = m_switch.Get())
        handle->transform().SetLocalEulerAngles({0, 0, m_startAngle});
}

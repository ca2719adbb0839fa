/*
 * Drives two platforms that vanish and return, sharing the fade helpers and a RiderTable scan in
 * each physics step. The collapsible one starts when somebody stands on it and goes from Idle
 * through Awake (shaking, still solid), Hide and Show back to Idle, with ICollapse and IReturn
 * starting each other. The jump one stays while it is ridden and breaks when its last rider
 * leaves. Both drop the collider before fading out and restore it only after fading in.
 */
#include "level_objects/ObjectPlatformCollapsible.h"

#include <cmath>

#include "level_objects/LevelObjectHelpers.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/time/Time.h"

using namespace platform;

void ObjectPlatformCollapsible::VisitFields(FieldVisitor& v) {
    v.Field("m_contactFilter", m_contactFilter);
    v.Field("m_timeShow", m_timeShow);
    v.Field("m_timeHide", m_timeHide);
    v.Field("m_audioIn", m_audioIn);
    v.Field("m_audioOut", m_audioOut);
    v.Field("m_invisible", m_invisible);
    v.Field("m_look", m_look);
}

void ObjectPlatformCollapsible::Awake() {
    m_rigidbody = GetComponent<Rigidbody2D>();
}

void ObjectPlatformCollapsible::Start() {
    m_collider = GetComponent<BoxCollider2D>();
    m_state = State::Idle;
    m_loop = false;
    SetPlatformLookAlpha(m_look.Get(), 1, m_invisible);
}

bool ObjectPlatformCollapsible::solid() const {
    const BoxCollider2D* c = m_collider.Get();
    return c && c->enabled();
}

// An invisible platform gets alpha 0 whatever is asked for, so it runs its whole cycle unseen.
void SetPlatformLookAlpha(GameObject* look, float alpha, bool invisible) {
    if (!look)
        return;
    for (Drawable* d : look->GetComponentsInChildren<Drawable>(true))
        d->color.a = invisible ? 0 : alpha;
}

// Going from 1 to 0 over 0.5 seconds, the alpha at 0.2 is 1 - 0.4 = 0.6. The look is held by Ref
// and looked up in each frame, so losing it in mid-fade does no harm.
Routine IFadePlatformLook(Ref<GameObject> look, float from, float to, float seconds, bool invisible) {
    for (float t = 0; t < seconds; t += Time::deltaTime()) {
        SetPlatformLookAlpha(look.Get(), from + (to - from) * (t / seconds), invisible);
        co_await NextFrame();
    }
    // The loop stops short of the full time, so the exact end value is set here. With zero seconds
    // the loop is skipped, nothing is divided by zero, and the look jumps straight to its end.
    SetPlatformLookAlpha(look.Get(), to, invisible);
}

void ObjectPlatformCollapsible::FixedUpdate(float) {
    Rigidbody2D* body = m_rigidbody.Get();
    if (!body)
        return;
    ContactFilter2D filter = ContactFilter2D::FromMask(m_contactFilter.value);
    filter.SetUseTriggers(false);
    m_objects.Scan(*body, filter, RiderTable::kCollapseThreshold, nullptr);
    int count = 0;
    for (const auto& [id, entry] : m_objects.objects()) {
        // A rider's body can be destroyed while its entry remains, so only living ones count.
        Rigidbody2D* rider = entry.rigidbody.Get();
        if (!rider)
            continue;
        ++count;
        TriggerStay(&rider->gameObject());
    }
    // Rewritten in every step, so IReturn reads whether anyone was on the platform in the latest
    // scan.
    m_loop = count > 0;
    if (GameObject* look = m_look.Get()) {
        // Only the look sways, by up to 0.05 either way, while the collider stays put. In other
        // states x is forced to 0, so the look must have its resting place at local x 0.
        m_shake = m_state == State::Awake ? 0.05f * std::sin(float(Time::time()) * 45.f) : 0.f;
        const Vec3 p = look->transform().localPosition();
        look->transform().SetLocalPosition({m_shake, p.y, p.z});
    }
}

void ObjectPlatformCollapsible::TriggerStay(GameObject*) {
    // Called for each rider in each step; since the state leaves Idle at once, two riders in the
    // same step still start a single collapse.
    if (m_state != State::Idle)
        return;
    m_loop = true;
    m_state = State::Awake;
    StartCoroutine(ICollapse());
}

Routine ObjectPlatformCollapsible::ICollapse() {
    // TriggerStay has set this already, but IReturn starts this routine directly from Show, and
    // without it the platform would not shake on a repeat.
    m_state = State::Awake;
    co_await Seconds(m_timeShow);
    LevelObjects::Sound3D(m_audioOut, transform().position(), 5);
    // Riders lose their footing as the fade begins, not when it ends.
    if (BoxCollider2D* c = m_collider.Get())
        c->SetEnabled(false);
    m_state = State::Hide;
    // The vanishing move: the look fades out.
    co_await IFadePlatformLook(m_look, 1, 0, kOffTime, m_invisible);
    StartCoroutine(IReturn());
}

Routine ObjectPlatformCollapsible::IReturn() {
    co_await Seconds(m_timeHide);
    LevelObjects::Sound3D(m_audioIn, transform().position(), 5);
    // Show is neither Idle nor solid: riders cannot start a collapse, and the collider waits for
    // the look to be fully back.
    m_state = State::Show;
    co_await IFadePlatformLook(m_look, 0, 1, kOnTime, m_invisible);
    if (BoxCollider2D* c = m_collider.Get())
        c->SetEnabled(true);
    // Someone stood on it in the last step: it shakes again at once.
    if (m_loop) {
        StartCoroutine(ICollapse());
        // Leaves without passing through Idle, which would let TriggerStay start a second collapse
        // beside the one just begun.
        co_return;
    }
    m_state = State::Idle;
}

void ObjectPlatformJumpDeactive::VisitFields(FieldVisitor& v) {
    v.Field("m_contactFilter", m_contactFilter);
    v.Field("m_duration", m_duration);
    v.Field("m_audioIn", m_audioIn);
    v.Field("m_audioOut", m_audioOut);
    v.Field("m_invisible", m_invisible);
    v.Field("m_look", m_look);
}

void ObjectPlatformJumpDeactive::Reflect(TypeBuilder<ObjectPlatformJumpDeactive>& b) {
    b.Method("TriggerExit", &ObjectPlatformJumpDeactive::TriggerExit);
}

void ObjectPlatformJumpDeactive::Awake() {
    m_rigidbody = GetComponent<Rigidbody2D>();
}

void ObjectPlatformJumpDeactive::Start() {
    m_collider = GetComponent<BoxCollider2D>();
    SetPlatformLookAlpha(m_look.Get(), 1, m_invisible);
}

bool ObjectPlatformJumpDeactive::solid() const {
    const BoxCollider2D* c = m_collider.Get();
    return c && c->enabled();
}

void ObjectPlatformJumpDeactive::FixedUpdate(float) {
    Rigidbody2D* body = m_rigidbody.Get();
    // While the platform is gone nothing is scanned, so no exit can be detected during the break.
    if (!body || !solid())
        return;
    // Must be read before Scan updates the table; the break needs the change from ridden to empty,
    // not mere emptiness.
    const bool hadRider = !m_objects.empty();
    ContactFilter2D filter = ContactFilter2D::FromMask(m_contactFilter.value);
    filter.SetUseTriggers(false);
    m_objects.Scan(*body, filter, RiderTable::kCollapseThreshold, nullptr);
    if (hadRider && m_objects.empty())
        TriggerExit();
}

void ObjectPlatformJumpDeactive::TriggerExit() {
    // TriggerExit can also be called by name through Reflect, perhaps in mid-cycle. Stopping the
    // old routine keeps two from fighting over the collider and the alpha; the new one starts
    // again from full alpha.
    m_cycle.Stop();
    m_cycle = StartCoroutine(IBreak());
}

Routine ObjectPlatformJumpDeactive::IBreak() {
    LevelObjects::Sound3D(m_audioOut, transform().position(), 5);
    if (BoxCollider2D* c = m_collider.Get())
        c->SetEnabled(false);
    co_await IFadePlatformLook(m_look, 1, 0, kBreakTime, m_invisible);
    // Counted after the fade out, so the platform cannot be stood on for kBreakTime + m_duration +
    // kReviveTime in total.
    co_await Seconds(m_duration);
    LevelObjects::Sound3D(m_audioIn, transform().position(), 5);
    co_await IFadePlatformLook(m_look, 0, 1, kReviveTime, m_invisible);
    if (BoxCollider2D* c = m_collider.Get())
        c->SetEnabled(true);
}

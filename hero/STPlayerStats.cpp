/*
 * Translates hero actions into animator parameters, so the rest of the hero never touches the
 * animator directly. Each write goes through Anim() and is dropped when there is no animator;
 * reads then give false or zero. Continuing conditions are stored as bools and one-off starts as
 * triggers, and the action methods combine the two, while also clearing isMove where running has
 * to stop.
 */
#include "hero/STPlayerStats.h"

#include "hero/Weapon.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Transform.h"

using namespace platform;

void STPlayerStats::VisitFields(FieldVisitor& v) {
    Component::VisitFields(v);
    v.Field("m_animator", m_animator);
}

// An animator assigned beforehand wins over the child search. The parent is captured once, so
// moving the hero under another object later does not change it.
void STPlayerStats::Awake() {
    if (!m_animator)
        m_animator = GetComponentInChildren<Animator>(true);
    GameObject* up = gameObject().parent();
    parent = up ? &up->transform() : nullptr;
}

Animator* STPlayerStats::Anim() const {
    return m_animator.Get();
}

bool STPlayerStats::GetBool(const char* name) const {
    const Animator* a = Anim();
    return a && a->GetBool(name);
}

void STPlayerStats::SetBool(const char* name, bool value) {
    if (Animator* a = Anim())
        a->SetBool(name, value);
}

void STPlayerStats::SetTrigger(const char* name) {
    if (Animator* a = Anim())
        a->SetTrigger(name);
}

float STPlayerStats::speedX() const {
    const Animator* a = Anim();
    return a ? a->GetFloat(M_VARIABLE_SPEED_X) : 0.f;
}

float STPlayerStats::speedY() const {
    const Animator* a = Anim();
    return a ? a->GetFloat(M_VARIABLE_SPEED_Y) : 0.f;
}

void STPlayerStats::SetSpeedX(float v) {
    if (Animator* a = Anim())
        a->SetFloat(M_VARIABLE_SPEED_X, v);
}

void STPlayerStats::SetSpeedY(float v) {
    if (Animator* a = Anim())
        a->SetFloat(M_VARIABLE_SPEED_Y, v);
}

void STPlayerStats::SetJumpIndex(int index) {
    if (Animator* a = Anim())
        a->SetInteger(M_VARIABLE_JUMP_INDEX, index);
    SetTrigger(M_VARIABLE_JUMP);
}

void STPlayerStats::SetIsFinish(bool v) {
    SetBool(M_VARIABLE_IS_FINISH, v);
    SetTrigger(M_VARIABLE_FINISH);
}

void STPlayerStats::Fight() {
    isMove = false;
    SetIsFight(true);
    SetTrigger(M_VARIABLE_FIGHT);
}

void STPlayerStats::Hurt() {
    isMove = false;
    SetIsHurt(true);
    if (Animator* a = Anim())
        a->SetInteger(M_VARIABLE_HURT_INDEX, 0);
    SetTrigger(M_VARIABLE_HURT);
}

void STPlayerStats::Dash() {
    SetSpeedX(0);
    SetIsDash(true);
    SetTrigger(M_VARIABLE_DASH);
}

// Clears dash, fight and blink as well as setting the dead flag, so no earlier presentation state
// stays on beside it. IsHurt is left as it was.
void STPlayerStats::Dead() {
    SetIsDead(true);
    SetIsDash(false);
    SetIsFight(false);
    SetSpeedX(0);
    SetIsBlink(false);
    isMove = false;
    SetTrigger(M_VARIABLE_DEAD);
}

// Only clears what was running; the "Finish" trigger itself is fired by SetIsFinish.
void STPlayerStats::Finish() {
    SetIsDash(false);
    SetIsFight(false);
    SetIsBlink(false);
    isMove = false;
}

void STPlayerStats::Jump(int index) {
    SetJumpIndex(index);
    SetTrigger(M_VARIABLE_JUMP);
}

void STPlayerStats::Flip() {
    SetTrigger(M_VARIABLE_FLIP);
}

// Resetting the trigger along with the flag matters because an unconsumed "Fight" trigger would
// stay pending and could start another swing.
void STPlayerStats::ResetFire() {
    SetIsFight(false);
    ClearTriggerFire();
}

void STPlayerStats::ClearTriggerFire() {
    if (Animator* a = Anim())
        a->ResetTrigger(M_VARIABLE_FIGHT);
}

// Passing null, or an object without a Weapon, leaves the hero with no weapon, yet the old
// weapon's object is still destroyed. Init runs last, once the new weapon is already stored.
void STPlayerStats::UpdateWeapon(GameObject* go) {
    if (Weapon* old = weapon.Get())
        Destroy(&old->gameObject());
    weapon = go ? go->GetComponent<Weapon>() : nullptr;
    if (Weapon* w = weapon.Get())
        w->Init(gameObject());
}

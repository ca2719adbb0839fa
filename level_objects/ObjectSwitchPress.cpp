/*
 * Turns a list of the colliders pressing the plate into one key message each way. Enter adds a
 * collider that passes Accepts; exit and the sweep on each physics step take colliders out, and
 * both end in Release once the list is empty. m_on guards both messages, so a second presser or a
 * repeated release sends nothing.
 */
#include "level_objects/ObjectSwitchPress.h"

#include <algorithm>

#include "level/GameController.h"
#include "level_objects/LevelObjectHelpers.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/scene/Transform.h"
#include "platform/template/FieldVisitor.h"

using namespace platform;

void ObjectSwitchPress::Reflect(TypeBuilder<ObjectSwitchPress>& b) {
    b.Method("ResetState", &ObjectSwitchPress::ResetState).Method("SetKey", &ObjectSwitchPress::SetKey);
}

void ObjectSwitchPress::VisitFields(FieldVisitor& v) {
    v.Field("m_key", m_key);
    v.Field("m_button", m_button);
    v.Field("m_playerAcceptOnly", m_playerAcceptOnly);
    v.Field("m_oneWayOnly", m_oneWayOnly);
    v.Field("m_audio", m_audio);
}

void ObjectSwitchPress::Start() {
    m_on = false;
    m_colliders.clear();
}

// Asked only when a collider enters, so one that is refused here is judged again only at its next
// enter.
bool ObjectSwitchPress::Accepts(const Collider2D& other) const {
    const GameObject& g = other.gameObject();
    if (g.IsPendingDestroy())
        return false;
    // Compares the two objects' own positions, not their colliders' edges: with the plate at
    // height 3, an object at 2.9 is refused and one at exactly 3 passes.
    if (m_oneWayOnly && g.transform().position().y < transform().position().y)
        return false;
    if (m_playerAcceptOnly && !LevelObjects::IsHeroBody(other))
        return false;
    return g.CompareTag("Player") || g.CompareTag("object-box") || g.CompareTag("monster-move-ground");
}

void ObjectSwitchPress::OnTriggerEnter2D(Collider2D& other) {
    if (!Accepts(other))
        return;
    // The list holds one entry per collider, so an object with two accepted colliders on the plate
    // must take both off before the plate rises.
    const bool known = std::any_of(m_colliders.begin(), m_colliders.end(),
                                   [&](const Ref<Collider2D>& c) { return c.Get() == &other; });
    if (!known)
        m_colliders.emplace_back(&other);
    if (m_on)
        return;
    LevelObjects::Sound3D(m_audio, transform().position(), 5);
    // Set before the key goes out, so that code reached from DoTrigger already finds the plate
    // down.
    m_on = true;
    LevelObjects::PlayOnce(m_button.Get(), "down");
    GameController::DoTrigger(m_key, true, &gameObject());
}

// A presser leaves the list on exit whatever the acceptance test would say now: a crate that slid below
// the plate's height while on it still lets the plate up.
void ObjectSwitchPress::OnTriggerExit2D(Collider2D& other) {
    auto it = std::find_if(m_colliders.begin(), m_colliders.end(),
                           [&](const Ref<Collider2D>& c) { return c.Get() == &other; });
    if (it == m_colliders.end())
        return;
    m_colliders.erase(it);
    if (m_colliders.empty())
        Release();
}

// Pressers destroyed or switched off while on the plate send no exit; they are dropped here.
void ObjectSwitchPress::FixedUpdate(float) {
    const size_t before = m_colliders.size();
    std::erase_if(m_colliders, [](const Ref<Collider2D>& c) {
        const Collider2D* col = c.Get();
        return !col || col->IsPendingDestroy() || col->gameObject().IsPendingDestroy() ||
               !col->isActiveAndEnabled();
    });
    if (before > 0 && m_colliders.empty())
        Release();
}

void ObjectSwitchPress::Release() {
    if (!m_on)
        return;
    m_on = false;
    LevelObjects::PlayOnce(m_button.Get(), "up");
    GameController::DoTrigger(m_key, false, &gameObject());
}

// Goes back to up silently, with no key, sound or animation. Whatever still rests on the plate is
// forgotten and counts again only when it next enters.
void ObjectSwitchPress::ResetState() {
    m_on = false;
    m_colliders.clear();
}

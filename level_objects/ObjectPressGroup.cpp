/*
 * Buttons share a static turn number and an event. A press by the player advances the turn, and
 * raising updateEvt makes each listening button show or hide itself by comparing its priority with
 * that turn. m_on blocks presses from the moment a button appears or is pressed until its "up"
 * animation has finished.
 */
#include "level_objects/ObjectPressGroup.h"

#include "level/GameController.h"
#include "level_objects/LevelObjectHelpers.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/scene/Scene.h"
#include "platform/template/FieldVisitor.h"

using namespace platform;

int ObjectPressGroup::m_turn = 0;
int ObjectPressGroup::m_total = 0;
Event<> ObjectPressGroup::updateEvt;

void ObjectPressGroup::Reflect(TypeBuilder<ObjectPressGroup>& b) {
    b.Method("ResetState", &ObjectPressGroup::ResetState);
}

void ObjectPressGroup::VisitFields(FieldVisitor& v) {
    v.Field("m_key", m_key);
    v.Field("m_priority", m_priority);
    v.Field("m_delayExcute", m_delayExcute);
    v.Field("m_button", m_button);
    v.Field("m_audio", m_audio);
}

void ObjectPressGroup::Awake() {
    // Statics outlive the scene's objects, so the button with priority 0 restarts the turn and
    // recounts the row.
    if (m_priority == 0) {
        m_turn = 0;
        int total = 0;
        Scene::Get().ForEach<ObjectPressGroup>([&](ObjectPressGroup&) { ++total; });
        m_total = total;
    }
    Listen(updateEvt, [this] {
        ShowForTurn();
        if (m_priority == m_turn && gameObject().activeInHierarchy())
            StartCoroutine(IDelayUp());
    });
}

void ObjectPressGroup::Start() {
    ShowForTurn();
}

void ObjectPressGroup::ShowForTurn() {
    gameObject().SetActive(m_priority == m_turn);
}

void ObjectPressGroup::OnEnable() {
    m_on = true;
    StartCoroutine(IDelayUp());
}

Routine ObjectPressGroup::IDelayUp() {
    m_on = true;
    co_await NextFrame();
    Ref<ObjectPressGroup> self = this;
    LevelObjects::PlayOnce(m_button.Get(), "up", [self] {
        if (self)
            self->m_on = false;
    });
}

void ObjectPressGroup::OnTriggerEnter2D(Collider2D& other) {
    if (m_priority != m_turn || m_on || !LevelObjects::IsPlayer(other))
        return;
    LevelObjects::Sound3D(m_audio, transform().position(), 5);
    m_on = true;
    GameController::DoTrigger(m_key, true, {});
    const bool delay = m_delayExcute;
    // The callback touches statics and a copied flag, so it does not depend on this button. With a
    // total of 3, turn 2 wraps to 0. With m_delayExcute the turn still advances, but the buttons
    // do not switch until updateEvt is raised elsewhere.
    LevelObjects::PlayOnce(m_button.Get(), "down", [delay] {
        m_turn = m_turn + 1 >= m_total ? 0 : m_turn + 1;
        if (!delay)
            updateEvt.Raise();
    });
}

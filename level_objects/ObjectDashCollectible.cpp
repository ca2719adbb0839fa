/*
 * Runs the orb as a two-state cycle on m_ready: a touch by the hero's body spends it, and a
 * coroutine makes it ready again. The m_ui object is switched on and off together with that flag.
 * Messages go to the hero stored in Start, not to the collider that touched, so without a hero at
 * Start a touch still spends the orb but refills nothing.
 */
#include "level_objects/ObjectDashCollectible.h"

#include "hero/STPlayerController.h"
#include "level/GameController.h"
#include "level/InputController.h"
#include "level_objects/LevelObjectHelpers.h"
#include "platform/message/Message.h"
#include "platform/template/FieldVisitor.h"

using namespace platform;

void ObjectDashCollectible::VisitFields(FieldVisitor& v) {
    v.Field("m_duration", m_duration);
    v.Field("m_ui", m_ui);
}

void ObjectDashCollectible::Start() {
    m_ready = true;
    if (GameObject* ui = m_ui.Get())
        ui->SetActive(true);
    if (STPlayerController* hero = LevelObjects::FindHero()) {
        m_player = &hero->gameObject();
        SendMessage(hero->gameObject(), "OnActivateDash", true);
    }
}

void ObjectDashCollectible::OnTriggerEnter2D(Collider2D& other) {
    if (!m_ready || !LevelObjects::IsHeroBody(other))
        return;
    m_ready = false; // the hero's other colliders in the same step find it used
    if (GameObject* hero = m_player.Get()) {
        SendMessage(*hero, "RenewDash");
        SendMessage(*hero, "OnDashContinue");
    }
    GameController::ShakeCamera();
    InputController::dashAction.Raise();
    if (GameObject* ui = m_ui.Get())
        ui->SetActive(false);
    // A touch gets this far only while m_ready is true, so no second wait can start before the
    // first has ended.
    StartCoroutine(IReturn());
}

Routine ObjectDashCollectible::IReturn() {
    co_await Seconds(m_duration);
    m_ready = true;
    if (GameObject* ui = m_ui.Get())
        ui->SetActive(true);
}

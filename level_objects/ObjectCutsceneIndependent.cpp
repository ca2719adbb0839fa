/*
 * Two ways in, the key on the trigger bus and the hero's contact, meet in one Play, where the
 * m_played latch lets a single call through to the director found in Start.
 */
#include "level_objects/ObjectCutsceneIndependent.h"

#include "level/GameController.h"
#include "level_objects/LevelObjectHelpers.h"
#include "platform/template/FieldVisitor.h"
#include "platform/timeline/PlayableDirector.h"

using namespace platform;

void ObjectCutsceneIndependent::VisitFields(FieldVisitor& v) {
    v.Field("m_triggerKey", m_triggerKey);
}

void ObjectCutsceneIndependent::Start() {
    m_playable = GetComponent<PlayableDirector>();
    Listen(GameController::triggerEvent, [this](const std::string& key, bool state, const Ref<GameObject>&) {
        if (key == m_triggerKey && state)
            Play();
    });
}

void ObjectCutsceneIndependent::OnTriggerEnter2D(Collider2D& other) {
    if (LevelObjects::IsPlayer(other))
        Play();
}

void ObjectCutsceneIndependent::Play() {
    if (m_played)
        return;
    // The latch is set before the director is looked up, so a call that finds no director still
    // uses up the one play.
    m_played = true;
    if (PlayableDirector* d = m_playable.Get())
        d->Play();
}

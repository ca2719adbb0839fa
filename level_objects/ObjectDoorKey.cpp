/*
 * Opens the lock in two stages, each with its own latch. The hero's contact checks that he holds
 * the key and calls GameController::ActiveKey, setting m_trigger; the key's arrival on the trigger
 * bus sets m_stop and starts the tweens that part the halves. The second stage does not test the
 * first, so the key on the bus opens the lock even if the hero never touched it.
 */
#include "level_objects/ObjectDoorKey.h"

#include "core/MainModel.h"
#include "level/GameController.h"
#include "level_objects/LevelObjectHelpers.h"
#include "platform/scene/Scene.h"
#include "platform/template/FieldVisitor.h"
#include "platform/tween/TransformTweens.h"

using namespace platform;

void ObjectDoorKey::VisitFields(FieldVisitor& v) {
    v.Field("m_key", m_key);
    v.Field("m_top", m_top);
    v.Field("m_bot", m_bot);
    v.Field("m_topCollider", m_topCollider);
    v.Field("m_botCollider", m_botCollider);
    v.Field("m_audioOpen", m_audioOpen);
}

void ObjectDoorKey::Start() {
    m_stop = m_trigger = false;
    m_collider = GetComponent<Collider2D>();
    Listen(GameController::triggerEvent, [this](const std::string& key, bool, const Ref<GameObject>&) {
        if (key != m_key || m_stop)
            return;
        // Latched before the tweens start, so a repeated key cannot start them or the sound again.
        m_stop = true;
        Ref<GameObject> sound = LevelObjects::Sound3D(m_audioOpen, transform().position(), 10, true);
        Ref<ObjectDoorKey> self = this;
        if (GameObject* top = m_top.Get())
            TransformTweens::LocalMoveY(top->transform(), PART_DISTANCE, PART_SECONDS)
                .OnComplete([self, sound] {
                    if (self)
                        if (Collider2D* c = self->m_topCollider.Get())
                            c->SetEnabled(false);
                    // The sound is captured by itself and tested apart from self, so it is removed
                    // even if the lock has gone by then. With no top half to carry this callback,
                    // the branch below removes it at once.
                    if (sound)
                        Destroy(sound.Get());
                });
        else if (sound)
            Destroy(sound.Get());
        if (GameObject* bot = m_bot.Get())
            TransformTweens::LocalMoveY(bot->transform(), -PART_DISTANCE, PART_SECONDS).OnComplete([self] {
                if (!self)
                    return;
                if (Collider2D* c = self->m_botCollider.Get())
                    c->SetEnabled(false);
                // The lock's own collider goes off along with the bottom half's, at the end of the
                // move.
                if (Collider2D* c = self->m_collider.Get())
                    c->SetEnabled(false);
            });
    });
}

void ObjectDoorKey::OnTriggerEnter2D(Collider2D& other) {
    if (m_stop || m_trigger || !LevelObjects::IsPlayer(other))
        return;
    if (!MainModel::gameInfo || !MainModel::gameInfo->HasKey(m_key))
        return;
    // Set only after the key check passes, so a hero who comes without the key can return with it
    // later.
    m_trigger = true;
    GameController::ActiveKey(m_key, transform().position().xy());
}

// The halves are objects of their own, so their tweens are stopped explicitly.
void ObjectDoorKey::OnDestroy(DestroyReason) {
    TransformTweens::Kill(transform());
    if (GameObject* top = m_top.Get())
        TransformTweens::Kill(top->transform());
    if (GameObject* bot = m_bot.Get())
        TransformTweens::Kill(bot->transform());
}

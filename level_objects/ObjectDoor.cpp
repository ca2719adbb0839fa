/*
 * Turns key arrivals into door moves: the listener set up in Awake flips m_state and calls Open or
 * Close, which tween the door piece and share one move sound. Opening waits a frame in a coroutine
 * whose handle Close stops, while closing acts at once. The collider changes at opposite ends of
 * the two moves. The first flip can also run a camera showcase that holds the hero's input.
 */
#include "level_objects/ObjectDoor.h"

#include "core/MainModel.h"
#include "level/GameController.h"
#include "level_objects/LevelObjectHelpers.h"
#include "platform/audio/AudioSource.h"
#include "platform/scene/Scene.h"
#include "platform/template/FieldVisitor.h"
#include "platform/time/Time.h"
#include "platform/tween/TransformTweens.h"

using namespace platform;

void ObjectDoor::VisitFields(FieldVisitor& v) {
    v.Field("m_key", m_key);
    v.Field("m_time", m_time);
    v.Field("m_distance", m_distance);
    v.Field("m_activeCamera", m_activeCamera);
    v.Field("m_openFirst", m_openFirst);
    v.Field("m_door", m_door);
    v.Field("m_collider", m_collider);
    v.Field("m_virtualCamera", m_virtualCamera);
    v.Field("m_audioOpen", m_audioOpen);
}

void ObjectDoor::Awake() {
    m_state = m_openFirst;
    if (GameObject* door = m_door.Get()) {
        const Vec3 p = door->transform().localPosition();
        // Sets the resting pose without a move: with m_distance 4 an open door starts at local y
        // 4, a closed one at 0.
        door->transform().SetLocalPosition({p.x, m_openFirst ? m_distance : 0, 0});
    }
    if (Collider2D* c = m_collider.Get())
        c->SetEnabled(!m_openFirst);
    // The event's bool is ignored, so a key sent with true and then with false flips the door
    // twice.
    Listen(GameController::triggerEvent, [this](const std::string& key, bool, const Ref<GameObject>&) {
        if (key != m_key || !gameObject().activeInHierarchy())
            return;
        const bool wasOpen = m_state;
        // The state changes when the key arrives, not when the move ends, so a key in mid-move
        // reverses the door and isOpen tells where it is heading.
        m_state = !m_state;
        if (wasOpen)
            Close();
        else
            Open();
        if (!m_first && m_activeCamera)
            StartCoroutine(IShowcase());
    });
}

void ObjectDoor::StartSound() {
    // One sound serves the door: while one is held, another start adds none.
    if (!m_sound)
        m_sound = LevelObjects::Sound3D(m_audioOpen, transform().position(), 10, true);
}

void ObjectDoor::EndSound() {
    if (GameObject* s = m_sound.Get())
        Destroy(s);
    m_sound = nullptr;
}

void ObjectDoor::Open() {
    StartSound();
    m_pendingOpen = StartCoroutine(IOpen());
}

// The opening move starts a frame after the key, so a close arriving in the same frame must cancel it:
// otherwise the late open would leave the door open with its collider off.
Routine ObjectDoor::IOpen() {
    co_await NextFrame();
    // Looked up after the wait, since the door piece may have gone during that frame.
    GameObject* door = m_door.Get();
    if (!door)
        co_return;
    // Ends a move still running on the piece, so two tweens never pull its y toward different
    // targets.
    TransformTweens::Kill(door->transform());
    // The callback holds a Ref rather than a bare this, because the component may be destroyed
    // before the move completes.
    Ref<ObjectDoor> self = this;
    TransformTweens::LocalMoveY(door->transform(), m_distance, m_time).OnComplete([self] {
        if (!self)
            return;
        if (Collider2D* c = self->m_collider.Get())
            c->SetEnabled(false);
        self->EndSound();
    });
}

void ObjectDoor::Close() {
    m_pendingOpen.Stop();
    StartSound();
    // Blocking starts before the piece comes down, so nobody can walk through a closing door.
    if (Collider2D* c = m_collider.Get())
        c->SetEnabled(true);
    GameObject* door = m_door.Get();
    if (!door)
        return;
    TransformTweens::Kill(door->transform());
    Ref<ObjectDoor> self = this;
    TransformTweens::LocalMoveY(door->transform(), 0, m_time).OnComplete([self] {
        if (self)
            self->EndSound();
    });
}

void ObjectDoor::Update(float) {
    GameObject* s = m_sound.Get();
    if (!s)
        return;
    if (AudioSource* source = s->GetComponent<AudioSource>()) {
        // Holds the move sound while game time is stopped and takes it up again once time runs.
        if (Time::timeScale() == 0)
            source->Pause();
        else if (!source->isPlaying())
            source->UnPause();
    }
}

Routine ObjectDoor::IShowcase() {
    // Marks the showcase as used, so later flips leave the camera and input alone.
    m_first = true;
    GameController::ActiveInput(false);
    if (GameObject* cam = m_virtualCamera.Get())
        cam->SetActive(true);
    // Covers the whole move and half a second more: 1.5 s with the default m_time of 1.
    co_await Seconds(m_time + 0.5f);
    // A cutscene running by now keeps the input off; the camera is released either way.
    if (!MainModel::inCutscene)
        GameController::ActiveInput(true);
    if (GameObject* cam = m_virtualCamera.Get())
        cam->SetActive(false);
}

void ObjectDoor::OnDestroy(DestroyReason) {
    if (GameObject* door = m_door.Get())
        TransformTweens::Kill(door->transform());
    // Once this component is gone the move callbacks return early, so the sound has to be ended
    // here.
    EndSound();
}

#pragma once
// A sliding door: each arrival of its key on the trigger bus flips it between closed and open. The door
// piece slides up by m_distance and the blocking collider is off only while the door stands fully open.
#include <string>

#include "platform/physics/Collider2D.h"
#include "platform/routine/Routine.h"
#include "platform/scene/Component.h"

class ObjectDoor : public platform::Component {
public:
    std::string m_key;
    float m_time = 1;     // seconds per move
    float m_distance = 4; // metres the door rises when open
    bool m_activeCamera = false;
    bool m_openFirst = false;
    platform::Ref<platform::GameObject> m_door;
    platform::Ref<platform::Collider2D> m_collider;
    platform::Ref<platform::GameObject> m_virtualCamera;
    std::string m_audioOpen = "door-move";

    void VisitFields(platform::FieldVisitor& v) override;
    void Awake() override;
    void Update(float dt) override;
    void OnDestroy(platform::DestroyReason reason) override;

    bool isOpen() const { return m_state; }
    bool hasMoveSound() const { return bool(m_sound); }

private:
    void Open();
    void Close();
    void StartSound();
    void EndSound();
    platform::Routine IOpen();
    platform::Routine IShowcase();
    bool m_state = false;
    bool m_first = false;
    platform::Ref<platform::GameObject> m_sound;
    platform::RoutineHandle m_pendingOpen;
};

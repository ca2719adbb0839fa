#pragma once
// A lock: the hero arriving with its key calls the key over; when the key arrives the lock's two halves part.
#include <string>

#include "platform/physics/Collider2D.h"
#include "platform/scene/Component.h"

class ObjectDoorKey : public platform::Component {
public:
    static constexpr float PART_DISTANCE = 2.5f; // metres each half moves
    static constexpr float PART_SECONDS = 0.5f;

    std::string m_key;
    platform::Ref<platform::GameObject> m_top, m_bot;
    platform::Ref<platform::Collider2D> m_topCollider, m_botCollider;
    std::string m_audioOpen = "door-open";

    void VisitFields(platform::FieldVisitor& v) override;
    void Start() override;
    void OnTriggerEnter2D(platform::Collider2D& other) override;
    void OnDestroy(platform::DestroyReason reason) override;

    bool opened() const { return m_stop; }

private:
    bool m_stop = false;
    bool m_trigger = false;
    platform::Ref<platform::Collider2D> m_collider;
};

#pragma once
// A dash orb: while it is in the level the hero may dash; touching it refills the dash, carries a running
// dash on and dashes, then the orb is away for m_duration seconds.
#include "platform/physics/Collider2D.h"
#include "platform/scene/Component.h"

class ObjectDashCollectible : public platform::Component {
public:
    float m_duration = 5; // seconds away after use
    platform::Ref<platform::GameObject> m_ui;

    void VisitFields(platform::FieldVisitor& v) override;
    void Start() override;
    void OnTriggerEnter2D(platform::Collider2D& other) override;

    bool ready() const { return m_ready; }

private:
    platform::Routine IReturn();
    bool m_ready = false;
    platform::Ref<platform::GameObject> m_player;
};

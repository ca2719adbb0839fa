#pragma once
// A hint animation shown while the hero stands in its zone, once m_time seconds of the level have passed.
#include "platform/physics/Collider2D.h"
#include "platform/scene/Component.h"

class ObjectHint : public platform::Component {
public:
    float m_time = 0; // seconds
    platform::Ref<platform::GameObject> m_anim;

    void VisitFields(platform::FieldVisitor& v) override;
    void Start() override;
    void OnTriggerStay2D(platform::Collider2D& other) override;
    void OnTriggerExit2D(platform::Collider2D& other) override;

private:
    platform::Routine IActivate();
    bool m_active = false;
};

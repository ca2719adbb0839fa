#pragma once
// A trigger zone: the hero walking in sends its key once; the zone then goes away, or, when persistent,
// switches itself off so that it fires again if the level switches it back on.
#include <string>

#include "platform/physics/Collider2D.h"
#include "platform/scene/Component.h"

class ObjectTrigger : public platform::Component {
public:
    std::string m_key;
    bool m_value = true;
    bool m_persistent = false;

    void VisitFields(platform::FieldVisitor& v) override;
    void OnTriggerEnter2D(platform::Collider2D& other) override;

private:
    bool m_stop = false;
};

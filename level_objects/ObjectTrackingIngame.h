#pragma once
// A zone that reports an analytics action the first time anything enters it, then goes away.
#include <string>

#include "platform/physics/Collider2D.h"
#include "platform/scene/Component.h"

class ObjectTrackingIngame : public platform::Component {
public:
    std::string m_keyTracking;

    void VisitFields(platform::FieldVisitor& v) override;
    void OnTriggerEnter2D(platform::Collider2D& other) override;

private:
    bool m_done = false;
};

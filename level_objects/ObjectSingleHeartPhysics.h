#pragma once
// A loose heart thrown out of a crate: the hero touching it adds a heart to the profile.
#include <string>

#include "platform/physics/Collider2D.h"
#include "platform/scene/Component.h"
#include "platform/template/ComponentRegistry.h"

class ObjectSingleHeartPhysics : public platform::Component {
public:
    std::string m_audioCollect = "collect-heart";

    static void Reflect(platform::TypeBuilder<ObjectSingleHeartPhysics>& b);
    void VisitFields(platform::FieldVisitor& v) override;
    void OnTriggerEnter2D(platform::Collider2D& other) override { OnTrigger(&other); }
    void OnTrigger(platform::Ref<platform::Collider2D> other);

private:
    bool m_stop = false;
};

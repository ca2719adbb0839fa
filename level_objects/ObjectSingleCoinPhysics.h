#pragma once
// A loose coin with a body of its own, thrown out of crates; its contacts come through a relay.
#include <string>

#include "platform/physics/Collider2D.h"
#include "platform/scene/Component.h"
#include "platform/template/ComponentRegistry.h"

class ObjectSingleCoinPhysics : public platform::Component {
public:
    platform::Ref<platform::GameObject> m_effect;
    platform::Ref<platform::GameObject> m_text;
    std::string m_audioCollect = "collect-coin";

    static void Reflect(platform::TypeBuilder<ObjectSingleCoinPhysics>& b);
    void VisitFields(platform::FieldVisitor& v) override;
    void Start() override { m_stop = false; }
    void Update(float dt) override;
    void OnTriggerEnter2D(platform::Collider2D& other) override { OnTrigger(&other); }
    void OnTrigger(platform::Ref<platform::Collider2D> other);

private:
    bool m_stop = true; // live from its first frame
    bool m_collected = false;
    platform::Ref<platform::GameObject> m_target;
};

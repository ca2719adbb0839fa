#pragma once
// Carries whatever stands on its platform: each physics step it looks at the contacts of the platform's own
// body, attaches new riders standing on top to the platform and gives them back their parent once they no
// longer stand there. The hero is carried like any other rider.
#include "level_objects/RiderTable.h"
#include "platform/scene/Component.h"
#include "platform/template/FieldVisitor.h"

class STPlatformCatcher : public platform::Component {
public:
    platform::LayerMask m_contactFilter{~0u};

    void VisitFields(platform::FieldVisitor& v) override;
    void Awake() override;
    void FixedUpdate(float dt) override;
    void OnDisable() override;
    void OnBeforeDestroy(platform::GameObject& root) override;
    void OnDestroy(platform::DestroyReason reason) override;

    void Catch(platform::Rigidbody2D& body);
    // Lets the hero go and keeps the other riders.
    void RemovePlayer();
    const RiderTable& riders() const { return m_objects; }

private:
    RiderTable m_objects;
    platform::Ref<platform::Rigidbody2D> m_rigidbody;
};

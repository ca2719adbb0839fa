#pragma once
// Removes a falling projectile once no camera sees it.
#include "platform/scene/Component.h"
#include "platform/template/FieldVisitor.h"

namespace platform {
class Rigidbody2D;
}

class STObjectAutoDestroyBullet : public platform::Component {
public:
    platform::Ref<platform::Rigidbody2D> m_parentRigidbody;

    void Awake() override;
    void Update(float dt) override;
    void VisitFields(platform::FieldVisitor& v) override;
};

#pragma once
// Zones that change how the gameplay camera shows the level while the hero is inside: a camera of their
// own (ObjectCameraPath), a follow offset (ObjectChangeCameraOffset) or a zoom (ObjectZoomCamera).
#include "platform/math/Vector.h"
#include "platform/physics/Collider2D.h"
#include "platform/scene/Component.h"

namespace platform {
class VirtualCamera;
}

class ObjectCameraPath : public platform::Component {
public:
    platform::Ref<platform::VirtualCamera> m_virtualCamera;

    void VisitFields(platform::FieldVisitor& v) override;
    void Start() override;
    void OnTriggerEnter2D(platform::Collider2D& other) override;
    void OnTriggerExit2D(platform::Collider2D& other) override;
};

class ObjectChangeCameraOffset : public platform::Component {
public:
    platform::Vec2 offset; // the follow offset while this zone leads

    void VisitFields(platform::FieldVisitor& v) override;
    void OnTriggerEnter2D(platform::Collider2D& other) override;
    void OnTriggerExit2D(platform::Collider2D& other) override;
};

class ObjectZoomCamera : public platform::Component {
public:
    float m_ratio = 1.5f;
    float m_time = 2; // seconds

    void VisitFields(platform::FieldVisitor& v) override;
    void OnTriggerEnter2D(platform::Collider2D& other) override;
    void OnTriggerExit2D(platform::Collider2D& other) override;
};

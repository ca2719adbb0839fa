#pragma once
// A one-time camera showcase: on its key (or, without a key, when the hero walks in) the controls go off,
// a camera of its own shows a place for a while, and play resumes.
#include <string>

#include "platform/math/Vector.h"
#include "platform/physics/Collider2D.h"
#include "platform/scene/Component.h"
#include "platform/tween/TweenHandle.h"

class STObjectTriggerVirtualCamera : public platform::Component {
public:
    std::string m_key;
    float m_blendTime = 3; // seconds
    float m_showTime = 3;  // seconds
    platform::Ref<platform::GameObject> m_virtualCamera;
    platform::Vec3 m_virtualCameraPosition;

    void VisitFields(platform::FieldVisitor& v) override;
    void Start() override;
    void OnTriggerEnter2D(platform::Collider2D& other) override;

    void UpdateCamPos(platform::Vec3 position);
    platform::Vec3 GetCamPos() const { return m_virtualCameraPosition; }
    bool actived() const { return m_actived; }

private:
    platform::Routine IShow();
    bool m_actived = false;
};

// Fades a cover (a secret area's tiles) out while the hero is inside.
class STObjectTileHidden : public platform::Component {
public:
    platform::Ref<platform::GameObject> m_tile; // its pictures fade

    void VisitFields(platform::FieldVisitor& v) override;
    void OnTriggerEnter2D(platform::Collider2D& other) override;
    void OnTriggerExit2D(platform::Collider2D& other) override;
    void OnDestroy(platform::DestroyReason reason) override;

private:
    void FadeTo(float alpha);
    float m_alpha = 1;
    platform::TweenHandle m_tweener;
};

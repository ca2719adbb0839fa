#pragma once
// A cutscene's virtual camera that sets how long the gameplay camera takes to blend to it (and back) when
// it goes live, and that may switch itself off when a board ends the cutscene early.
#include "platform/scene/Component.h"
#include "platform/template/FieldVisitor.h"

namespace platform {
class VirtualCamera;
}

class CameraBlendController : public platform::Component {
public:
    float m_blendTime = 1; // seconds
    bool m_hasToBeDisable = false;

    float BlendTime() const { return m_blendTime; }
    void SetBlendTime(float seconds) { m_blendTime = seconds; }

    void Awake() override;
    void OnEnable() override;
    void VisitFields(platform::FieldVisitor& v) override;
    void OnCutsceneEnd();

    bool active() const { return m_active; }

private:
    platform::Ref<platform::VirtualCamera> m_virtualCamera;
    bool m_active = false;
};

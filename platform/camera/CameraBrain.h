#pragma once
// Drives the real camera on its object from the virtual cameras: picks the live one, blends between live
// cameras, then adds the impulse listener's shake.
//
// When it runs: once per frame after every LateUpdate, so a follow target moved in a late update is seen the
// same frame. The camera system evaluates every brain just before drawing; in frames that draw nothing
// (headless runs, tests) each brain evaluates itself at the end of the frame. A brain never evaluates twice
// in one frame. The blend clock is scaled game time; shakes run on real time.
#include <cstdint>

#include "platform/camera/VirtualCamera.h"
#include "platform/event/Event.h"
#include "platform/routine/Routine.h"
#include "platform/scene/Component.h"

namespace platform {

class Camera;

class CameraBrain final : public Component {
public:
    float defaultBlendTime = 1; // seconds of game time; 0 cuts

    // Raised when a camera goes live, before the first frame that shows it: (to, from). `from` is empty
    // for the first live camera.
    Event<Ref<VirtualCamera>, Ref<VirtualCamera>> onCameraActivated;

    void SetDefaultBlendTime(float seconds) { defaultBlendTime = seconds; }

    VirtualCamera* ActiveVirtualCamera() const { return m_live.Get(); }
    bool IsLive(const VirtualCamera& vcam) const;
    bool IsBlending() const { return m_blending; }
    // Seconds of the blend in progress; 0 when not blending.
    float ActiveBlendDuration() const { return m_blending ? m_blendDuration : 0.f; }
    // Seconds of the blend already played.
    float ActiveBlendElapsed() const { return m_blending ? float(m_blendElapsed) : 0.f; }
    // The state shown this frame before the shake.
    const CameraState& State() const { return m_state; }

    // The live camera now: highest priority among active virtual cameras, ties to the latest activated.
    static VirtualCamera* ChooseLive();

    // Evaluates now, unless this brain already did in this frame.
    void EvaluateFrame();

    void OnEnable() override;
    void VisitFields(FieldVisitor& visitor) override;

private:
    Routine EndOfFrameLoop();
    void Evaluate(float dt);

    Ref<VirtualCamera> m_live;
    bool m_blending = false;
    float m_blendDuration = 0;
    double m_blendElapsed = 0;
    Ref<VirtualCamera> m_blendFrom;  // still computing: blend from its current state
    CameraState m_blendFromSnapshot; // used when the source is gone, inactive, or was a blend itself
    bool m_blendFromSnapshotOnly = false;
    CameraState m_state;
    bool m_hasState = false;
    int64_t m_evaluatedFrame = -1;
    RoutineHandle m_loop;
};

} // namespace platform

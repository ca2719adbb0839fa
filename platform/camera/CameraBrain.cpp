/*
 * Chooses the virtual camera to show, blends towards it and writes the result to this object's
 * transform and camera. Evaluate first updates the enabled virtual cameras, then handles a change
 * of live camera, then computes the unshaken state and last adds the shake. EvaluateFrame is the
 * guarded way in, shared by outside callers and the end-of-frame loop, so whichever comes first in
 * a frame does the work.
 */
#include "platform/camera/CameraBrain.h"

#include "platform/camera/Camera.h"
#include "platform/camera/ImpulseListener.h"
#include "platform/device/Device.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Transform.h"
#include "platform/template/FieldVisitor.h"
#include "platform/time/Time.h"

namespace platform {

VirtualCamera* CameraBrain::ChooseLive() {
    VirtualCamera* best = nullptr;
    for (VirtualCamera* v : Scene::Get().FindObjectsOfType<VirtualCamera>()) {
        if (!v->enabled())
            continue;
        if (!best || v->priority > best->priority ||
            (v->priority == best->priority && v->ActivationStamp() > best->ActivationStamp()))
            best = v;
    }
    return best;
}

bool CameraBrain::IsLive(const VirtualCamera& vcam) const {
    // The outgoing camera counts as live too, but only while the blend still follows it rather
    // than a frozen state.
    return m_live.Get() == &vcam || (m_blending && !m_blendFromSnapshotOnly && m_blendFrom.Get() == &vcam);
}

void CameraBrain::OnEnable() {
    // The loop skips frames while the brain is inactive instead of ending, so enabling again must
    // not start a second one.
    if (!m_loop.running())
        m_loop = StartCoroutine(EndOfFrameLoop());
}

Routine CameraBrain::EndOfFrameLoop() {
    for (;;) {
        co_await EndOfFrame();
        if (isActiveAndEnabled())
            EvaluateFrame();
    }
}

void CameraBrain::EvaluateFrame() {
    if (m_evaluatedFrame == Time::frameCount())
        return;
    // Marked before the work, so an activation handler that calls EvaluateFrame returns at once
    // instead of recursing.
    m_evaluatedFrame = Time::frameCount();
    Evaluate(Time::deltaTime());
}

void CameraBrain::Evaluate(float dt) {
    Camera* camera = GetComponent<Camera>();
    float aspect =
        camera ? camera->aspect()
               : float(std::max(Device::ScreenWidth(), 1)) / float(std::max(Device::ScreenHeight(), 1));

    // Every candidate computes its own state each frame, blending or not.
    for (VirtualCamera* v : Scene::Get().FindObjectsOfType<VirtualCamera>())
        if (v->enabled())
            v->UpdateState(aspect);

    // Chosen after the updates, so a camera that goes live now already has a state for this frame.
    VirtualCamera* live = ChooseLive();
    if (live != m_live.Get()) {
        Ref<VirtualCamera> from = m_live;
        m_live = live;
        if (live) {
            float duration = live->blendInTime >= 0 ? live->blendInTime : defaultBlendTime;
            // Blend from what the camera showed last frame: the previous live camera, which keeps moving
            // during the blend, or a frozen copy of an interrupted blend.
            m_blendFromSnapshotOnly = m_blending || !from;
            m_blendFrom = from;
            m_blendFromSnapshot = m_blending || !from ? m_state : from->State();
            // Set after the lines above, which read the old flag to learn whether this switch
            // interrupts a blend. The first camera ever shown cuts, as there is no earlier state
            // to blend from.
            m_blending = m_hasState && duration > 0;
            m_blendDuration = duration;
            m_blendElapsed = 0;
            onCameraActivated.Raise(Ref<VirtualCamera>(live), from);
        } else {
            // With no live camera the last state is kept, so the picture holds still.
            m_blending = false;
        }
    } else if (m_blending) {
        m_blendElapsed += dt;
    }

    if (VirtualCamera* v = m_live.Get()) {
        const CameraState& to = v->State();
        if (m_blending && m_blendElapsed >= m_blendDuration)
            m_blending = false;
        if (m_blending) {
            // The snapshot is refreshed while the source exists; if it goes away, the blend
            // continues from its last copied state.
            if (!m_blendFromSnapshotOnly)
                if (VirtualCamera* f = m_blendFrom.Get())
                    m_blendFromSnapshot = f->State();
            // At 0.25 s of a 1 s blend the factor is 0.25. The frame of the switch has factor 0
            // and still shows the source.
            m_state = CameraState::Lerp(m_blendFromSnapshot, to, float(m_blendElapsed / m_blendDuration));
        } else {
            m_state = to;
        }
        m_hasState = true;
    }
    if (!m_hasState)
        return;

    // The shake goes on a copy. Added to m_state, it would leak into a blend that starts from that
    // state.
    Vec3 shown = m_state.position;
    if (auto* listener = GetComponent<ImpulseListener>(); listener && listener->enabled()) {
        Vec2 shake = listener->Offset();
        shown.x += shake.x;
        shown.y += shake.y;
    }
    transform().SetPosition(shown);
    if (camera)
        camera->orthographicSize = m_state.orthographicSize;
}

void CameraBrain::VisitFields(FieldVisitor& v) {
    Component::VisitFields(v);
    v.Field("defaultBlendTime", defaultBlendTime);
}

} // namespace platform

/*
 * Works out the view a virtual camera offers. UpdateState starts from the follow target or the
 * transform, lets enabled extensions on the same object adjust the result, then stores it for
 * State(); Awake seeds that state before the first update.
 */
#include "platform/camera/VirtualCamera.h"

#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/template/FieldVisitor.h"

namespace platform {
namespace {
// Incremented before use, so the first activation gets 1 and a stamp of 0 means not enabled yet.
uint64_t g_activationCounter = 0;
}

CameraState CameraState::Lerp(const CameraState& a, const CameraState& b, float t) {
    // t is not clamped: sizes 5 and 9 give 6 at t = 0.25, and a t above 1 overshoots b.
    return {a.position + (b.position - a.position) * t,
            a.orthographicSize + (b.orthographicSize - a.orthographicSize) * t};
}

void VirtualCamera::Awake() {
    m_state = {transform().position(), lensOrthographicSize};
}

void VirtualCamera::OnEnable() {
    m_activation = ++g_activationCounter;
}

void VirtualCamera::ResetActivationCounter() {
    g_activationCounter = 0;
}

const CameraState& VirtualCamera::UpdateState(float aspect) {
    CameraState s;
    if (GameObject* target = follow.Get()) {
        s.position = target->transform().position() + followOffset;
        // Set before the extensions run, so what they change in s reaches m_state but not the
        // transform.
        transform().SetPosition(s.position);
    } else {
        s.position = transform().position();
    }
    s.orthographicSize = lensOrthographicSize;
    Vec2 half{s.orthographicSize * aspect, s.orthographicSize};
    for (auto& c : gameObject().components())
        if (auto* ext = dynamic_cast<VirtualCameraExtension*>(c.get()); ext && ext->enabled())
            ext->PostProcess(*this, s, half);
    m_state = s;
    return m_state;
}

void VirtualCamera::VisitFields(FieldVisitor& v) {
    Component::VisitFields(v);
    v.Field("priority", priority);
    v.Field("lensOrthographicSize", lensOrthographicSize);
    v.Field("follow", follow);
    v.Field("followOffset", followOffset);
    v.Field("blendInTime", blendInTime);
}

} // namespace platform

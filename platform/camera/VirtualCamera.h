#pragma once
// A virtual camera: a candidate view (position and lens) that the CameraBrain on the real camera shows when
// it is live. It is a candidate while its object is active; the highest priority wins, ties go to the one
// activated most recently. It follows a target without damping (game code smooths its own target).
#include <cstdint>

#include "platform/math/Vector.h"
#include "platform/scene/Component.h"

namespace platform {

class GameObject;
class VirtualCamera;

// What a camera shows: where it is and how much it sees.
struct CameraState {
    Vec3 position;              // world metres
    float orthographicSize = 5; // half the view height, metres

    static CameraState Lerp(const CameraState& a, const CameraState& b, float t);
};

// Post-processing a virtual camera's state (bounds, framing). Runs on the vcam's own object, in component
// order, each time the vcam computes its state.
class VirtualCameraExtension : public Component {
public:
    // halfExtents: the view's half width and half height in metres at the state's lens.
    virtual void PostProcess(VirtualCamera& vcam, CameraState& state, Vec2 halfExtents) = 0;
};

class VirtualCamera final : public Component {
public:
    int priority = 10;
    float lensOrthographicSize = 5;
    Ref<GameObject> follow;       // empty: the camera stays where its transform is
    Vec3 followOffset{0, 0, -10}; // added to the follow target's position
    float blendInTime = -1;       // seconds when this camera goes live; negative: the brain's default

    void SetFollow(GameObject* target) { follow = target; }

    // Recomputes this frame's state for a real camera of the given width/height ratio: the follow target
    // (or the transform), then the extensions. A following camera also moves its transform there.
    const CameraState& UpdateState(float aspect);
    // The state of the last UpdateState (kept as it was while the camera is inactive).
    const CameraState& State() const { return m_state; }
    // Grows with every activation; the larger of two equal priorities is the more recent.
    uint64_t ActivationStamp() const { return m_activation; }

    void Awake() override;
    void OnEnable() override;
    void VisitFields(FieldVisitor& visitor) override;

    // Used by the camera system's reset.
    static void ResetActivationCounter();

private:
    CameraState m_state;
    uint64_t m_activation = 0;
};

} // namespace platform

#pragma once
// Lets a real camera feel impulses: the CameraBrain on the same object adds Offset() to the camera's
// position after blending and confining.
#include "platform/math/Vector.h"
#include "platform/scene/Component.h"

namespace platform {

class ImpulseListener final : public Component {
public:
    float gain = 1;

    // The summed displacement of every live impulse now (unscaled clock), metres.
    Vec2 Offset() const;

    void VisitFields(FieldVisitor& visitor) override;
};

} // namespace platform

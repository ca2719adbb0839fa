#pragma once
// Emits camera shakes of one shape (a weapon's kick, a boss's landing). The strength and direction of a
// shake are its velocity: metres of displacement at full signal, along the velocity.
#include <vector>

#include "platform/camera/ImpulseManager.h"
#include "platform/scene/Component.h"
#include "platform/template/ComponentRegistry.h"

namespace platform {

class ImpulseSource final : public Component {
public:
    ImpulseShape shape = ImpulseShape::Bump;
    float impulseDuration = 0.2f; // seconds
    Vec3 defaultVelocity{0, -1, 0};
    float amplitudeGain = 1;
    // Custom shape only: the amplitude over time and its envelope (seconds).
    std::vector<ImpulseCurveKey> customCurve;
    float attackTime = 0, sustainTime = 0, decayTime = 0;

    // defaultVelocity x force, at this object's position.
    void GenerateImpulse(float force);
    void GenerateImpulse() { GenerateImpulse(1); }
    void GenerateImpulseWithVelocity(Vec3 velocity);
    void GenerateImpulseAt(Vec3 position, Vec3 velocity);

    ImpulseDefinition Definition() const;

    static void Reflect(TypeBuilder<ImpulseSource>& t);
    void VisitFields(FieldVisitor& visitor) override;
};

} // namespace platform

#pragma once
// A jump to a point: x and z (and the line under the arcs) follow the tween ease, and y adds `numJumps` equal
// arcs each rising `power` above that line at its middle (up half OutQuad, down half InQuad). Spores hop with
// power 5, appearing groups with 2.
#include "platform/math/Vector.h"
#include "platform/tween/Tween.h"

#include <functional>

namespace platform {

class JumpTween final : public PropertyTween {
public:
    JumpTween(std::function<Vec3()> getter, std::function<void(Vec3)> setter, Vec3 end, float power,
              int numJumps, float duration);

    // Height above the line at normalised time u (0..1) for the given arc count and power.
    static float ArcHeight(float u, int numJumps, float power);

protected:
    void Capture() override;
    void Apply(int64_t increments, float eased, float raw, bool callbacks) override;

private:
    std::function<Vec3()> m_getter;
    std::function<void(Vec3)> m_setter;
    Vec3 m_endArg;
    float m_power;
    int m_numJumps;
    Vec3 m_start;
    Vec3 m_end;
    Vec3 m_change;
};

} // namespace platform

#pragma once
// Ground drawn along a spline outline: the points, in the object's local space, of a closed shape (or an
// open one). The outline is straight between points; the tangents are kept for tools that smooth it.
// The ground renderer on the same object fills and edges the outline like a collider's.
#include <vector>

#include "platform/math/Vector.h"
#include "platform/scene/Component.h"
#include "platform/template/FieldVisitor.h"

namespace platform {

enum class ShapeTangentMode { Linear = 0, Continuous = 1, Broken = 2 };

} // namespace platform

EMBER_ENUM_NAMES(platform::ShapeTangentMode, {"Linear", 0}, {"Continuous", 1}, {"Broken", 2})

namespace platform {

struct SplinePoint {
    Vec2 position;
    Vec2 leftTangent;
    Vec2 rightTangent;
    ShapeTangentMode mode = ShapeTangentMode::Linear;

    void VisitFields(FieldVisitor& v) {
        v.Field("position", position);
        v.Field("leftTangent", leftTangent);
        v.Field("rightTangent", rightTangent);
        v.Field("mode", mode);
    }
};

class SpriteShapeController final : public Component {
public:
    std::vector<SplinePoint> spline;
    bool isOpenEnded = false;

    void VisitFields(FieldVisitor& v) override;
    // The points' local positions, in order.
    std::vector<Vec2> Positions() const;
};

} // namespace platform

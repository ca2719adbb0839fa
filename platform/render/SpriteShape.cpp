/*
 * Lists the outline's points and open flag as designer fields, and copies out the bare positions
 * for callers that need no tangents.
 */
#include "platform/render/SpriteShape.h"

namespace platform {

void SpriteShapeController::VisitFields(FieldVisitor& v) {
    Component::VisitFields(v);
    v.Field("spline", spline);
    v.Field("isOpenEnded", isOpenEnded);
}

std::vector<Vec2> SpriteShapeController::Positions() const {
    std::vector<Vec2> out;
    out.reserve(spline.size());
    for (const SplinePoint& p : spline)
        out.push_back(p.position);
    return out;
}

} // namespace platform

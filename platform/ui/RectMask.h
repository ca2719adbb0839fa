#pragma once
// Clips the drawing of an element's children to its rectangle (on screen, the rectangle's bounds), and
// pointers outside it miss them: scroll view viewports.
#include "platform/scene/Component.h"

namespace platform {

class RectMask final : public Component {
public:
    void VisitFields(FieldVisitor& v) override {}
};

} // namespace platform

#pragma once
// Nine-slice borders of a sprite, in sprite pixels: the edges that keep their size when it stretches.
#include "platform/template/FieldVisitor.h"

namespace platform {

struct SpriteBorder {
    float left = 0, bottom = 0, right = 0, top = 0;
    bool IsZero() const { return left == 0 && bottom == 0 && right == 0 && top == 0; }
    void VisitFields(FieldVisitor& v) {
        v.Field("left", left);
        v.Field("bottom", bottom);
        v.Field("right", right);
        v.Field("top", top);
    }
};

} // namespace platform

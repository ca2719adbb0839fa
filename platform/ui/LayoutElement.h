#pragma once
// Overrides the sizes an element reports to the layout group above it, or takes it out of the layout.
// Negative values mean "not set": the element's own content (text, sprite, nested group) decides.
#include "platform/scene/Component.h"

namespace platform {

class LayoutElement final : public Component {
public:
    bool ignoreLayout = false;
    float minWidth = -1, minHeight = -1;
    float preferredWidth = -1, preferredHeight = -1;
    float flexibleWidth = -1, flexibleHeight = -1;

    void VisitFields(FieldVisitor& v) override;
};

} // namespace platform

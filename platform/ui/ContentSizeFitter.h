#pragma once
// Sizes its element to the element's own minimum or preferred size (a label growing with its text, a
// list growing with its rows), along each axis chosen.
#include "platform/scene/Component.h"

namespace platform {

class ContentSizeFitter final : public Component {
public:
    enum class FitMode { Unconstrained, MinSize, PreferredSize };
    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;

    void VisitFields(FieldVisitor& v) override;
};

} // namespace platform

#pragma once
// Children top to bottom.
#include "platform/ui/LayoutGroup.h"

namespace platform {

class VerticalLayoutGroup final : public HorizontalOrVerticalLayoutGroup {
public:
    VerticalLayoutGroup() : HorizontalOrVerticalLayoutGroup(true) {}
};

} // namespace platform

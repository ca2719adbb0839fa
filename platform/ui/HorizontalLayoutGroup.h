#pragma once
// Children left to right.
#include "platform/ui/LayoutGroup.h"

namespace platform {

class HorizontalLayoutGroup final : public HorizontalOrVerticalLayoutGroup {
public:
    HorizontalLayoutGroup() : HorizontalOrVerticalLayoutGroup(false) {}
};

} // namespace platform

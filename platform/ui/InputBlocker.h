#pragma once
// An invisible raycast target over its whole rectangle that swallows pointer events: nothing drawn beneath
// it (scene transitions, collect effects, popup backdrops) receives presses, clicks, enters or drags.
#include "platform/ui/Graphic.h"

namespace platform {

class InputBlocker final : public Graphic {
public:
    void DrawGraphic(UiDrawContext& ctx) override {}
};

} // namespace platform

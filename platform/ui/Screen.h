#pragma once
// The screen as the interface sees it: its size in pixels and the safe area free of cut-outs. Desktop
// windows have no insets unless EMBERFALL_SAFE_AREA="left,right,top,bottom" (pixels) is set; tests set them
// directly.
#include "platform/math/Vector.h"

namespace platform {

// Pixels kept clear at each edge.
struct ScreenInsets {
    float left = 0, right = 0, top = 0, bottom = 0;
};

class Screen {
public:
    static int width();
    static int height();
    // Pixels, origin at the lower-left corner: x = left inset, y = bottom inset.
    static Rect safeArea();
    static ScreenInsets Insets();
    static void SetTestInsets(ScreenInsets insets);
    // Back to no insets.
    static void ResetForTests();
};

} // namespace platform

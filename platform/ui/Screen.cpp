/*
 * Answers size queries from the device and derives the safe area from one shared set of edge
 * insets. The insets start from the environment on first use and can be replaced at run time.
 */
#include "platform/ui/Screen.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "platform/device/Device.h"

namespace platform {
namespace {
// EMBERFALL_SAFE_AREA="left,right,top,bottom" (pixels) lets a desktop run act like a phone with a cut-out.
ScreenInsets FromEnvironment() {
    ScreenInsets i;
    if (const char* v = std::getenv("EMBERFALL_SAFE_AREA"))
        if (std::sscanf(v, "%f,%f,%f,%f", &i.left, &i.right, &i.top, &i.bottom) != 4)
            i = {};
    return i;
}
ScreenInsets& Current() {
    static ScreenInsets insets = FromEnvironment();
    return insets;
}
} // namespace

int Screen::width() {
    return Device::ScreenWidth();
}
int Screen::height() {
    return Device::ScreenHeight();
}

Rect Screen::safeArea() {
    const ScreenInsets& i = Current();
    float w = float(width()), h = float(height());
    // A 1000 x 2000 screen with top 90 and bottom 60 gives y = 60 and height 1850. Insets larger
    // than the screen give size 0, not a negative one.
    return {i.left, i.bottom, std::max(0.f, w - i.left - i.right), std::max(0.f, h - i.top - i.bottom)};
}

ScreenInsets Screen::Insets() {
    return Current();
}
void Screen::SetTestInsets(ScreenInsets insets) {
    Current() = insets;
}
void Screen::ResetForTests() {
    Current() = {};
}

} // namespace platform

#include "platform/ui/Screen.h"

#include <algorithm>

#include "platform/device/Device.h"

namespace platform {
namespace {
ScreenInsets& Current() {
    static ScreenInsets insets;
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

#include "core/SafeAreaHelper.h"

#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"

using namespace platform;

void SafeAreaHelper::OnEnable() {
    if (m_applied)
        return;
    m_applied = true;
    auto* rect = GetComponent<RectTransform>();
    if (!rect)
        return;
    // The inset is in screen pixels and is written as it is, as the layout data expects.
    float left = Screen::safeArea().x;
    rect->SetAnchoredPosition({left / 2, rect->anchoredPosition().y});
    rect->SetSizeDelta({-left, rect->sizeDelta().y});
}

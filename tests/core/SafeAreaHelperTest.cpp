// The safe-area helper narrows a rectangle by the left cut-out once, on first enable.
#include <gtest/gtest.h>

#include "support/UiFixture.h"

#include "core/SafeAreaHelper.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"

using namespace platform;

class SafeAreaHelperTest : public UiFixture {};

// Each case starts from an anchored x of 7, which the helper replaces instead of adding to. With a
// left inset of 80 the x becomes 80 / 2 = 40 and the width delta 0 - 80 = -80. With 0 both end at
// 0. The y values 25 and -30 stay as they were.
TEST_F(SafeAreaHelperTest, LeftInsetMovesAndNarrowsOnceOnFirstEnable) {
    struct Case {
        float left;
        Vec2 anchored, sizeDelta;
    };
    for (const Case& c : {Case{80, {40, 25}, {-80, -30}}, Case{0, {0, 25}, {0, -30}}}) {
        SCOPED_TRACE(c.left);
        Screen::SetTestInsets({c.left, 0, 0, 0});
        GameObject* canvas = MakeCanvas();
        GameObject* panel = MakeStretched("main-panel", canvas);
        auto* rt = panel->GetComponent<RectTransform>();
        rt->SetAnchoredPosition({7, 25});
        rt->SetSizeDelta({0, -30});
        // The panel is switched off before the component is added, so the first enable happens at
        // the SetActive(true) below, with the insets and the rectangle already in place.
        panel->SetActive(false);
        panel->AddComponent<SafeAreaHelper>();
        panel->SetActive(true);
        EXPECT_EQ(rt->anchoredPosition(), c.anchored);
        EXPECT_EQ(rt->sizeDelta(), c.sizeDelta);

        // Later enables and safe-area changes are not followed.
        Screen::SetTestInsets({200, 0, 0, 0});
        panel->SetActive(false);
        panel->SetActive(true);
        EXPECT_EQ(rt->anchoredPosition(), c.anchored);
        EXPECT_EQ(rt->sizeDelta(), c.sizeDelta);
        Screen::ResetForTests();
    }
}

// The level-selection scroller: drags turn or snap back to pages, and each settled change is announced once.
#include <gtest/gtest.h>

#include <vector>

#include "support/UiFixture.h"

#include "platform/scene/GameObject.h"
#include "platform/time/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/PageScrollView.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/RectTransform.h"

using namespace platform;

// Three pages in a 600-wide viewport, with a log of the announced pages and a click counter shared
// by the three buttons.
class PageScrollViewTest : public UiFixture {
public:
    void SetUp() override {
        UiFixture::SetUp();
        GameObject* canvas = MakeCanvas();
        GameObject* viewport = MakeRect("scroller", canvas, {0, 0}, {600, 300});
        viewport->AddComponent<RectMask>();
        // Content and pages start at 10 x 10. The tests expect pages 600 apart, so the spacing has
        // to come from the viewport and not from these sizes.
        GameObject* content = MakeRect("content", viewport, {0, 0}, {10, 10});
        for (int i = 0; i < 3; ++i) {
            GameObject* page = MakeRect("page" + std::to_string(i), content, {0, 0}, {10, 10});
            page->AddComponent<Image>();
            // A level button on each page: a swipe that starts on it turns the page without clicking it.
            MakeRect("level", page, {0, 0}, {200, 200})->AddComponent<Image>();
            buttons.push_back(page->FindChild("level")->AddComponent<Button>());
            clickSubs.push_back(buttons.back()->onClick.Add([this] { ++clicks; }));
        }
        scroller = viewport->AddComponent<PageScrollView>();
        scroller->content = content->GetComponent<RectTransform>();
        pageSub = scroller->onPageChanged.Add([this](int page) { changes.push_back(page); });
        // One frame runs before a test body touches the scroller.
        Frame();
    }
    // Presses at the screen centre, where the first page's button lies, then moves in five equal
    // steps with a frame after each. A drag of -150 goes through -30, -60, -90, -120 and -150
    // before the release.
    void Drag(float dx) {
        Vec2 start = Screen({0, 0});
        MouseDown(start);
        Frame();
        for (int i = 1; i <= 5; ++i) {
            MouseMove(start + Vec2{dx * float(i) / 5, 0});
            Frame();
        }
        MouseUp(start + Vec2{dx, 0});
        Frame();
    }
    // Runs a fixed 180 frames and does not stop once the scroller rests, so a second announcement
    // arriving late would still be recorded.
    void Settle() {
        for (int i = 0; i < 180; ++i)
            Frame();
    }
    // 0 on the first page, -600 on the second and -1200 on the third.
    float ContentX() const { return scroller->content->anchoredPosition().x; }

    PageScrollView* scroller = nullptr;
    std::vector<Button*> buttons;
    std::vector<Subscription> clickSubs;
    Subscription pageSub;
    std::vector<int> changes;
    int clicks = 0;
};

TEST_F(PageScrollViewTest, DragsTurnOrSnapBackAndAnnounceOnce) {
    struct Case {
        const char* name;
        float drag; // screen pixels = reference units here
        int page;
        std::vector<int> changes;
    };
    // Between them the rows place the turning point of a leftward drag somewhere from 60 to 150
    // units. A drag of -550, nearly a full page, must still move by one page only.
    const std::vector<Case> cases = {
        {"swipe left past the threshold", -150, 1, {1}},
        {"long swipe still turns one page", -550, 1, {1}},
        {"short drag snaps back", -60, 0, {}},
        {"swipe right on the first page", 200, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // SetUp appends to the lists, so they are emptied along with the engine. Otherwise they
        // would keep entries for the previous row's objects.
        Engine::ResetForTests();
        buttons.clear();
        clickSubs.clear();
        changes.clear();
        clicks = 0;
        SetUp();
        Drag(c.drag);
        Settle();
        EXPECT_EQ(scroller->currentPage(), c.page);
        EXPECT_EQ(changes, c.changes);
        EXPECT_FALSE(scroller->IsMoving());
        EXPECT_NEAR(ContentX(), -600.f * float(c.page), 1e-3f);
        // Every drag began on a page button and must not count as a click, even when it snaps
        // back.
        EXPECT_EQ(clicks, 0);
    }
}

TEST_F(PageScrollViewTest, GoToPageAnimatesOnRealTimeAndJumpIsImmediate) {
    // The token lives until the end of the test, so every animation below has to run while the
    // game time is paused.
    TimeScale::PauseToken pause = TimeScale::Pause(PauseReason::PausePanel);
    scroller->GoToPage(2);
    Frame();
    EXPECT_TRUE(scroller->IsMoving());
    // After one frame the content is strictly between the first page and the third, and the change
    // is not announced until it has arrived.
    EXPECT_LT(ContentX(), 0.f);
    EXPECT_GT(ContentX(), -1200.f);
    EXPECT_TRUE(changes.empty());
    Settle();
    EXPECT_EQ(changes, std::vector<int>{2});
    EXPECT_NEAR(ContentX(), -1200.f, 1e-3f);

    // No frame runs between the jump and the checks, so both the move and the announcement must
    // happen inside the call.
    scroller->JumpToPage(0);
    EXPECT_EQ(changes, (std::vector<int>{2, 0}));
    EXPECT_NEAR(ContentX(), 0.f, 1e-3f);
    scroller->GoToPage(7); // clamped to the last page
    Settle();
    EXPECT_EQ(changes, (std::vector<int>{2, 0, 2}));
}

// Press and release at one point, without a move between them, must reach the button and leave the
// page as it is.
TEST_F(PageScrollViewTest, ATapOnAPageButtonStillClicksIt) {
    MouseDown(Screen({0, 0}));
    Frame();
    MouseUp(Screen({0, 0}));
    Frame();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(scroller->currentPage(), 0);
}

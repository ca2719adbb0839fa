// Rectangles: anchors, pivot, offsets and the Transform kept in step both ways.
#include <gtest/gtest.h>

#include <vector>

#include "support/UiFixture.h"

#include "platform/scene/GameObject.h"
#include "platform/ui/RectTransform.h"

using namespace platform;

class RectTransformTest : public UiFixture {};

namespace {
struct RectCase {
    const char* name;
    Vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    // In the parent (400 x 200, pivot at its centre): the lower-left corner and the size.
    Rect expected;
};
} // namespace

TEST_F(RectTransformTest, AnchorsPivotAndSizePlaceTheRectangle) {
    const std::vector<RectCase> cases = {
        {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {10, 20}, {100, 50}, {-40, -5, 100, 50}},
        {"lower-left corner, pivot lower-left",
         {0, 0},
         {0, 0},
         {0, 0},
         {5, 6},
         {30, 40},
         {-195, -94, 30, 40}},
        {"top-right corner, pivot centre",
         {1, 1},
         {1, 1},
         {0.5f, 0.5f},
         {-130, -28},
         {20, 20},
         {60, 62, 20, 20}},
        {"stretched with margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -10}, {-190, -95, 380, 190}},
        {"stretched across, pinned to the top",
         {0, 1},
         {1, 1},
         {0.5f, 1},
         {0, -10},
         {0, 30},
         {-200, 60, 400, 30}},
    };
    GameObject* canvas = MakeCanvas();
    GameObject* parent = MakeRect("parent", canvas, {0, 0}, {400, 200});
    for (const RectCase& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* g = MakeRect(c.name, parent, {0, 0}, {1, 1});
        auto* rt = g->GetComponent<RectTransform>();
        rt->SetAnchors(c.anchorMin, c.anchorMax);
        rt->SetPivot(c.pivot);
        rt->SetSizeDelta(c.sizeDelta);
        rt->SetAnchoredPosition(c.anchoredPosition);
        Rect r = rt->rect();
        Vec2 pivot = g->transform().localPosition().xy();
        EXPECT_NEAR(pivot.x + r.x, c.expected.x, 1e-4f);
        EXPECT_NEAR(pivot.y + r.y, c.expected.y, 1e-4f);
        EXPECT_NEAR(r.width, c.expected.width, 1e-4f);
        EXPECT_NEAR(r.height, c.expected.height, 1e-4f);
        // Offsets describe the same rectangle from the anchors.
        Vec2 omin = rt->offsetMin(), omax = rt->offsetMax();
        auto* again = MakeRect("again", parent, {0, 0}, {1, 1})->GetComponent<RectTransform>();
        again->SetAnchors(c.anchorMin, c.anchorMax);
        again->SetPivot(c.pivot);
        again->SetOffsetMin(omin);
        again->SetOffsetMax(omax);
        EXPECT_EQ(again->anchoredPosition(), rt->anchoredPosition());
        EXPECT_EQ(again->sizeDelta(), rt->sizeDelta());
    }
}

TEST_F(RectTransformTest, MovesThroughTheTransformAreReadBack) {
    GameObject* canvas = MakeCanvas();
    GameObject* panel = MakeRect("panel", canvas, {0, 0}, {400, 200});
    GameObject* icon = MakeRect("icon", panel, {0, 0}, {10, 10});
    auto* rt = icon->GetComponent<RectTransform>();
    rt->SetAnchors({1, 1}, {1, 1});
    rt->SetAnchoredPosition({-20, -20});
    Frame();
    // A tween (or any code) moves the object through its Transform.
    icon->transform().SetLocalPosition({150, 50, 0});
    EXPECT_EQ(rt->anchoredPosition(), Vec2(-50, -50));
    Frame();
    EXPECT_EQ(icon->transform().localPosition().xy(), Vec2(150, 50));
    // Resizing the parent keeps the corner anchoring.
    panel->GetComponent<RectTransform>()->SetSizeDelta({600, 200});
    Frame();
    EXPECT_EQ(icon->transform().localPosition().xy(), Vec2(250, 50));
    // World positions on screen canvases are screen pixels with y up.
    EXPECT_EQ(icon->transform().position().xy(), Vec2(WIDTH / 2.f + 250, HEIGHT / 2.f + 50));
}

TEST_F(RectTransformTest, StretchedSizesReadBetweenChangesFollowTheChainAbove) {
    // Sizes are kept between changes; a change two levels up, a new parent or a parent that stops being an
    // interface element must each show at once.
    GameObject* canvas = MakeCanvas();
    GameObject* panel = MakeRect("panel", canvas, {0, 0}, {400, 200});
    GameObject* row = MakeStretched("row", panel);
    GameObject* cell = MakeStretched("cell", row);
    auto* cellRect = cell->GetComponent<RectTransform>();
    EXPECT_EQ(cellRect->size(), Vec2(400, 200));

    panel->GetComponent<RectTransform>()->SetSizeDelta({300, 100});
    EXPECT_EQ(cellRect->size(), Vec2(300, 100)) << "a grandparent resized";

    GameObject* other = MakeRect("other", canvas, {0, 0}, {50, 60});
    EXPECT_EQ(other->GetComponent<RectTransform>()->size(), Vec2(50, 60));
    row->GetComponent<RectTransform>()->SetParent(other->GetComponent<RectTransform>(), false);
    EXPECT_EQ(cellRect->size(), Vec2(50, 60)) << "re-parented";
    EXPECT_EQ(cellRect->parentRect(), row->GetComponent<RectTransform>());

    GameObject* plain = scene().CreateObject("plain", canvas);
    cell->SetParent(plain, false);
    EXPECT_EQ(cellRect->parentRect(), nullptr) << "under an object without a rectangle";
    EXPECT_EQ(cellRect->size(), Vec2(0, 0));
}

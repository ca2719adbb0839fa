// Layout groups place their children exactly: positions and sizes measured from the group's upper-left
// corner in reference units.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "support/UiFixture.h"

#include "platform/scene/GameObject.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/HorizontalLayoutGroup.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/LayoutRebuilder.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/VerticalLayoutGroup.h"

using namespace platform;

namespace {

// x, y from the parent's upper-left corner (y down), then width and height.
struct Placed {
    float x, y, w, h;
};

// Both rects are measured from their own pivot, while localPosition gives the child's pivot in the
// parent's space, where y goes up. Adding the pivot and taking the result from the parent's left
// and upper edges gives the position with y down. For a 300 x 400 parent with a centred pivot (x
// -150, yMax 200), a 100 x 50 child with pivot (0, 0.3) at (-140, 135) gives x = -140 + 0 + 150 =
// 10 and y = 200 - (135 + 35) = 30.
Placed PlacedIn(const RectTransform& child, const RectTransform& parent) {
    Rect pr = parent.rect();
    Rect cr = child.rect();
    Vec2 pivot = child.transform().localPosition().xy();
    return {pivot.x + cr.x - pr.x, pr.yMax() - (pivot.y + cr.yMax()), cr.width, cr.height};
}

// One row of the table. The entries of `expected` follow the order in which the children were
// made, leaving out those that are inactive or ignore layout.
struct LayoutCase {
    const char* name;
    Vec2 groupSize;
    // Adds the group to `group` and children (via `child`) and returns them in expected order.
    std::function<void(GameObject& group, const std::function<GameObject*(Vec2 size)>& child)> build;
    std::vector<Placed> expected;
    // A size cannot be negative, so -1 stands for "not checked". The test looks at x alone to
    // decide.
    Vec2 expectedGroupSize{-1, -1}; // checked when set (content size fitter)
};

// The order is left, right, top, bottom, so Pad(10, 20, 30, 40) puts the first child at (10, 30).
Padding Pad(float l, float r, float t, float b) {
    Padding p;
    p.left = l;
    p.right = r;
    p.top = t;
    p.bottom = b;
    return p;
}

// Gives a child a preferred size that differs from its 1 x 1 rectangle, so a group that controls
// sizes has to take the result from here.
void Preferred(GameObject* g, float w, float h) {
    auto* e = g->AddComponent<LayoutElement>();
    e->preferredWidth = w;
    e->preferredHeight = h;
}

} // namespace

class LayoutTest : public UiFixture {};

// Each row builds one group in a fresh engine, rebuilds it directly without running a frame, and
// compares every child that takes part with its expected place.
TEST_F(LayoutTest, GroupsPlaceChildrenExactly) {
    using Child = std::function<GameObject*(Vec2)>;
    const std::vector<LayoutCase> cases = {
        {"vertical, padding and spacing, upper left",
         {300, 400},
         [](GameObject& g, const Child& child) {
             auto* v = g.AddComponent<VerticalLayoutGroup>();
             v->padding = Pad(10, 20, 30, 40);
             v->spacing = 5;
             // With expansion off the spare height stays below the column instead of widening the
             // slots: the first child starts at the padding (10, 30), the second at 30 + 50 + 5 =
             // 85.
             v->childForceExpandWidth = v->childForceExpandHeight = false;
             child({100, 50});
             child({80, 40});
         },
         {{10, 30, 100, 50}, {10, 85, 80, 40}}},
        {"vertical, middle centre",
         {300, 400},
         [](GameObject& g, const Child& child) {
             auto* v = g.AddComponent<VerticalLayoutGroup>();
             v->padding = Pad(10, 20, 30, 40);
             v->spacing = 5;
             // Each child is centred on its own across the inner width: 10 + (270 - 100) / 2 = 95
             // and 10 + (270 - 80) / 2 = 105. The column is centred as a whole: 30 + (330 - 95) /
             // 2 = 147.5, then 55 further down for the second.
             v->childAlignment = TextAnchor::MiddleCenter;
             v->childForceExpandWidth = v->childForceExpandHeight = false;
             child({100, 50});
             child({80, 40});
         },
         // inner 270 x 330; the column is 95 high
         {{95, 147.5f, 100, 50}, {105, 202.5f, 80, 40}}},
        {"vertical, lower right",
         {300, 400},
         [](GameObject& g, const Child& child) {
             auto* v = g.AddComponent<VerticalLayoutGroup>();
             // Without padding or spacing the column is 90 high and starts at 400 - 90 = 310. The
             // right edges line up at 300, which gives x = 200 and x = 220.
             v->childAlignment = TextAnchor::LowerRight;
             v->childForceExpandWidth = v->childForceExpandHeight = false;
             child({100, 50});
             child({80, 40});
         },
         {{200, 310, 100, 50}, {220, 360, 80, 40}}},
        {"horizontal, controlled sizes sharing the spare width",
         {300, 100},
         [](GameObject& g, const Child& child) {
             auto* h = g.AddComponent<HorizontalLayoutGroup>();
             h->spacing = 10;
             // Controlling both sizes makes the group overwrite the 1 x 1 rectangles. The widths
             // become 50 + 85 = 135 and 70 + 85 = 155, and the second child starts at 135 + 10 =
             // 145. The heights stay at the preferred 20 and 30 because height is not expanded.
             h->childControlWidth = h->childControlHeight = true;
             h->childForceExpandWidth = true;
             h->childForceExpandHeight = false;
             Preferred(child({1, 1}), 50, 20);
             Preferred(child({1, 1}), 70, 30);
         },
         // preferred 130 of 300: each slot gets half of the 170 left
         {{0, 0, 135, 20}, {145, 0, 155, 30}}},
        {"horizontal, inactive and ignoring children skipped",
         {400, 100},
         [](GameObject& g, const Child& child) {
             auto* h = g.AddComponent<HorizontalLayoutGroup>();
             h->padding = Pad(7, 0, 3, 0);
             // The second counted child starts at 7 + 60 + 4 = 71, so a skipped child must add
             // neither its size nor an extra gap.
             h->spacing = 4;
             h->childForceExpandWidth = h->childForceExpandHeight = false;
             child({60, 20});
             child({500, 500})->SetActive(false);
             // This child stays active, so only its ignoreLayout flag keeps it out of the row.
             child({500, 500})->AddComponent<LayoutElement>()->ignoreLayout = true;
             child({30, 10});
         },
         {{7, 3, 60, 20}, {71, 3, 30, 10}}},
        {"grid, two fixed columns",
         {300, 300},
         [](GameObject& g, const Child& child) {
             auto* grid = g.AddComponent<GridLayoutGroup>();
             grid->cellSize = {100, 50};
             grid->spacing = {10, 10};
             grid->padding = Pad(5, 0, 5, 0);
             // Two columns send the third child to a new row: x goes back to 5 and y is 5 + 50 +
             // 10 = 65. The cell size replaces the children's own 1 x 1.
             grid->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
             grid->constraintCount = 2;
             child({1, 1});
             child({1, 1});
             child({1, 1});
         },
         {{5, 5, 100, 50}, {115, 5, 100, 50}, {5, 65, 100, 50}}},
        {"grid, flexible columns, centred block",
         {340, 200},
         [](GameObject& g, const Child& child) {
             auto* grid = g.AddComponent<GridLayoutGroup>();
             grid->cellSize = {100, 50};
             // The offset (340 - 300) / 2 = 20 belongs to the whole block, so the single cell in
             // the second row also starts at 20 and is not centred by itself.
             grid->childAlignment = TextAnchor::UpperCenter;
             child({1, 1});
             child({1, 1});
             child({1, 1});
             child({1, 1});
         },
         // three columns fit; the 300-wide block is centred in 340
         {{20, 0, 100, 50}, {120, 0, 100, 50}, {220, 0, 100, 50}, {20, 50, 100, 50}}},
        {"vertical group fitted to its content",
         {10, 10},
         [](GameObject& g, const Child& child) {
             auto* v = g.AddComponent<VerticalLayoutGroup>();
             v->padding = Pad(4, 6, 8, 2);
             v->spacing = 3;
             v->childControlWidth = v->childControlHeight = true;
             v->childForceExpandWidth = v->childForceExpandHeight = false;
             // The fitter must grow the 10 x 10 group to its content: 4 + 120 + 6 = 130 wide and 8
             // + 40 + 3 + 30 + 2 = 83 high.
             auto* fit = g.AddComponent<ContentSizeFitter>();
             fit->horizontalFit = fit->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
             Preferred(child({1, 1}), 120, 40);
             Preferred(child({1, 1}), 90, 30);
         },
         {{4, 8, 120, 40}, {4, 51, 90, 30}},
         {130, 83}},
    };
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.name);
        // gtest runs SetUp once per test, not once per row, so the engine is reset and the fixture
        // set up again by hand to keep one row's objects out of the next.
        Engine::ResetForTests();
        SetUp();
        GameObject* canvas = MakeCanvas();
        GameObject* group = MakeRect("group", canvas, {0, 0}, c.groupSize);
        std::vector<RectTransform*> placed;
        int n = 0;
        // Children start at (333, -77), which no row expects, so a child that the group fails to
        // move shows up as a wrong position.
        c.build(*group, [&](Vec2 size) {
            GameObject* g = MakeRect("child" + std::to_string(n++), group, {333, -77}, size);
            auto* rt = g->GetComponent<RectTransform>();
            rt->SetPivot({float(n % 3) * 0.5f, 0.3f}); // any pivot: placement must not depend on it
            if (g->activeSelf())
                placed.push_back(rt);
            return g;
        });
        // The list is filled again from the group's children because a row can deactivate a child
        // or make it ignore layout after the callback has returned it.
        placed.clear();
        for (GameObject* ch : group->children())
            if (ch->activeSelf() && !LayoutRebuilder::IgnoresLayout(*ch))
                placed.push_back(ch->GetComponent<RectTransform>());
        auto* groupRect = group->GetComponent<RectTransform>();
        LayoutRebuilder::ForceRebuildLayoutImmediate(*groupRect);
        // This has to stop the test when the counts differ, since the loop below uses one index
        // for both lists.
        ASSERT_EQ(placed.size(), c.expected.size());
        for (size_t i = 0; i < placed.size(); ++i) {
            SCOPED_TRACE(i);
            Placed p = PlacedIn(*placed[i], *groupRect);
            EXPECT_NEAR(p.x, c.expected[i].x, 1e-3f);
            EXPECT_NEAR(p.y, c.expected[i].y, 1e-3f);
            EXPECT_NEAR(p.w, c.expected[i].w, 1e-3f);
            EXPECT_NEAR(p.h, c.expected[i].h, 1e-3f);
        }
        if (c.expectedGroupSize.x >= 0) {
            EXPECT_NEAR(groupRect->size().x, c.expectedGroupSize.x, 1e-3f);
            EXPECT_NEAR(groupRect->size().y, c.expectedGroupSize.y, 1e-3f);
        }
    }
}

// Here nothing asks for a rebuild: running a frame must be enough to place the rows and update
// their world positions, both at first and after a child is switched off.
TEST_F(LayoutTest, UiSystemLaysOutBeforeTheFrameAndTransformsFollow) {
    GameObject* canvas = MakeCanvas();
    GameObject* group = MakeRect("group", canvas, {0, 0}, {200, 200});
    auto* v = group->AddComponent<VerticalLayoutGroup>();
    v->childForceExpandWidth = v->childForceExpandHeight = false;
    // Both rows start at the group's centre, on top of each other. They are as wide as the group,
    // so their centres stay on the screen's centre line.
    GameObject* first = MakeRect("first", group, {0, 0}, {200, 50});
    GameObject* second = MakeRect("second", group, {0, 0}, {200, 50});
    Frame();
    // The group's upper edge is 100 above the screen centre; the second row's centre is 75 below that.
    Vec3 p = second->transform().position();
    EXPECT_NEAR(p.x, WIDTH / 2.f, 1e-3f);
    EXPECT_NEAR(p.y, HEIGHT / 2.f + 100 - 75, 1e-3f);
    // Without the first row the second moves up into its place, and its centre goes from 75 to 25
    // below the group's upper edge.
    first->SetActive(false);
    Frame();
    EXPECT_NEAR(second->transform().position().y, HEIGHT / 2.f + 100 - 25, 1e-3f);
}

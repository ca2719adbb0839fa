/*
 * Measures and places children in a grid of equal cells. CalculateSizes reports the space wanted
 * and ApplyLayout positions the children; both take the column and row counts from GridShape,
 * which reads the group's current rectangle when the constraint is Flexible. The reported height
 * therefore depends on the size the group has at that moment.
 */
#include "platform/ui/GridLayoutGroup.h"

#include <algorithm>
#include <cmath>

#include "platform/template/FieldVisitor.h"
#include "platform/ui/RectTransform.h"

EMBER_ENUM_NAMES(platform::GridLayoutGroup::Corner, {"UpperLeft", 0}, {"UpperRight", 1}, {"LowerLeft", 2},
                 {"LowerRight", 3})
EMBER_ENUM_NAMES(platform::GridLayoutGroup::Axis, {"Horizontal", 0}, {"Vertical", 1})
EMBER_ENUM_NAMES(platform::GridLayoutGroup::Constraint, {"Flexible", 0}, {"FixedColumnCount", 1},
                 {"FixedRowCount", 2})

namespace platform {
namespace {
int CeilDiv(int a, int b) {
    // Rounds up without floating point: 7 children in 3 columns give (7 + 2) / 3 = 3 rows. No
    // children give 0 rows.
    return b > 0 ? (a + b - 1) / b : a;
}
} // namespace

void GridLayoutGroup::GridShape(int n, int& columns, int& rows) const {
    auto* self = rectTransform();
    Vec2 size = self ? self->size() : Vec2{};
    // A count of zero or less is treated as 1, which also keeps the divisions below valid.
    int count = std::max(1, constraintCount);
    switch (constraint) {
    case Constraint::FixedColumnCount:
        columns = count;
        rows = CeilDiv(n, columns);
        return;
    case Constraint::FixedRowCount:
        rows = count;
        columns = CeilDiv(n, rows);
        return;
    case Constraint::Flexible:
        break;
    }
    // A small allowance keeps an exact fit from losing a cell to rounding.
    if (startAxis == Axis::Horizontal) {
        float inner = size.x - padding.Horizontal();
        // n cells need only n - 1 gaps, so one spacing is added before dividing by cell plus gap.
        // With cells of 100, a gap of 10 and an inner width of 320, (320 + 10) / 110 gives 3
        // columns. A width too small for one cell still gives 1.
        columns = std::max(1, int(std::floor((inner + spacing.x + 0.001f) / (cellSize.x + spacing.x))));
        rows = CeilDiv(n, columns);
    } else {
        float inner = size.y - padding.Vertical();
        rows = std::max(1, int(std::floor((inner + spacing.y + 0.001f) / (cellSize.y + spacing.y))));
        columns = CeilDiv(n, rows);
    }
}

LayoutSizes GridLayoutGroup::CalculateSizes() const {
    int n = int(LayoutChildren().size());
    int minColumns = 1, prefColumns = 1;
    int count = std::max(1, constraintCount);
    if (constraint == Constraint::FixedColumnCount) {
        minColumns = prefColumns = count;
    } else if (constraint == Constraint::FixedRowCount) {
        minColumns = prefColumns = std::max(1, CeilDiv(n, count));
    } else {
        // A flexible grid prefers a roughly square shape: 10 children ask for 4 columns. Its
        // minimum stays at one column.
        prefColumns = std::max(1, int(std::ceil(std::sqrt(float(n)))));
    }
    int columns = 1, rows = 1;
    GridShape(n, columns, rows);
    auto width = [&](int c) {
        return padding.Horizontal() + float(c) * cellSize.x + float(std::max(0, c - 1)) * spacing.x;
    };
    // Height uses the rows of the current shape, not those of the minimum or preferred column
    // count, so both results carry the same height.
    float height = padding.Vertical() + float(rows) * cellSize.y + float(std::max(0, rows - 1)) * spacing.y;
    return {{width(minColumns), height}, {width(prefColumns), height}, {0, 0}};
}

void GridLayoutGroup::ApplyLayout() {
    auto* self = rectTransform();
    auto kids = LayoutChildren();
    if (!self || kids.empty())
        return;
    int n = int(kids.size());
    int columns = 1, rows = 1;
    GridShape(n, columns, rows);
    // Along the fill axis, a line longer than the child count is cut to the children present.
    // Three children in five columns are aligned as a block three cells wide.
    int usedColumns = startAxis == Axis::Horizontal ? std::min(columns, n) : columns;
    int usedRows = startAxis == Axis::Horizontal ? rows : std::min(rows, n);
    Vec2 size = self->size();
    Vec2 block{float(usedColumns) * cellSize.x + float(usedColumns - 1) * spacing.x,
               float(usedRows) * cellSize.y + float(usedRows - 1) * spacing.y};
    Vec2 align = AnchorFractions(childAlignment);
    // The alignment fraction shares out the space left around the block: 0 puts it at the left
    // padding, 0.5 in the middle, 1 at the right.
    float startX = padding.left + (size.x - padding.Horizontal() - block.x) * align.x;
    float startY = padding.top + (size.y - padding.Vertical() - block.y) * align.y;
    bool fromRight = startCorner == Corner::UpperRight || startCorner == Corner::LowerRight;
    bool fromBottom = startCorner == Corner::LowerLeft || startCorner == Corner::LowerRight;
    for (int i = 0; i < n; ++i) {
        // The fill axis advances with each child and the other after a full line: with 3 columns
        // filled horizontally, child 4 lands in column 1, row 1.
        int c = startAxis == Axis::Horizontal ? i % columns : i / rows;
        int r = startAxis == Axis::Horizontal ? i / columns : i % rows;
        if (fromRight)
            c = usedColumns - 1 - c;
        if (fromBottom)
            r = usedRows - 1 - r;
        SetChildAlongAxis(*kids[size_t(i)], 0, startX + float(c) * (cellSize.x + spacing.x), cellSize.x);
        SetChildAlongAxis(*kids[size_t(i)], 1, startY + float(r) * (cellSize.y + spacing.y), cellSize.y);
    }
}

void GridLayoutGroup::VisitFields(FieldVisitor& v) {
    LayoutGroup::VisitFields(v);
    v.Field("cellSize", cellSize);
    v.Field("spacing", spacing);
    v.Field("startCorner", startCorner);
    v.Field("startAxis", startAxis);
    v.Field("constraint", constraint);
    v.Field("constraintCount", constraintCount);
}

} // namespace platform

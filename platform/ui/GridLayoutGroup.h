#pragma once
// Children in equal cells, filled along the start axis from the start corner (inventories, level grids).
#include "platform/ui/LayoutGroup.h"

namespace platform {

class GridLayoutGroup final : public LayoutGroup {
public:
    enum class Corner { UpperLeft, UpperRight, LowerLeft, LowerRight };
    enum class Axis { Horizontal, Vertical };
    // Flexible fits as many columns as the width allows.
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

    Vec2 cellSize{100, 100};
    Vec2 spacing{};
    Corner startCorner = Corner::UpperLeft;
    Axis startAxis = Axis::Horizontal;
    Constraint constraint = Constraint::Flexible;
    int constraintCount = 2;

    LayoutSizes CalculateSizes() const override;
    void ApplyLayout() override;
    void VisitFields(FieldVisitor& v) override;

private:
    // Columns and rows for n children in the current width.
    void GridShape(int n, int& columns, int& rows) const;
};

} // namespace platform

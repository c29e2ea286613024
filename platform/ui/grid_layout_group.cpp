/*
 * Places the active children that have a RectTransform in equal cells. The constraint settles a
 * column count first and the rows follow from it; the resulting block is then aligned within the
 * padded area, and each child gets its place from its index.
 */
#include "platform/ui/grid_layout_group.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "platform/core/engine.h"
#include "platform/ui/rect_transform.h"

namespace pl {

namespace {

// Rounds up: 7 cells in 3 columns need (7 + 2) / 3 = 3 rows.
int ceilDiv(int a, int b) {
    return (a + b - 1) / b;
}

// How many cells fit `available` units.
int cellsThatFit(float available, float cell, float gap) {
    // Without a usable width or step there is no limit; the caller clamps the result to the number
    // of children.
    if (!(available > 0)) return std::numeric_limits<int>::max();
    const float step = cell + gap;
    if (!(step > 0)) return std::numeric_limits<int>::max();
    // The last cell needs no gap, so one is added to the width: 320 units with cells of 100 and
    // gaps of 10 give 330 / 110 = 3. The 0.001 keeps rounding errors from losing a cell that fits
    // exactly.
    return std::max(1, static_cast<int>(std::floor((available + gap + 0.001f) / step)));
}

}  // namespace

void GridLayoutGroup::apply() {
    auto* own = getComponent<RectTransform>();
    if (!own) return;
    std::vector<RectTransform*> cells;
    for (GameObject* child : gameObject().children())
        if (child->activeSelf())
            if (auto* rt = child->getComponent<RectTransform>()) cells.push_back(rt);
    const int n = static_cast<int>(cells.size());
    if (n == 0) return;

    const Rect r = own->rect();
    const int fixed = std::max(1, constraintCount);
    int columns = 0;
    if (constraint == Constraint::FixedColumnCount) {
        columns = fixed;
    } else if (constraint == Constraint::FixedRowCount) {
        // Filling still runs row by row, so fewer rows may result: 4 children in 3 rows get 2
        // columns and use 2 rows.
        columns = ceilDiv(n, fixed);
    } else {
        columns = cellsThatFit(r.width - padding.left - padding.right, cellSize.x, spacing.x);
    }
    const int usedColumns = std::clamp(columns, 1, n);
    int usedRows = ceilDiv(n, usedColumns);
    if (constraint == Constraint::FixedRowCount) usedRows = std::min(usedRows, fixed);

    // The block of cells, placed in the padded area by the child alignment.
    const Vec2 block{usedColumns * cellSize.x + (usedColumns - 1) * spacing.x,
                     usedRows * cellSize.y + (usedRows - 1) * spacing.y};
    const Vec2 area{r.width - padding.left - padding.right,
                    r.height - padding.top - padding.bottom};
    const float startX = padding.left + (area.x - block.x) * horizontalFraction(childAlignment);
    const float startY = padding.top + (area.y - block.y) * verticalFractionFromTop(childAlignment);

    for (int i = 0; i < n; ++i) {
        RectTransform& cell = *cells[static_cast<std::size_t>(i)];
        const int col = i % usedColumns, row = i / usedColumns;
        const float left = startX + col * (cellSize.x + spacing.x);
        const float top = startY + row * (cellSize.y + spacing.y);
        const Vec2 pivot = cell.pivot();
        // Positions are measured upwards from the parent's top edge, hence the minus sign; a cell
        // 100 high at top 0 with pivot.y 0.5 lands at -50.
        cell.setLayoutIn({0, 1}, {0, 1}, cellSize,
                         {left + cellSize.x * pivot.x, -(top + cellSize.y * (1 - pivot.y))}, &r);
    }
}

}  // namespace pl

#pragma once
// Lays out the shown children of its object in a grid of equal cells, in child order, row by
// row from the upper left; applied by the layout pass each frame. Each child is anchored at the
// upper-left corner and given the cell's size.

#include "platform/core/component.h"
#include "platform/math/vec.h"
#include "platform/ui/text_anchor.h"

namespace pl {

class GridLayoutGroup final : public ComponentOf<GridLayoutGroup> {
    PL_COMPONENT("GridLayoutGroup");

  public:
    enum class Constraint {
        Flexible,          // as many columns as fit the width
        FixedColumnCount,  // `constraintCount` columns
        FixedRowCount,     // `constraintCount` rows
    };
    struct Padding {
        float left = 0, right = 0, top = 0, bottom = 0;  // canvas units
    };

    Padding padding;
    Vec2 cellSize{100, 100};  // canvas units
    Vec2 spacing{0, 0};       // canvas units between cells
    Constraint constraint = Constraint::Flexible;
    int constraintCount = 2;                            // columns or rows, at least 1
    TextAnchor childAlignment = TextAnchor::UpperLeft;  // where the block of cells sits

    // Places the children now.
    void apply();
};

}  // namespace pl

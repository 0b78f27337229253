#include "ConstructedLayout.h"

#include "FieldMap.h"
#include "Neighbourhood.h"
#include "NoGuessChecker.h"

#include <algorithm>
#include <vector>

// The last resort, for when every repaired layout has failed: a layout built to a plan. A box of
// safe cells holds the safe zone and grows by whole rows and columns on its sides away from the
// board's edge while a whole line still fits among the safe cells; the k cells left over lie in
// a strip along the ring of cells just outside one side, from a corner of that ring where it has
// one, else from the board's edge; every other cell is a mine.
//
// Why the check clears it, with a safe radius of at least 1 on boards at least 3 x 3 (every
// board the game allows). The zone makes the first cell a 0; so is every box cell whose
// neighbours all lie in the box, and those zeros fill a rectangle around the first cell that
// every box cell touches: the first reveal opens the whole box. Every box cell that sees no
// strip cell sees only mines outside the box and proves them. Growth stopped, so k is shorter
// than every side away from the board's edge, the one the strip lies along too (with k = 0
// there is no strip). Strip from a ring corner: it ends short of the side's far end, and the box
// cell beyond its first mine proves that mine and the next; walking back along the side, each
// box cell then sees one strip cell besides known ones and opens it, the box's corner cell
// opening the ring's corner last (the ring cells beside it are proved by the box cell inside
// it: the box is at least two cells deep). Strip from the board's edge, along a side as long
// as the board: with k up to the side's length - 2 the same walk back opens it; with k one
// shorter than the side, the box cells along it up to the third last are zeros that flood it.
// Then every safe cell is open. bench/ConstructionSweep.cpp (tessark_construction_sweep) runs
// the check over every board, first cell and mine count the game allows, and none is refused.

namespace {

// A rectangle of cells, its edges included.
struct Box {
    int left;
    int top;
    int right;
    int bottom;
    int width() const { return right - left + 1; }
    int height() const { return bottom - top + 1; }
};

// Grows the box while a whole line fits into spare safe cells; returns the cells still spare.
int growBox(Box& box, int width, int height, int spare) {
    for (bool grew = true; grew;) {
        grew = false;
        const auto grow = [&](bool room, int line, int& side, int step) {
            if (room && line <= spare) {
                side += step;
                spare -= line;
                grew = true;
            }
        };
        grow(box.bottom < height - 1, box.width(), box.bottom, 1);
        grow(box.right < width - 1, box.height(), box.right, 1);
        grow(box.top > 0, box.width(), box.top, -1);
        grow(box.left > 0, box.height(), box.left, -1);
    }
    return spare;
}

// The first strip cell and the step between strip cells.
struct Strip {
    int x;
    int y;
    int dx;
    int dy;
};

// Along a side that covers cells low to high of a board line of size cells: the ring's corner
// before low, else the one after high (then running back), else the board's edge.
int stripStart(int low, int high, int size, int& step) {
    if (low > 0 || high == size - 1) {
        step = 1;
        return std::max(low - 1, 0);
    }
    step = -1;
    return high + 1;
}

// The strip outside the first side away from the board's edge: bottom, right, top, left.
Strip stripOutside(const Box& box, int width, int height) {
    int step = 0;
    if (box.bottom < height - 1) {
        const int x = stripStart(box.left, box.right, width, step);
        return {x, box.bottom + 1, step, 0};
    }
    if (box.right < width - 1) {
        const int y = stripStart(box.top, box.bottom, height, step);
        return {box.right + 1, y, 0, step};
    }
    if (box.top > 0) {
        const int x = stripStart(box.left, box.right, width, step);
        return {x, box.top - 1, step, 0};
    }
    const int y = stripStart(box.top, box.bottom, height, step);
    return {box.left - 1, y, 0, step};
}

// Lays out the plan with safe_cells safe cells; false, with the board untouched, when they
// cannot hold the zone. The plan is drawn with the first cell in the top-left quarter and
// reflected onto the board, so mirrored first cells get mirrored layouts: the three rules do
// not care for reflections, and the sweep need visit only that quarter.
bool layPlan(FieldMap& map, int first_x, int first_y, int safe_cells, int safe_radius) {
    const int width = map.getWidth();
    const int height = map.getHeight();
    const bool flipX = first_x > width - 1 - first_x;
    const bool flipY = first_y > height - 1 - first_y;
    const long long x = flipX ? width - 1 - first_x : first_x;
    const long long y = flipY ? height - 1 - first_y : first_y;
    Box box{static_cast<int>(std::max(0LL, x - safe_radius)),
            static_cast<int>(std::max(0LL, y - safe_radius)),
            static_cast<int>(std::min(width - 1LL, x + safe_radius)),
            static_cast<int>(std::min(height - 1LL, y + safe_radius))};
    const int spare = safe_cells - box.width() * box.height();
    if (spare < 0) {
        return false;
    }
    const int stripCells = growBox(box, width, height, spare);
    std::vector<char> safe(static_cast<std::size_t>(width) * height, 0);
    for (int row = box.top; row <= box.bottom; ++row) {
        std::fill_n(safe.begin() + row * width + box.left, box.width(), 1);
    }
    if (stripCells > 0) {
        const Strip strip = stripOutside(box, width, height);
        for (int cell = 0; cell < stripCells; ++cell) {
            safe[(strip.y + cell * strip.dy) * width + strip.x + cell * strip.dx] = 1;
        }
    }
    for (int pos = 0; pos < width * height; ++pos) {
        const int px = flipX ? width - 1 - pos % width : pos % width;
        const int py = flipY ? height - 1 - pos / width : pos / width;
        map[pos] = Field();
        map[pos].setValue(safe[py * width + px] != 0 ? 0 : FIELD_VALUE_BOMB);
    }
    board_detail::writeNeighbourCounts(map);
    return true;
}

} // namespace

bool constructSolvableLayout(FieldMap& board, int first_x, int first_y, int bomb_count,
                             int safe_radius) {
    const int cells = board.getWidth() * board.getHeight();
    const bool inside =
        first_x >= 0 && first_x < board.getWidth() && first_y >= 0 && first_y < board.getHeight();
    if (inside && safe_radius >= 0 && bomb_count >= 0 && bomb_count < cells &&
        layPlan(board, first_x, first_y, cells - bomb_count, safe_radius) &&
        checkSolvable(board, first_x, first_y, bomb_count)) {
        return true;
    }
    board.randomizeFieldsValue(0);
    return false;
}

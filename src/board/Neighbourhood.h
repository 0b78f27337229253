#pragma once

#include "Field.h"
#include "FieldMap.h"

// The neighbourhood walk shared by the board's rules and the no-guess repair.

namespace board_detail {

// Every walk over the neighbours uses this order: the row above left to right, then left and
// right, then the row below left to right.
constexpr int NEIGHBOUR_DX[8] = {-1, 0, 1, -1, 1, -1, 0, 1};
constexpr int NEIGHBOUR_DY[8] = {-1, -1, -1, 0, 0, 1, 1, 1};

// Calls visit(nx, ny) for each neighbour of (x, y) inside a width x height board.
template <typename Visit> void forEachNeighbour(int width, int height, int x, int y, Visit visit) {
    for (int k = 0; k < 8; ++k) {
        // Coordinates may come from outside the board (recursiveOpen, calcBombs): keep the sums
        // in 64 bits so extreme values cannot overflow.
        const long long nx = static_cast<long long>(x) + NEIGHBOUR_DX[k];
        const long long ny = static_cast<long long>(y) + NEIGHBOUR_DY[k];
        if (nx >= 0 && nx < width && ny >= 0 && ny < height) {
            visit(static_cast<int>(nx), static_cast<int>(ny));
        }
    }
}

// After mines were laid: every cell without a mine gets the count of mines around it.
inline void writeNeighbourCounts(FieldMap& map) {
    for (int y = 0; y < map.getHeight(); ++y) {
        for (int x = 0; x < map.getWidth(); ++x) {
            Field& field = map.map(x, y);
            if (field.getValue() != FIELD_VALUE_BOMB) {
                field.setValue(map.calcBombs(x, y));
            }
        }
    }
}

} // namespace board_detail

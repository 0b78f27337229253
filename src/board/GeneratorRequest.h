#pragma once

// Private to the board: what both no-guess generators, the search and the repair, accept.

#include "BombCount.h"
#include "FieldMap.h"

namespace board_detail {

// Both generators refuse, leaving the board and rand() alone, a first cell off the board and a
// mine count (-1 asks for the default, which is resolved here) that leaves no cell free.
inline bool acceptsRequest(const FieldMap& map, int first_x, int first_y, int& max_bombs) {
    if (first_x < 0 || first_x >= map.getWidth() || first_y < 0 || first_y >= map.getHeight()) {
        return false;
    }
    const int cells = map.getWidth() * map.getHeight();
    if (max_bombs == -1) {
        max_bombs = defaultBombCount(cells);
    }
    return max_bombs >= 0 && max_bombs < cells;
}

} // namespace board_detail

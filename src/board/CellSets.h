#pragma once

// Private to the board: the small cell sets the logic-only check reasons with, and the tables
// between them.

#include <cstdint>

namespace board_detail {

// Cell sets are bit sets over the 7 x 7 window around one cell, eight bits per window row: bit
// (3 + dx) + 8 * (3 + dy) is the cell at offset (dx, dy). The neighbourhood of any cell up to
// two steps away fits in the window, so two nearby numbers compare after one shift.
using CellSet = std::uint64_t;
constexpr int WINDOW_CENTRE = 3;
constexpr int WINDOW_STRIDE = 8;

constexpr int windowBit(int dx, int dy) {
    return (WINDOW_CENTRE + dx) + WINDOW_STRIDE * (WINDOW_CENTRE + dy);
}

// Numbers further apart share no cell, so neither can hold the other's cells.
constexpr int NEAR_RADIUS = 2;
constexpr int NEAR_SQUARE = 2 * NEAR_RADIUS + 1;

// A 3 x 3 block of cells as nine bits, row by row: bit 3 * (dy + 1) + (dx + 1) is the cell at
// offset (dx, dy) from the block's centre.
using Block = unsigned;

// The number of cells in each block.
struct BlockCounts {
    int cells[512];
};

constexpr BlockCounts countBlocks() {
    BlockCounts counts{};
    for (int block = 1; block < 512; ++block) {
        counts.cells[block] = counts.cells[block >> 1] + (block & 1);
    }
    return counts;
}

constexpr BlockCounts BLOCK_COUNTS = countBlocks();

// The offset of each cell of a block from its centre.
constexpr int BLOCK_DX[9] = {-1, 0, 1, -1, 0, 1, -1, 0, 1};
constexpr int BLOCK_DY[9] = {-1, -1, -1, 0, 0, 0, 1, 1, 1};

// A 5 x 5 area around a cell as 25 bits, row by row: bit 5 * (dy + 2) + (dx + 2).
using Area = unsigned;

// For each block: the area its cells' own blocks cover together.
struct BlockReach {
    Area area[512];
};

constexpr BlockReach reachBlocks() {
    BlockReach reach{};
    for (int block = 0; block < 512; ++block) {
        for (int cell = 0; cell < 9; ++cell) {
            for (int next = 0; next < 9 && (block >> cell & 1) != 0; ++next) {
                const int dx = BLOCK_DX[cell] + BLOCK_DX[next];
                const int dy = BLOCK_DY[cell] + BLOCK_DY[next];
                reach.area[block] |= Area{1}
                                     << (NEAR_SQUARE * (dy + NEAR_RADIUS) + dx + NEAR_RADIUS);
            }
        }
    }
    return reach;
}

constexpr BlockReach BLOCK_REACH = reachBlocks();

// The block's cells in the window of its centre.
inline CellSet blockWindow(Block block) {
    return CellSet{block & 7u} << windowBit(-1, -1) |
           CellSet{block & 070u} << (windowBit(-1, 0) - 3) |
           CellSet{block & 0700u} << (windowBit(-1, 1) - 6);
}

inline bool isSubset(CellSet small, CellSet large) {
    return (small & ~large) == 0;
}

inline CellSet difference(CellSet large, CellSet small) {
    return large & ~small;
}

inline int countCells(CellSet set) {
    return __builtin_popcountll(set);
}

inline CellSet shiftWindow(CellSet set, int shift) {
    return shift >= 0 ? set << shift : set >> -shift;
}

} // namespace board_detail

#pragma once

class FieldMap;

// The logic-only check behind the no-guess generators, reachable on its own so that tests and
// benchmarks can run it on a hand-made or freshly placed layout. True when the three
// deductions (a number whose unknown cells are all safe or all mines, the difference of two
// numbers where one's unknown cells lie inside the other's, and the mine total) uncover every
// cell without a mine, starting by uncovering (first_x, first_y).
//
// The board must be laid out as placement leaves it (every cell without a mine holds its
// neighbour count) and bomb_count must be its number of mines; the board is only read. A first
// cell outside the board gives false.
bool checkSolvable(FieldMap& board, int first_x, int first_y, int bomb_count);

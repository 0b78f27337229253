#pragma once

class FieldMap;

// The logic-only check behind FieldMap::randomizeSolvableFields, reachable on its own so that
// tests and benchmarks can run it on a hand-made or freshly placed layout. True when the three
// deductions (a number whose unknown cells are all safe or all mines, the difference of two
// numbers where one's unknown cells lie inside the other's, and the mine total) uncover every
// cell without a mine, starting by uncovering (first_x, first_y).
//
// The board must be laid out as placement leaves it (every cell without a mine holds its
// neighbour count) and bomb_count must be its number of mines; the board is only read. A first
// cell outside the board gives false.
bool checkSolvable(FieldMap& board, int first_x, int first_y, int bomb_count);

// The last resort of FieldMap::randomizeRepairedFields, reachable on its own for tests and the
// sweep that proves it: lays out a layout built to a plan (no random draws) with exactly
// bomb_count mines, none within safe_radius of the first cell, and true when the check above
// accepts it, which it does on every board the game allows. Otherwise, and for a first cell off
// the board, a negative radius or a mine count outside 0 to cells - 1, the board is cleared and
// the result is false.
bool constructSolvableLayout(FieldMap& board, int first_x, int first_y, int bomb_count,
                             int safe_radius);

#pragma once

class FieldMap;

// The last resort of FieldMap::randomizeRepairedFields, reachable on its own for tests and the
// sweep that proves it: lays out a layout built to a plan (no random draws) with exactly
// bomb_count mines, none within safe_radius of the first cell, and true when checkSolvable
// accepts it, which it does on every board the game allows. Otherwise, and for a first cell off
// the board, a negative radius or a mine count outside 0 to cells - 1, the board is cleared and
// the result is false.
bool constructSolvableLayout(FieldMap& board, int first_x, int first_y, int bomb_count,
                             int safe_radius);

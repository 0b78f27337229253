#pragma once

// Private to the board: the logic-only check as the repair drives it. The repair moves mines
// where the simulated player stalls and lets the check go on from there, keeping what the
// player has proved; it works on this thread's checker, the one checkSolvable uses.

#include "BitGrid.h"

#include <vector>

class FieldMap;

namespace board_detail {

template <bool Narrow> class ResumableCheck {
  public:
    ResumableCheck();

    // The check from scratch: true when the three rules clear the layout on map from the first
    // cell, which lies on the board.
    bool run(FieldMap& map, int first_x, int first_y, int bomb_count);
    // After mines moved between unknown cells (and the counts around them were updated): goes
    // on from the knowledge of the stop, rebuilding only the numbers next to the moved mines.
    bool settle(const std::vector<int>& moved);

    // Where run() or settle() stopped short: the cells neither uncovered nor proved mines, and
    // the uncovered numbers that still have such a cell around them.
    bool isUnknown(int x, int y) const { return mUnknown.test(x, y); }
    bool isStalled(int x, int y) const { return mStalled.test(x, y); }
    bool isProvedMine(int x, int y) const { return mProvedMines.test(x, y); }

  private:
    const BitGrid<Narrow>& mUnknown;
    const BitGrid<Narrow>& mStalled;
    const BitGrid<Narrow>& mProvedMines;
};

// Whether the board's rows fit the one-word layout, BitGrid<true>.
bool fitsOneWord(const FieldMap& map);

} // namespace board_detail

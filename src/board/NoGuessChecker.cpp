#include "NoGuessChecker.h"

#include "CellSets.h"
#include "FieldMap.h"
#include "ResumableCheck.h"

#include <algorithm>
#include <cstdint>
#include <vector>

// The checker is a simulated player that uncovers only what three rules prove: a number whose
// unknown cells are all safe or all mines, the difference of two numbers where one's unknown
// cells lie inside the other's, and the mine total. The rules only ever add knowledge, and
// whatever they prove from some knowledge they also prove from more, so every order of applying
// them ends in the same state. The checker therefore does not rebuild every constraint in rounds:
// it rebuilds only the numbers next to a change, and compares numbers only when that is stuck.

namespace board_detail {

namespace {

// A fact about the true board: exactly `bombs` of the unknown cells in `fields` hold a mine.
// `fields` lies in the window of the number's own cell.
struct Constraint {
    CellSet fields = 0;
    int bombs = 0;
};

struct Point {
    int x;
    int y;
};

// The working state of the check, kept between calls so that the attempts of one generation
// allocate nothing. It stays inside this file, where the compiler folds its rules into run()
// and settle(); the repair drives it through ResumableCheck.
template <bool Narrow> class Solver {
  public:
    // As ResumableCheck describes them, which also reads the stop through the grids below.
    bool run(FieldMap& map, int first_x, int first_y, int bomb_count);
    bool settle(const std::vector<int>& moved);
    const BitGrid<Narrow>& unknownCells() const { return mUnknown; }
    const BitGrid<Narrow>& stalledNumbers() const { return mActive; }
    const BitGrid<Narrow>& provedMines() const { return mBombs; }

  private:
    void fitTo(int width, int height);
    void forget();
    bool settle();
    bool finished() const { return mOpened == mSafeCells || mProved == mBombCount; }
    int valueAt(int x, int y) const { return mCells[y * mWidth + x].getValue(); }
    int slotOf(int x, int y) const { return (y + NEAR_RADIUS) * mStride + x + NEAR_RADIUS; }
    void reveal(int x, int y);
    void note(int x, int y, int value);
    void proveBomb(int x, int y);
    void markChanged(int x, int y);
    bool sweep();
    void refresh(int x, int y);
    void apply(int x, int y, CellSet fields, int bombs);
    void settleAll(int x, int y, CellSet fields, bool safe);
    void applySubsets(Point centre);

    int mWidth = 0;
    int mHeight = 0;
    int mStride = 0;
    // By bit of BitGrid::area: the slot offset and the window shift of that cell.
    int mNearSlot[NEAR_SQUARE * NEAR_SQUARE] = {};
    int mNearShift[NEAR_SQUARE * NEAR_SQUARE] = {};

    BitGrid<Narrow> mAllCells;
    BitGrid<Narrow> mUnknown;
    BitGrid<Narrow> mBombs;   // proved mines
    BitGrid<Narrow> mNumbers; // uncovered cells showing 1 to 8
    BitGrid<Narrow> mActive;  // those with an unknown neighbour, as of the last sweep
    BitGrid<Narrow> mStale;   // cells next to a change: their constraint must be rebuilt
    int mStaleLow = 0;
    int mStaleHigh = -1;

    // The last constraint built for each number, by slot: a grid with two blank rings around
    // the board, so the numbers near any cell read without checks. Empty for all other cells.
    std::vector<Constraint> mConstraints;
    std::vector<std::uint16_t> mQueued; // by slot: waiting in mSubsetQueue
    std::vector<Point> mSubsetQueue;
    int mSubsetCount = 0;
    std::vector<Point> mZeros; // uncovered zeros whose neighbours are still to uncover
    int mZeroCount = 0;

    const Field* mCells = nullptr;
    int mBombCount = 0;
    int mSafeCells = 0;
    int mOpened = 0;
    int mProved = 0;
};

template <bool Narrow> void Solver<Narrow>::fitTo(int width, int height) {
    if (width == mWidth && height == mHeight) {
        return;
    }
    mWidth = width;
    mHeight = height;
    mStride = width + 2 * NEAR_RADIUS;
    for (BitGrid<Narrow>* grid : {&mAllCells, &mUnknown, &mBombs, &mNumbers, &mActive, &mStale}) {
        grid->resize(width, height);
    }
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            mAllCells.set(x, y);
        }
    }
    const int slots = mStride * (height + 2 * NEAR_RADIUS);
    mConstraints.assign(slots, Constraint{});
    mQueued.assign(slots, 0);
    mSubsetQueue.assign(static_cast<std::size_t>(width) * height + 1, Point{});
    mSubsetCount = 0;
    // One spare entry each: note and refresh write a candidate before deciding to keep it.
    mZeros.assign(static_cast<std::size_t>(width) * height + 1, Point{});
    mZeroCount = 0;
    for (int index = 0; index < NEAR_SQUARE * NEAR_SQUARE; ++index) {
        const int dx = index % NEAR_SQUARE - NEAR_RADIUS;
        const int dy = index / NEAR_SQUARE - NEAR_RADIUS;
        mNearSlot[index] = dx + dy * mStride;
        mNearShift[index] = dx + dy * WINDOW_STRIDE;
    }
}

// Undoes what the previous check left behind.
template <bool Narrow> void Solver<Narrow>::forget() {
    for (int index = 0; index < mSubsetCount; ++index) {
        mQueued[slotOf(mSubsetQueue[index].x, mSubsetQueue[index].y)] = 0;
    }
    mSubsetCount = 0;
    mZeroCount = 0;
    mUnknown.copyFrom(mAllCells);
    mBombs.clear();
    mNumbers.clear();
    mActive.clear();
    mStale.clear();
    mStaleLow = mHeight;
    mStaleHigh = -1;
}

// Uncovers (x, y) and floods over the true values; a mine is never uncovered.
template <bool Narrow> void Solver<Narrow>::reveal(int x, int y) {
    if (!mUnknown.test(x, y)) {
        return;
    }
    const int value = valueAt(x, y);
    if (value == FIELD_VALUE_BOMB) {
        return;
    }
    mUnknown.reset(x, y);
    ++mOpened;
    markChanged(x, y);
    note(x, y, value);
    // The neighbours of a zero are all safe: uncovered together, a block at a time.
    while (mZeroCount > 0) {
        const Point zero = mZeros[--mZeroCount];
        const Block around = mUnknown.block(zero.x, zero.y);
        mUnknown.clearBlock(zero.x, zero.y, around);
        mOpened += BLOCK_COUNTS.cells[around];
        mStale.setArea(zero.x, zero.y, BLOCK_REACH.area[around]);
        mStaleLow = std::min(mStaleLow, zero.y - 2);
        mStaleHigh = std::max(mStaleHigh, zero.y + 2);
        for (Block rest = around; rest != 0; rest &= rest - 1) {
            const int bit = __builtin_ctz(rest);
            const int nx = zero.x + BLOCK_DX[bit];
            const int ny = zero.y + BLOCK_DY[bit];
            note(nx, ny, valueAt(nx, ny));
        }
    }
}

// Files a newly uncovered cell as a zero to expand or a number to watch. Branch-free: which
// one comes next is anyone's guess.
template <bool Narrow> void Solver<Narrow>::note(int x, int y, int value) {
    mZeros[mZeroCount] = Point{x, y};
    mZeroCount += value == 0 ? 1 : 0;
    mNumbers.add(x, y, value >= 1 && value <= 8);
}

template <bool Narrow> void Solver<Narrow>::proveBomb(int x, int y) {
    mUnknown.reset(x, y);
    mBombs.set(x, y);
    ++mProved;
    markChanged(x, y);
}

// The numbers around (x, y), and the cell itself, need their constraint rebuilt.
template <bool Narrow> void Solver<Narrow>::markChanged(int x, int y) {
    mStale.setBlock(x, y);
    mStaleLow = std::min(mStaleLow, y - 1);
    mStaleHigh = std::max(mStaleHigh, y + 1);
}

// Rebuilds every stale number once; false when there was none.
template <bool Narrow> bool Solver<Narrow>::sweep() {
    if (mStaleLow > mStaleHigh) {
        return false;
    }
    const int low = std::max(mStaleLow, 0);
    const int high = std::min(mStaleHigh, mHeight - 1);
    mStaleLow = mHeight;
    mStaleHigh = -1;
    for (int y = low; y <= high; ++y) {
        std::uint64_t* stale = mStale.row(y);
        const std::uint64_t* numbers = mNumbers.row(y);
        for (int word = 0; word < mStale.words(); ++word) {
            // A number without unknown neighbours has nothing left to prove: it drops out.
            std::uint64_t& active = mActive.row(y)[word];
            active = numbers[word] & mUnknown.grownWord(y, word);
            std::uint64_t due = stale[word] & active;
            stale[word] = 0;
            for (; due != 0; due &= due - 1) {
                refresh(word * 64 + __builtin_ctzll(due) - NEAR_RADIUS, y);
            }
        }
    }
    return true;
}

// Builds the constraint of the number at (x, y) and applies the single-constraint rule; what
// that rule cannot settle waits for the subset rule.
template <bool Narrow> void Solver<Narrow>::refresh(int x, int y) {
    const Block unknown = mUnknown.block(x, y);
    const int slot = slotOf(x, y);
    Constraint& own = mConstraints[slot];
    own.fields = blockWindow(unknown);
    own.bombs = valueAt(x, y) - BLOCK_COUNTS.cells[mBombs.block(x, y)];
    // One branch, not two: the outcome is anyone's guess. The queue takes its candidate
    // unconditionally and keeps it only when needed.
    if ((own.bombs == 0) | (own.bombs == BLOCK_COUNTS.cells[unknown])) {
        settleAll(x, y, own.fields, own.bombs == 0);
        return;
    }
    const bool wait = mQueued[slot] == 0;
    mSubsetQueue[mSubsetCount] = Point{x, y};
    mSubsetCount += wait ? 1 : 0;
    mQueued[slot] = 1;
}

// Exactly bombs of the cells in fields (a set in the window of (x, y)) hold a mine: all of
// them are safe, all of them are mines, or nothing follows.
template <bool Narrow> void Solver<Narrow>::apply(int x, int y, CellSet fields, int bombs) {
    if (bombs == 0 || bombs == countCells(fields)) {
        settleAll(x, y, fields, bombs == 0);
    }
}

// Uncovers (safe) or proves as mines every cell of fields, a set in the window of (x, y).
template <bool Narrow> void Solver<Narrow>::settleAll(int x, int y, CellSet fields, bool safe) {
    for (CellSet rest = fields; rest != 0; rest &= rest - 1) {
        const int bit = __builtin_ctzll(rest);
        const int cx = x + bit % WINDOW_STRIDE - WINDOW_CENTRE;
        const int cy = y + bit / WINDOW_STRIDE - WINDOW_CENTRE;
        if (safe) {
            reveal(cx, cy);
        } else if (mUnknown.test(cx, cy)) {
            proveBomb(cx, cy);
        }
    }
}

// Compares the number at centre with every number close enough to share a cell. A constraint
// that goes stale on the way is still a true fact, so using it proves nothing false; the
// numbers that change are rebuilt and compared again later.
template <bool Narrow> void Solver<Narrow>::applySubsets(Point centre) {
    // Only active numbers have a current constraint; other slots may hold an outdated one, or
    // one left over from an earlier check.
    if (!mActive.test(centre.x, centre.y)) {
        return;
    }
    const int slot = slotOf(centre.x, centre.y);
    const Constraint own = mConstraints[slot];
    constexpr unsigned CENTRE = 1u << (NEAR_SQUARE * NEAR_RADIUS + NEAR_RADIUS);
    unsigned near = mActive.area(centre.x, centre.y) & ~CENTRE;
    for (; near != 0 && !finished(); near &= near - 1) {
        const int index = __builtin_ctz(near);
        const Constraint other = mConstraints[slot + mNearSlot[index]];
        const CellSet theirs = shiftWindow(other.fields, mNearShift[index]);
        if (isSubset(own.fields, theirs)) {
            apply(centre.x, centre.y, difference(theirs, own.fields), other.bombs - own.bombs);
        } else if (isSubset(theirs, own.fields)) {
            apply(centre.x, centre.y, difference(own.fields, theirs), own.bombs - other.bombs);
        }
    }
}

template <bool Narrow>
bool Solver<Narrow>::run(FieldMap& map, int first_x, int first_y, int bomb_count) {
    fitTo(map.getWidth(), map.getHeight());
    forget();
    // The cells are one array in row order; reading it directly skips a bounds check per cell.
    mCells = &map[0];
    mBombCount = bomb_count;
    mSafeCells = mWidth * mHeight - bomb_count;
    mOpened = 0;
    mProved = 0;

    reveal(first_x, first_y);
    return settle();
}

template <bool Narrow> bool Solver<Narrow>::settle(const std::vector<int>& moved) {
    for (const int pos : moved) {
        markChanged(pos % mWidth, pos / mWidth);
    }
    return settle();
}

template <bool Narrow> bool Solver<Narrow>::settle() {
    // Rebuilding the numbers next to changes is cheap and settles most of them; the subset rule
    // waits until that is stuck.
    while (!finished()) {
        if (sweep()) {
            continue;
        }
        if (mSubsetCount == 0) {
            return false;
        }
        const Point centre = mSubsetQueue[--mSubsetCount];
        mQueued[slotOf(centre.x, centre.y)] = 0;
        applySubsets(centre);
    }
    return true;
}

// One solver per thread and row layout keeps its buffers from attempt to attempt.
template <bool Narrow> Solver<Narrow>& threadSolver() {
    thread_local Solver<Narrow> solver;
    return solver;
}

} // namespace

bool fitsOneWord(const FieldMap& map) {
    return map.getWidth() + 2 * NEAR_RADIUS <= 64;
}

template <bool Narrow>
ResumableCheck<Narrow>::ResumableCheck()
    : mUnknown(threadSolver<Narrow>().unknownCells()),
      mStalled(threadSolver<Narrow>().stalledNumbers()),
      mProvedMines(threadSolver<Narrow>().provedMines()) {}

template <bool Narrow>
bool ResumableCheck<Narrow>::run(FieldMap& map, int first_x, int first_y, int bomb_count) {
    return threadSolver<Narrow>().run(map, first_x, first_y, bomb_count);
}

template <bool Narrow> bool ResumableCheck<Narrow>::settle(const std::vector<int>& moved) {
    return threadSolver<Narrow>().settle(moved);
}

template class ResumableCheck<true>;
template class ResumableCheck<false>;

} // namespace board_detail

bool checkSolvable(FieldMap& board, int first_x, int first_y, int bomb_count) {
    using board_detail::threadSolver;
    if (first_x < 0 || first_x >= board.getWidth() || first_y < 0 || first_y >= board.getHeight()) {
        return false;
    }
    if (board_detail::fitsOneWord(board)) {
        return threadSolver<true>().run(board, first_x, first_y, bomb_count);
    }
    return threadSolver<false>().run(board, first_x, first_y, bomb_count);
}

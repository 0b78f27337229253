#include "BombCount.h"
#include "FieldMap.h"
#include "Neighbourhood.h"
#include "NoGuessChecker.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

// The checker is a simulated player that uncovers only what three rules prove: a number whose
// unknown cells are all safe or all mines, the difference of two numbers where one's unknown
// cells lie inside the other's, and the mine total. The rules only ever add knowledge, and
// whatever they prove from some knowledge they also prove from more, so every order of applying
// them ends in the same state. The checker therefore does not rebuild every constraint in rounds:
// it rebuilds only the numbers next to a change, and compares numbers only when that is stuck.
// The repair for layouts that need a guess works on the same state: it moves mines where the
// player stalls and lets the check go on from there.

namespace {

using board_detail::forEachNeighbour;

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
CellSet blockWindow(Block block) {
    return CellSet{block & 7u} << windowBit(-1, -1) |
           CellSet{block & 070u} << (windowBit(-1, 0) - 3) |
           CellSet{block & 0700u} << (windowBit(-1, 1) - 6);
}

// A fact about the true board: exactly `bombs` of the unknown cells in `fields` hold a mine.
// `fields` lies in the window of the number's own cell.
struct Constraint {
    CellSet fields = 0;
    int bombs = 0;
};

bool isSubset(CellSet small, CellSet large) {
    return (small & ~large) == 0;
}

CellSet difference(CellSet large, CellSet small) {
    return large & ~small;
}

int countCells(CellSet set) {
    return __builtin_popcountll(set);
}

CellSet shiftWindow(CellSet set, int shift) {
    return shift >= 0 ? set << shift : set >> -shift;
}

// One bit per cell, row by row, with two blank columns left and right and two blank rows above
// and below the board, so the cells up to two steps from any board cell read without checks.
// Boards up to 60 columns, every board of the game, keep a row in one word (Narrow), which
// makes a block access a handful of instructions; wider boards take several words per row.
template <bool Narrow> class BitGrid {
  public:
    void resize(int width, int height) {
        mWords = Narrow ? 1 : (width + 2 * NEAR_RADIUS + 63) / 64;
        mBits.assign(static_cast<std::size_t>(height + 2 * NEAR_RADIUS) * mWords, 0);
    }
    void copyFrom(const BitGrid& other) {
        std::copy(other.mBits.begin(), other.mBits.end(), mBits.begin());
    }
    void clear() { std::fill(mBits.begin(), mBits.end(), 0); }
    int words() const { return Narrow ? 1 : mWords; }
    std::uint64_t* row(int y) { return &mBits[start(y)]; }
    const std::uint64_t* row(int y) const { return &mBits[start(y)]; }

    bool test(int x, int y) const { return (word(x, y) >> bit(x) & 1) != 0; }
    void set(int x, int y) { add(x, y, true); }
    void add(int x, int y, bool on) { word(x, y) |= static_cast<std::uint64_t>(on) << bit(x); }
    void reset(int x, int y) { word(x, y) &= ~(std::uint64_t{1} << bit(x)); }

    // The block around (x, y).
    Block block(int x, int y) const { return static_cast<Block>(square<3>(x, y)); }
    void setBlock(int x, int y) { change<3>(x, y, 0777, true); }
    void clearBlock(int x, int y, Block cells) { change<3>(x, y, cells, false); }

    // The area around (x, y).
    Area area(int x, int y) const { return square<5>(x, y); }
    void setArea(int x, int y, Area cells) { change<5>(x, y, cells, true); }

    // Word `word` of row y: the cells with at least one cell of this grid in their block.
    std::uint64_t grownWord(int y, int word) const {
        const auto column = [&](int index) {
            return row(y - 1)[index] | row(y)[index] | row(y + 1)[index];
        };
        const std::uint64_t cells = column(word);
        std::uint64_t grown = cells | cells << 1 | cells >> 1;
        if (!Narrow && word > 0) {
            grown |= column(word - 1) >> 63;
        }
        if (!Narrow && word + 1 < words()) {
            grown |= column(word + 1) << 63;
        }
        return grown;
    }

  private:
    // Sets (on) or clears the given cells of the size x size square centred on (x, y).
    template <int size> void change(int x, int y, unsigned cells, bool on) {
        constexpr int reach = size / 2;
        constexpr unsigned line = (1u << size) - 1;
        const int column = x + NEAR_RADIUS - reach;
        std::uint64_t* bits = &mBits[start(y - reach) + (column >> 6)];
        const int shift = column & 63;
        for (int count = 0; count < size; ++count, bits += words()) {
            const std::uint64_t part = cells >> (size * count) & line;
            bits[0] = on ? bits[0] | part << shift : bits[0] & ~(part << shift);
            if (!Narrow && shift > 64 - size) {
                bits[1] = on ? bits[1] | part >> (64 - shift) : bits[1] & ~(part >> (64 - shift));
            }
        }
    }

    // The cells of the size x size square centred on (x, y), size bits per line.
    template <int size> unsigned square(int x, int y) const {
        constexpr int reach = size / 2;
        constexpr std::uint64_t line = (std::uint64_t{1} << size) - 1;
        const int column = x + NEAR_RADIUS - reach;
        const std::uint64_t* bits = &mBits[start(y - reach) + (column >> 6)];
        const int shift = column & 63;
        unsigned result = 0;
        for (int count = 0; count < size; ++count, bits += words()) {
            std::uint64_t cells = bits[0] >> shift;
            if (!Narrow && shift > 64 - size) {
                cells |= bits[1] << (64 - shift);
            }
            result |= static_cast<unsigned>(cells & line) << (size * count);
        }
        return result;
    }

    std::size_t start(int y) const { return static_cast<std::size_t>(y + NEAR_RADIUS) * words(); }
    static int bit(int x) { return (x + NEAR_RADIUS) & 63; }
    std::uint64_t& word(int x, int y) { return mBits[start(y) + ((x + NEAR_RADIUS) >> 6)]; }
    const std::uint64_t& word(int x, int y) const {
        return mBits[start(y) + ((x + NEAR_RADIUS) >> 6)];
    }

    int mWords = 1;
    std::vector<std::uint64_t> mBits;
};

struct Point {
    int x;
    int y;
};

// The working state of the check, kept between calls so that the attempts of one generation
// allocate nothing.
template <bool Narrow> class Solver {
  public:
    bool run(FieldMap& map, int first_x, int first_y, int bomb_count);

    // Where run() or settle() stopped short: the cells neither uncovered nor proved mines, and
    // the uncovered numbers that still have such a cell around them.
    bool isUnknown(int x, int y) const { return mUnknown.test(x, y); }
    bool isStalled(int x, int y) const { return mActive.test(x, y); }
    bool isProvedMine(int x, int y) const { return mBombs.test(x, y); }
    // After mines moved between unknown cells (and the counts around them were updated): goes
    // on from the knowledge of the stop, rebuilding only the numbers next to the moved mines.
    bool settle(const std::vector<int>& moved);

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

bool fitsOneWord(const FieldMap& map) {
    return map.getWidth() + 2 * NEAR_RADIUS <= 64;
}

bool canSolve(FieldMap& map, int first_x, int first_y, int bomb_count) {
    if (first_x < 0 || first_x >= map.getWidth() || first_y < 0 || first_y >= map.getHeight()) {
        return false;
    }
    if (fitsOneWord(map)) {
        return threadSolver<true>().run(map, first_x, first_y, bomb_count);
    }
    return threadSolver<false>().run(map, first_x, first_y, bomb_count);
}

// Breaches in a row that leave no fewer unknown cells at the next unmendable stall than the
// best so far: a pocket that keeps closing again is left for a fresh layout.
constexpr int FRUITLESS_BREACHES = 400;

// A uniform pick from 0 to count - 1, drawn from rand() like the placement.
int randomBelow(int count) {
    return std::rand() % count;
}

// Moves mines where the simulated player stalls, so that it can go on. Only cells that are
// still unknown change: every number uncovered so far keeps seeing the same unknown cells with
// the same count of mines among them as when it was used (the cells it settled did not change),
// so everything the player has proved stays true and the check resumes from the stall.
template <bool Narrow> class Repair {
  public:
    Repair(FieldMap& map, const Solver<Narrow>& solver) : mMap(map), mSolver(solver) {}

    // At a stall: picks stalled numbers at random until the unknown cells around one can be
    // made all safe or all mines, and moves the mines; false when no number allows either.
    bool moveMines();
    // For a stall that no such move mends: a proved mine next to the unknown cells trades
    // places with a random safe unknown cell, which breaches the wall of mines the player has
    // met; what the player proved no longer holds, so the check starts afresh. False when there
    // is no such mine.
    bool breachWall();
    const std::vector<int>& moved() const { return mMoved; }
    int unknownLeft() const { return static_cast<int>(mUnknown.size()); }

  private:
    void collect();
    bool rearrangeAround(int number);
    void makeAllAround(bool mines);
    void flip(int pos);
    void recount();
    bool isMine(int pos) { return mMap[pos].getValue() == FIELD_VALUE_BOMB; }

    FieldMap& mMap;
    const Solver<Narrow>& mSolver;
    std::vector<int> mUnknown; // positions of the unknown cells
    int mUnknownMines = 0;
    std::vector<int> mStalled; // positions of the stalled numbers
    // This round's picks: the unknown cells around the number being repaired and the unknown
    // cells that may trade with them, or the wall's mines and the safe unknown cells.
    std::vector<int> mAround;
    std::vector<int> mElsewhere;
    std::vector<int> mMoved; // cells whose content changed this round
};

template <bool Narrow> void Repair<Narrow>::collect() {
    mUnknown.clear();
    mStalled.clear();
    mUnknownMines = 0;
    const int width = mMap.getWidth();
    for (int pos = 0; pos < width * mMap.getHeight(); ++pos) {
        if (mSolver.isUnknown(pos % width, pos / width)) {
            mUnknown.push_back(pos);
            mUnknownMines += isMine(pos) ? 1 : 0;
        } else if (mSolver.isStalled(pos % width, pos / width)) {
            mStalled.push_back(pos);
        }
    }
}

template <bool Narrow> bool Repair<Narrow>::moveMines() {
    collect();
    mMoved.clear();
    while (!mStalled.empty()) {
        const int pick = randomBelow(static_cast<int>(mStalled.size()));
        if (rearrangeAround(mStalled[pick])) {
            recount();
            return true;
        }
        mStalled[pick] = mStalled.back();
        mStalled.pop_back();
    }
    return false;
}

template <bool Narrow> bool Repair<Narrow>::breachWall() {
    const int width = mMap.getWidth();
    mAround.clear();
    mElsewhere.clear();
    for (int pos = 0; pos < width * mMap.getHeight(); ++pos) {
        const int x = pos % width;
        const int y = pos / width;
        if (mSolver.isUnknown(x, y)) {
            if (!isMine(pos)) {
                mElsewhere.push_back(pos);
            }
            continue;
        }
        bool bordersUnknown = false;
        forEachNeighbour(width, mMap.getHeight(), x, y, [&](int nx, int ny) {
            bordersUnknown = bordersUnknown || mSolver.isUnknown(nx, ny);
        });
        if (bordersUnknown && mSolver.isProvedMine(x, y)) {
            mAround.push_back(pos);
        }
    }
    if (mAround.empty() || mElsewhere.empty()) {
        return false;
    }
    mMoved.clear();
    flip(mAround[randomBelow(static_cast<int>(mAround.size()))]);
    flip(mElsewhere[randomBelow(static_cast<int>(mElsewhere.size()))]);
    recount();
    return true;
}

// A stalled number sees a mix of mines and safe cells among its unknown neighbours (all of one
// kind would have settled them). Making them all safe needs room for their mines among the
// other unknown cells; making them all mines needs enough mines there. Where both are possible,
// the choice follows the share of mines among the unknown cells, so the cells near the
// player's area keep the density of the rest.
template <bool Narrow> bool Repair<Narrow>::rearrangeAround(int number) {
    const int width = mMap.getWidth();
    mAround.clear();
    forEachNeighbour(width, mMap.getHeight(), number % width, number / width, [&](int x, int y) {
        if (mSolver.isUnknown(x, y)) {
            mAround.push_back(y * width + x);
        }
    });
    const int unknown = static_cast<int>(mUnknown.size());
    const int around = static_cast<int>(mAround.size());
    const bool canClear = unknown - around >= mUnknownMines;
    const bool canFill = mUnknownMines >= around;
    if (!canClear && !canFill) {
        return false;
    }
    makeAllAround(canFill && (!canClear || randomBelow(unknown) < mUnknownMines));
    return true;
}

// Each cell around the number that is not yet of the wanted kind trades its content with an
// unknown cell elsewhere that is, chosen uniformly at random.
template <bool Narrow> void Repair<Narrow>::makeAllAround(bool mines) {
    mElsewhere.clear();
    for (const int pos : mUnknown) {
        if (isMine(pos) == mines &&
            std::find(mAround.begin(), mAround.end(), pos) == mAround.end()) {
            mElsewhere.push_back(pos);
        }
    }
    int left = static_cast<int>(mElsewhere.size());
    for (const int pos : mAround) {
        if (isMine(pos) == mines) {
            continue;
        }
        const int pick = randomBelow(left--);
        std::swap(mElsewhere[pick], mElsewhere[left]);
        flip(pos);
        flip(mElsewhere[left]);
    }
}

template <bool Narrow> void Repair<Narrow>::flip(int pos) {
    mMap[pos].setValue(isMine(pos) ? 0 : FIELD_VALUE_BOMB);
    mMoved.push_back(pos);
}

// The counts of every cell next to a moved mine, the moved cells included.
template <bool Narrow> void Repair<Narrow>::recount() {
    const int width = mMap.getWidth();
    const auto recountCell = [&](int x, int y) {
        if (mMap.map(x, y).getValue() != FIELD_VALUE_BOMB) {
            mMap.map(x, y).setValue(mMap.calcBombs(x, y));
        }
    };
    for (const int pos : mMoved) {
        recountCell(pos % width, pos / width);
        forEachNeighbour(width, mMap.getHeight(), pos % width, pos / width, recountCell);
    }
}

// Lays out random mines and repairs where the player stalls, on fresh layouts until one comes
// through; false after max_layouts.
template <bool Narrow>
bool repairLayouts(FieldMap& map, int first_x, int first_y, int bombs, int safe_radius,
                   int max_layouts) {
    Solver<Narrow>& solver = threadSolver<Narrow>();
    Repair<Narrow> repair(map, solver);
    for (int layout = 0; layout < max_layouts; ++layout) {
        map.randomizeFieldsValue(bombs, first_x, first_y, safe_radius);
        // Why this ends. A move keeps all the player has proved and settles at least one more
        // cell (the repaired number's unknown neighbours), so uncovered plus proved cells grow
        // with every move: at most one move per cell until the board is clear or no move fits.
        // No move fits when the unknown cells are walled off by proved mines, or when every
        // stalled number sees more unknown cells than there are mines left and more than there
        // are safe cells left; two cells sharing one mine behind proved mines is such a stall,
        // and no moving of mines among unknown cells can mend it. Only then is a wall breached
        // and the check run afresh, which may undo progress; but the fewest unknown cells seen
        // at such a stall can only fall, at most once per cell, and at most
        // FRUITLESS_BREACHES breaches may pass without it falling. So every layout ends, and
        // the caller caps the layouts.
        bool solved = solver.run(map, first_x, first_y, bombs);
        int fewestUnknown = map.getWidth() * map.getHeight();
        int fruitless = 0;
        while (!solved) {
            if (repair.moveMines()) {
                solved = solver.settle(repair.moved());
                continue;
            }
            if (repair.unknownLeft() < fewestUnknown) {
                fewestUnknown = repair.unknownLeft();
                fruitless = 0;
            } else if (++fruitless > FRUITLESS_BREACHES) {
                break;
            }
            if (!repair.breachWall()) {
                break;
            }
            solved = solver.run(map, first_x, first_y, bombs);
        }
        if (solved) {
            return true;
        }
    }
    return false;
}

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

// Both generators refuse, leaving the board and rand() alone, a first cell off the board and a
// mine count (-1 asks for the default, which is resolved here) that leaves no cell free.
bool acceptsRequest(const FieldMap& map, int first_x, int first_y, int& max_bombs) {
    if (first_x < 0 || first_x >= map.getWidth() || first_y < 0 || first_y >= map.getHeight()) {
        return false;
    }
    const int cells = map.getWidth() * map.getHeight();
    if (max_bombs == -1) {
        max_bombs = defaultBombCount(cells);
    }
    return max_bombs >= 0 && max_bombs < cells;
}

} // namespace

bool checkSolvable(FieldMap& board, int first_x, int first_y, int bomb_count) {
    return canSolve(board, first_x, first_y, bomb_count);
}

bool constructSolvableLayout(FieldMap& board, int first_x, int first_y, int bomb_count,
                             int safe_radius) {
    const int cells = board.getWidth() * board.getHeight();
    const bool inside =
        first_x >= 0 && first_x < board.getWidth() && first_y >= 0 && first_y < board.getHeight();
    if (inside && safe_radius >= 0 && bomb_count >= 0 && bomb_count < cells &&
        layPlan(board, first_x, first_y, cells - bomb_count, safe_radius) &&
        canSolve(board, first_x, first_y, bomb_count)) {
        return true;
    }
    board.randomizeFieldsValue(0);
    return false;
}

bool FieldMap::randomizeSolvableFields(int first_x, int first_y, int max_bombs, int max_attempts,
                                       int safe_radius) {
    if (max_attempts <= 0 || !acceptsRequest(*this, first_x, first_y, max_bombs)) {
        return false;
    }
    for (int attempt = 0; attempt < max_attempts; ++attempt) {
        randomizeFieldsValue(max_bombs, first_x, first_y, safe_radius);
        if (canSolve(*this, first_x, first_y, max_bombs)) {
            return true;
        }
    }
    randomizeFieldsValue(0);
    return false;
}

bool FieldMap::randomizeRepairedFields(int first_x, int first_y, int max_bombs, int safe_radius,
                                       int max_layouts) {
    if (safe_radius < 0 || max_layouts <= 0 ||
        !acceptsRequest(*this, first_x, first_y, max_bombs)) {
        return false;
    }
    const bool repaired =
        fitsOneWord(*this)
            ? repairLayouts<true>(*this, first_x, first_y, max_bombs, safe_radius, max_layouts)
            : repairLayouts<false>(*this, first_x, first_y, max_bombs, safe_radius, max_layouts);
    // Never needed yet, but the repair promises no success; the constructed layout does on every
    // board the game allows.
    return repaired || constructSolvableLayout(*this, first_x, first_y, max_bombs, safe_radius);
}

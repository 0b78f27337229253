#include "ConstructedLayout.h"
#include "FieldMap.h"
#include "GeneratorRequest.h"
#include "Neighbourhood.h"
#include "ResumableCheck.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

// The repair, for when the search gives up: random mines, moved where the logic-only player
// stalls until it clears the board.

namespace {

using board_detail::forEachNeighbour;
using board_detail::ResumableCheck;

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
    Repair(FieldMap& map, const ResumableCheck<Narrow>& check) : mMap(map), mCheck(check) {}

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
    const ResumableCheck<Narrow> mCheck; // a view of the same check, read at every stop
    std::vector<int> mUnknown;           // positions of the unknown cells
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
        if (mCheck.isUnknown(pos % width, pos / width)) {
            mUnknown.push_back(pos);
            mUnknownMines += isMine(pos) ? 1 : 0;
        } else if (mCheck.isStalled(pos % width, pos / width)) {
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
        if (mCheck.isUnknown(x, y)) {
            if (!isMine(pos)) {
                mElsewhere.push_back(pos);
            }
            continue;
        }
        bool bordersUnknown = false;
        forEachNeighbour(width, mMap.getHeight(), x, y, [&](int nx, int ny) {
            bordersUnknown = bordersUnknown || mCheck.isUnknown(nx, ny);
        });
        if (bordersUnknown && mCheck.isProvedMine(x, y)) {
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
        if (mCheck.isUnknown(x, y)) {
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
    ResumableCheck<Narrow> check;
    Repair<Narrow> repair(map, check);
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
        bool solved = check.run(map, first_x, first_y, bombs);
        int fewestUnknown = map.getWidth() * map.getHeight();
        int fruitless = 0;
        while (!solved) {
            if (repair.moveMines()) {
                solved = check.settle(repair.moved());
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
            solved = check.run(map, first_x, first_y, bombs);
        }
        if (solved) {
            return true;
        }
    }
    return false;
}

} // namespace

bool FieldMap::randomizeRepairedFields(int first_x, int first_y, int max_bombs, int safe_radius,
                                       int max_layouts) {
    if (safe_radius < 0 || max_layouts <= 0 ||
        !board_detail::acceptsRequest(*this, first_x, first_y, max_bombs)) {
        return false;
    }
    const bool repaired =
        board_detail::fitsOneWord(*this)
            ? repairLayouts<true>(*this, first_x, first_y, max_bombs, safe_radius, max_layouts)
            : repairLayouts<false>(*this, first_x, first_y, max_bombs, safe_radius, max_layouts);
    // Never needed yet, but the repair promises no success; the constructed layout does on every
    // board the game allows.
    return repaired || constructSolvableLayout(*this, first_x, first_y, max_bombs, safe_radius);
}

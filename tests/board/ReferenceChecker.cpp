/*
 * Decides whether a board can be cleared by logic alone from a given first cell, and draws random
 * layouts until one passes. PlainChecker copies the cell values out of the map once, then solve()
 * works in rounds: opened numbers become constraints, and apply() turns a settled constraint into
 * opened cells or known bombs. It stops when the safe cells are open or a whole round brings
 * nothing new. The bomb count passed in must match the bombs on the map, since the win test and
 * the last rule both count with it.
 */
#include "ReferenceChecker.h"

#include "FieldMap.h"

#include <algorithm>
#include <deque>
#include <iterator>
#include <vector>

namespace {

// Says how many bombs the listed cells hold together. The positions must be in ascending order,
// because the set operations below work on sorted ranges.
struct Constraint {
    std::vector<int> fields;
    int bombs;
};

bool isSubset(const std::vector<int>& small, const std::vector<int>& large) {
    return std::includes(large.begin(), large.end(), small.begin(), small.end());
}

std::vector<int> difference(const std::vector<int>& large, const std::vector<int>& small) {
    std::vector<int> rest;
    std::set_difference(large.begin(), large.end(), small.begin(), small.end(),
                        std::back_inserter(rest));
    return rest;
}

class PlainChecker {
  public:
    PlainChecker(FieldMap& map, int bomb_count)
        : mWidth(map.getWidth()), mHeight(map.getHeight()), mFieldCount(mWidth * mHeight),
          mBombCount(bomb_count), mOpened(mFieldCount, false), mKnownBomb(mFieldCount, false) {
        for (int pos = 0; pos < mFieldCount; ++pos) {
            mValues.push_back(map.map(pos % mWidth, pos / mWidth).getValue());
            mNeighbours.push_back(neighbours(pos));
        }
    }

    bool solve(int first_x, int first_y) {
        reveal(first_y * mWidth + first_x);
        for (;;) {
            if (std::count(mOpened.begin(), mOpened.end(), true) == mFieldCount - mBombCount) {
                return true;
            }
            // A snapshot for this round. Cells opened or marked meanwhile do not make it false,
            // since the layout is fixed; apply() skips what is already settled.
            const std::vector<Constraint> constraints = buildConstraints();
            mProgress = false;
            for (const Constraint& constraint : constraints) {
                apply(constraint.fields, constraint.bombs);
            }
            for (std::size_t i = 0; i < constraints.size(); ++i) {
                for (std::size_t j = 0; j < constraints.size(); ++j) {
                    // If {a, b} holds 1 bomb and {a, b, c} holds 1, the rest {c} holds 0 and can
                    // be opened; with 2 in the larger set, c is a bomb. Equal sets leave an empty
                    // rest, which changes nothing.
                    if (j != i && isSubset(constraints[i].fields, constraints[j].fields)) {
                        apply(difference(constraints[j].fields, constraints[i].fields),
                              constraints[j].bombs - constraints[i].bombs);
                    }
                }
            }
            // Counted after the rules above, so that bombs left and cells left describe the same
            // moment. With 10 bombs, 8 of them known, and 2 unknown cells, both cells are bombs.
            const int knownCount =
                static_cast<int>(std::count(mKnownBomb.begin(), mKnownBomb.end(), true));
            std::vector<int> allUnknown;
            for (int pos = 0; pos < mFieldCount; ++pos) {
                if (!mOpened[pos] && !mKnownBomb[pos]) {
                    allUnknown.push_back(pos);
                }
            }
            apply(allUnknown, mBombCount - knownCount);
            if (!mProgress) {
                return false;
            }
        }
    }

  private:
    int value(int pos) const { return mValues[pos]; }

    std::vector<int> neighbours(int pos) const {
        std::vector<int> result;
        const int x = pos % mWidth;
        const int y = pos / mWidth;
        // Rows and then columns, both rising, give ascending positions, which keeps the constraint
        // lists sorted.
        for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx) {
                const int nx = x + dx;
                const int ny = y + dy;
                if ((dx != 0 || dy != 0) && nx >= 0 && nx < mWidth && ny >= 0 && ny < mHeight) {
                    result.push_back(ny * mWidth + nx);
                }
            }
        }
        return result;
    }

    void reveal(int start) {
        std::deque<int> pending{start};
        while (!pending.empty()) {
            const int pos = pending.front();
            pending.pop_front();
            // A cell can be queued by several neighbours, so the test for opened cells is also
            // what ends the flood.
            if (mOpened[pos] || value(pos) == FIELD_VALUE_BOMB) {
                continue;
            }
            mOpened[pos] = true;
            if (value(pos) == 0) {
                for (int neighbour : mNeighbours[pos]) {
                    pending.push_back(neighbour);
                }
            }
        }
    }

    void apply(const std::vector<int>& fields, int bombs) {
        if (bombs < 0 || bombs > static_cast<int>(fields.size())) {
            return;
        }
        if (bombs == 0) {
            for (int pos : fields) {
                if (!mOpened[pos]) {
                    reveal(pos);
                    mProgress = true;
                }
            }
        } else if (bombs == static_cast<int>(fields.size())) {
            for (int pos : fields) {
                if (!mKnownBomb[pos]) {
                    mKnownBomb[pos] = true;
                    mProgress = true;
                }
            }
        }
    }

    std::vector<Constraint> buildConstraints() {
        std::vector<Constraint> constraints;
        for (int pos = 0; pos < mFieldCount; ++pos) {
            if (!mOpened[pos] || value(pos) < 1 || value(pos) > 8) {
                continue;
            }
            // Known bombs come off the number: a 3 with one known bomb and four other closed
            // neighbours becomes 2 bombs in 4 cells.
            Constraint constraint{{}, value(pos)};
            for (int neighbour : mNeighbours[pos]) {
                if (mKnownBomb[neighbour]) {
                    --constraint.bombs;
                } else if (!mOpened[neighbour]) {
                    constraint.fields.push_back(neighbour);
                }
            }
            if (!constraint.fields.empty()) {
                constraints.push_back(constraint);
            }
        }
        return constraints;
    }

    int mWidth;
    int mHeight;
    int mFieldCount;
    int mBombCount;
    std::vector<bool> mOpened;
    std::vector<bool> mKnownBomb;
    std::vector<int> mValues;
    std::vector<std::vector<int>> mNeighbours; // in the neighbourhood order
    bool mProgress = false;
};

} // namespace

bool referenceCanSolve(FieldMap& map, int first_x, int first_y, int bomb_count) {
    return PlainChecker(map, bomb_count).solve(first_x, first_y);
}

bool referenceRandomizeSolvable(FieldMap& map, int first_x, int first_y, int max_bombs,
                                int max_attempts, int safe_radius) {
    const int cells = map.getWidth() * map.getHeight();
    if (first_x < 0 || first_x >= map.getWidth() || first_y < 0 || first_y >= map.getHeight() ||
        max_attempts <= 0) {
        return false;
    }
    // 81 cells, for example, give 16 bombs, as the division rounds down.
    if (max_bombs == -1) {
        max_bombs = cells / 5;
    }
    if (max_bombs < 0 || max_bombs >= cells) {
        return false;
    }
    for (int attempt = 1; attempt <= max_attempts; ++attempt) {
        map.randomizeFieldsValue(max_bombs, first_x, first_y, safe_radius);
        if (referenceCanSolve(map, first_x, first_y, max_bombs)) {
            return true;
        }
    }
    // The last rejected layout is not left behind: the map is asked for one with 0 bombs. The
    // early returns above leave the map untouched.
    map.randomizeFieldsValue(0);
    return false;
}

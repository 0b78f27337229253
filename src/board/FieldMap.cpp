/*
 * Keeps the board as one array, row by row, with the cell at (x, y) in position y * width + x, and
 * lays mines, counts cells and opens them. A new layout clears the cells, draws the mines and only
 * then writes the neighbour counts, which opening relies on: a 0 spreads, a number stops.
 * chordField opens through openField, which hands cells without a mine to recursiveOpen. The two
 * accessors throw for a place off the board, while the loops here index the array directly and
 * must stay in range themselves.
 */
#include "FieldMap.h"

#include "BombCount.h"
#include "Neighbourhood.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <stdexcept>
#include <vector>

namespace {

using board_detail::forEachNeighbour;

// The zone is a square, 3 x 3 for radius 1, and a negative radius means no zone. The differences
// are taken in long long because a far-off safe cell could overflow an int.
bool insideZone(int x, int y, int safe_x, int safe_y, int safe_radius) {
    return safe_radius >= 0 && std::llabs(static_cast<long long>(x) - safe_x) <= safe_radius &&
           std::llabs(static_cast<long long>(y) - safe_y) <= safe_radius;
}

// Number of indices in [0, size) within radius of centre.
long long clippedSpan(int size, int centre, int radius) {
    // For size 10 and radius 1, centre 0 gives 0 to 1, so 2 indices; centre 20 gives low 19 and
    // high 9, so 0.
    const long long low = std::max(0LL, static_cast<long long>(centre) - radius);
    const long long high =
        std::min(static_cast<long long>(size) - 1, static_cast<long long>(centre) + radius);
    return high >= low ? high - low + 1 : 0;
}

} // namespace

FieldMap::FieldMap() : FieldMap(10, 10) {}

FieldMap::FieldMap(int width, int height) : mWidth(width), mHeight(height), mFields(nullptr) {
    if (width <= 0 || height <= 0) {
        throw std::invalid_argument("Field dimensions must be positive");
    }
    // Every position is an int, so the cell count must be one too.
    if (static_cast<long long>(width) * height > INT_MAX) {
        // This type derives from std::bad_alloc, so a handler for failed allocation catches it
        // too. 50000 x 50000 cells, for example, end here before anything is allocated.
        throw std::bad_array_new_length();
    }
    mFields = new Field[static_cast<std::size_t>(width) * static_cast<std::size_t>(height)];
}

FieldMap::~FieldMap() {
    delete[] mFields;
}

Field& FieldMap::map(int x, int y) {
    // Each coordinate is checked by itself because a wrong pair can still give a valid position:
    // on a board 10 wide, (10, 0) would reach the cell (0, 1).
    if (x < 0 || x >= mWidth) {
        throw std::out_of_range("Invalid field width");
    }
    if (y < 0 || y >= mHeight) {
        throw std::out_of_range("Invalid field height");
    }
    return mFields[x + y * mWidth];
}

Field& FieldMap::operator[](int pos) {
    if (pos < 0 || pos >= mWidth * mHeight) {
        throw std::out_of_range("Invalid field position");
    }
    return mFields[pos];
}

void FieldMap::show() {
    for (int y = 0; y < mHeight; ++y) {
        for (int x = 0; x < mWidth; ++x) {
            std::printf("%d ", mFields[y * mWidth + x].getValue());
        }
        std::printf("\n");
        std::fflush(stdout);
    }
}

int FieldMap::calcBombs(int x, int y) {
    int bombs = 0;
    forEachNeighbour(mWidth, mHeight, x, y, [&](int nx, int ny) {
        bombs += mFields[ny * mWidth + nx].getValue() == FIELD_VALUE_BOMB ? 1 : 0;
    });
    return bombs;
}

// Radius -1 switches the safe zone off, so the two safe coordinates have no effect.
void FieldMap::randomizeFieldsValue(int max_bombs) {
    randomizeFieldsValue(max_bombs, -1, -1, -1);
}

void FieldMap::randomizeFieldsValue(int max_bombs, int safe_x, int safe_y, int safe_radius) {
    const int cells = mWidth * mHeight;
    if (max_bombs == -1) {
        max_bombs = defaultBombCount(cells);
    }
    // The zone counts only cells on the board: radius 1 around a corner of a 10 x 10 board covers
    // 4, which leaves room for 96 mines. The count must be exact, since the drawing loop below
    // would never end if asked for more mines than there are free cells.
    const long long zone = safe_radius >= 0 ? clippedSpan(mWidth, safe_x, safe_radius) *
                                                  clippedSpan(mHeight, safe_y, safe_radius)
                                            : 0;
    // Checked before anything changes, so a rejected count leaves the board as it was.
    if (max_bombs < 0 || max_bombs > cells - zone) {
        throw std::invalid_argument("Invalid bomb count");
    }

    for (int pos = 0; pos < cells; ++pos) {
        mFields[pos].setState(FIELD_STATE_CLOSED);
        mFields[pos].setMark(FIELD_MARK_NONE);
        mFields[pos].setValue(0);
    }

    // Both numbers are drawn on every attempt, column first, so a seed fixes the layout.
    for (int placed = 0; placed < max_bombs;) {
        const int x = std::rand() % mWidth;
        const int y = std::rand() % mHeight;
        Field& field = mFields[y * mWidth + x];
        // Any value other than 0 is a mine laid earlier in this loop, which holds only while the
        // neighbour counts are still unwritten.
        if (insideZone(x, y, safe_x, safe_y, safe_radius) || field.getValue() != 0) {
            continue;
        }
        field.setValue(FIELD_VALUE_BOMB);
        ++placed;
    }

    board_detail::writeNeighbourCounts(*this);
}

// -1 matches any value or any state, so passing it for both gives the number of cells.
int FieldMap::getStateValue(int value, int state) {
    int count = 0;
    for (int pos = 0; pos < mWidth * mHeight; ++pos) {
        const Field& field = mFields[pos];
        if ((value == -1 || field.getValue() == value) &&
            (state == -1 || field.getState() == state)) {
            ++count;
        }
    }
    return count;
}

void FieldMap::setStateByValue(int value, int state) {
    for (int pos = 0; pos < mWidth * mHeight; ++pos) {
        if (value == -1 || mFields[pos].getValue() == value) {
            mFields[pos].setState(state);
        }
    }
}

// Counts flags only; question marks are left out.
int FieldMap::getMarks() {
    int flags = 0;
    for (int pos = 0; pos < mWidth * mHeight; ++pos) {
        flags += mFields[pos].getMark() == FIELD_MARK_FLAG ? 1 : 0;
    }
    return flags;
}

void FieldMap::recursiveOpen(int x, int y) {
    // An explicit stack instead of recursion: the opened set is the same, and a huge empty
    // board cannot exhaust the call stack.
    std::vector<int> zeros;
    auto visit = [&](int cx, int cy) {
        // The first call passes the caller's coordinates unchecked, so a start off the board opens
        // nothing.
        if (cx < 0 || cx >= mWidth || cy < 0 || cy >= mHeight) {
            return;
        }
        Field& field = mFields[cy * mWidth + cx];
        // A flag or question mark keeps a cell closed and stops the spread there, even on the
        // starting cell.
        if (field.getState() == FIELD_STATE_OPEN || field.getMark() != FIELD_MARK_NONE ||
            field.getValue() == FIELD_VALUE_BOMB) {
            return;
        }
        // Opened before it is stacked, so a cell reached from several zeros is stacked at most
        // once and the loop ends.
        field.setState(FIELD_STATE_OPEN);
        if (field.getValue() == 0) {
            zeros.push_back(cy * mWidth + cx);
        }
    };
    visit(x, y);
    while (!zeros.empty()) {
        const int pos = zeros.back();
        zeros.pop_back();
        forEachNeighbour(mWidth, mHeight, pos % mWidth, pos / mWidth, visit);
    }
}

void FieldMap::openField(int x, int y) {
    Field& field = map(x, y);
    if (field.getState() != FIELD_STATE_CLOSED) {
        return;
    }
    // Mines are opened here because recursiveOpen refuses them.
    if (field.getValue() == FIELD_VALUE_BOMB) {
        field.setState(FIELD_STATE_OPEN);
        return;
    }
    recursiveOpen(x, y);
}

// False covers both a chord that did nothing and one that opened no mine.
bool FieldMap::chordField(int x, int y) {
    const Field& centre = map(x, y);
    const int value = centre.getValue();
    if (centre.getState() != FIELD_STATE_OPEN || value < 1 || value > 8) {
        return false;
    }
    int flags = 0;
    forEachNeighbour(mWidth, mHeight, x, y, [&](int nx, int ny) {
        flags += mFields[ny * mWidth + nx].getMark() == FIELD_MARK_FLAG ? 1 : 0;
    });
    if (flags != value) {
        return false;
    }
    // The flags are trusted: every other unmarked neighbour is opened, a mine included.
    bool hitBomb = false;
    forEachNeighbour(mWidth, mHeight, x, y, [&](int nx, int ny) {
        const Field& neighbour = mFields[ny * mWidth + nx];
        // The state is read afresh for each neighbour, since opening a 0 may already have opened
        // others around this cell.
        if (neighbour.getState() == FIELD_STATE_CLOSED && neighbour.getMark() == FIELD_MARK_NONE) {
            // The loop goes on after a mine. With a 1 whose only flag is on the wrong cell, the
            // real mine opens along with the other unmarked neighbours, and the result is true.
            hitBomb = hitBomb || neighbour.getValue() == FIELD_VALUE_BOMB;
            openField(nx, ny);
        }
    });
    return hitBomb;
}

#include "ThreeBV.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

struct Layout {
    const char* name;
    std::vector<std::string> rows; // '*' a mine, '.' none
    int threeBV;
};

// Each layout with the clicks that clear it counted by hand.
const Layout kLayouts[] = {
    {"no mine at all: one opening is the whole board", {"....", "....", "...."}, 1},
    {"no empty cell: eight numbers around one mine", {"...", ".*.", "..."}, 8},
    // The top row and the two left columns are one opening, whose border opens with it; the
    // numbers right of the mines border no empty cell: one click each.
    {"an opening with its border, and two enclosed numbers",
     {".....", ".....", "...**", "...*.", "...*."},
     3},
    {"two openings kept apart by a wall of mines", {"..*..", "..*..", "..*..", "..*.."}, 2},
    {"isolated numbers between mines", {"*.*", ".*.", "*.*"}, 4},
    {"an opening that touches every edge",
     {".......", ".......", "...*...", ".......", "......."},
     1},
    {"a single row, openings at both ends", {"...*...*..."}, 3},
    {"a single cell without a mine", {"."}, 1},
    {"mines everywhere but one cell", {"**", "*."}, 1},
};

std::vector<bool> Mines(const Layout& layout) {
    std::vector<bool> mines;
    for (const std::string& row : layout.rows) {
        for (const char c : row) {
            mines.push_back(c == '*');
        }
    }
    return mines;
}

TEST(ThreeBV, CountsOpeningsAndTheNumbersNoOpeningReaches) {
    for (const Layout& layout : kLayouts) {
        SCOPED_TRACE(layout.name);
        const int width = static_cast<int>(layout.rows[0].size());
        const int height = static_cast<int>(layout.rows.size());
        EXPECT_EQ(ThreeBV(width, height, Mines(layout)), layout.threeBV);
    }
}

TEST(ThreeBV, RefusesALayoutOfAnotherSize) {
    EXPECT_THROW(ThreeBV(3, 3, std::vector<bool>(8)), std::invalid_argument);
    EXPECT_THROW(ThreeBV(0, 3, std::vector<bool>()), std::invalid_argument);
}

} // namespace

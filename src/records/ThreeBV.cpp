/*
 * Counts the clicks a layout needs in two passes over its cells. The first finds each opening and
 * clears it together with its border, and the second counts the safe cells that no opening
 * reached. The second pass relies on the marks of the first, so their order is fixed.
 */
#include "ThreeBV.h"

#include "Neighbourhood.h"

#include <stdexcept>

namespace {

using board_detail::forEachNeighbour;

// Holds a reference to the caller's mines, so it must not outlive them.
struct Layout {
    int width;
    int height;
    const std::vector<bool>& mines;

    int index(int x, int y) const { return y * width + x; }

    bool empty(int x, int y) const {
        if (mines[index(x, y)]) {
            return false;
        }
        bool none = true;
        forEachNeighbour(width, height, x, y,
                         [&](int nx, int ny) { none = none && !mines[index(nx, ny)]; });
        return none;
    }
};

// Marks the opening that contains (x, y) and its border as cleared by one click.
void ClearOpening(const Layout& layout, const std::vector<bool>& empty, std::vector<bool>& cleared,
                  int x, int y) {
    // An explicit stack instead of recursion, so a large opening cannot exhaust the call stack.
    std::vector<int> pending{layout.index(x, y)};
    cleared[layout.index(x, y)] = true;
    while (!pending.empty()) {
        const int cell = pending.back();
        pending.pop_back();
        forEachNeighbour(layout.width, layout.height, cell % layout.width, cell / layout.width,
                         [&](int nx, int ny) {
                             const int next = layout.index(nx, ny);
                             // Cells are marked when first reached, not when taken from the stack,
                             // so none is pushed twice and the loop ends.
                             if (cleared[next]) {
                                 return;
                             }
                             // Neighbours of an empty cell hold no mine: the border opens too.
                             cleared[next] = true;
                             // A numbered cell is cleared but not pushed. The opening stops there
                             // and does not run on into cells behind it.
                             if (empty[next]) {
                                 pending.push_back(next);
                             }
                         });
    }
}

} // namespace

int ThreeBV(int width, int height, const std::vector<bool>& mines) {
    // The signs are checked first, since a negative int would turn into a huge size_t. The product
    // is then formed in size_t, not int.
    if (width <= 0 || height <= 0 ||
        mines.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) {
        throw std::invalid_argument("The layout must hold width x height cells");
    }
    const Layout layout{width, height, mines};
    std::vector<bool> empty(mines.size());
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            empty[layout.index(x, y)] = layout.empty(x, y);
        }
    }
    std::vector<bool> cleared(mines.size());
    int clicks = 0;
    for (int cell = 0; cell < width * height; ++cell) {
        // In a row of four with a mine in the second cell, only the fourth is empty. Its click
        // clears the third too, leaving the first for the second pass: 2 in all.
        if (empty[cell] && !cleared[cell]) {
            ++clicks;
            ClearOpening(layout, empty, cleared, cell % width, cell / width);
        }
    }
    for (int cell = 0; cell < width * height; ++cell) {
        if (!mines[cell] && !cleared[cell]) {
            ++clicks;
        }
    }
    return clicks;
}

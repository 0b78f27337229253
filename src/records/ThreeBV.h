#pragma once

#include <vector>

// The 3BV of a layout: the least number of clicks that clears it. One click per opening (a
// connected region of cells without a mine around them, which opens with its border of
// numbers), plus one per numbered cell that borders no such region.
// `mines` holds width x height cells row by row, true for a mine; another size throws
// std::invalid_argument.
int ThreeBV(int width, int height, const std::vector<bool>& mines);

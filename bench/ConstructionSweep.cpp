// The proof that the repair's last resort never fails on a board the game allows: builds the
// constructed layout (constructSolvableLayout) for every board from 5 x 5 to 40 x 30, every
// first cell in the top-left quarter (the layout mirrors with the first cell, and the three
// rules do not care for reflections, so the other quarters follow) and every mine count from 1
// to cells - 9, with safe radius 1 as the game asks, and counts the layouts that the check
// refuses or that break the placement's promises (the exact mine count, a mine-free zone).
// Usage: tessark_construction_sweep [min_width max_width [min_height max_height]]
// (default 5 40 5 30). Exit status 0 when every case passed, 1 otherwise, 2 on bad arguments.

#include "ConstructedLayout.h"
#include "FieldMap.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

constexpr int SAFE_RADIUS = 1;
constexpr int REPORTED_FAILURES = 10;

struct Range {
    int low;
    int high;
};

bool ReadRange(char** argv, Range& range, Range limits) {
    try {
        range = {std::stoi(argv[0]), std::stoi(argv[1])};
    } catch (const std::exception&) {
        return false;
    }
    return range.low >= limits.low && range.low <= range.high && range.high <= limits.high;
}

// The layout holds exactly the mines asked for and none within the radius of the first cell.
bool KeepsPromises(FieldMap& map, int first_x, int first_y, int bombs) {
    int mines = 0;
    for (int y = 0; y < map.getHeight(); ++y) {
        for (int x = 0; x < map.getWidth(); ++x) {
            if (map.map(x, y).getValue() != FIELD_VALUE_BOMB) {
                continue;
            }
            ++mines;
            if (std::abs(x - first_x) <= SAFE_RADIUS && std::abs(y - first_y) <= SAFE_RADIUS) {
                return false;
            }
        }
    }
    return mines == bombs;
}

} // namespace

int main(int argc, char** argv) {
    Range widths{5, 40};
    Range heights{5, 30};
    const bool parsed =
        (argc == 1) || (argc == 3 && ReadRange(argv + 1, widths, widths)) ||
        (argc == 5 && ReadRange(argv + 1, widths, widths) && ReadRange(argv + 3, heights, heights));
    if (!parsed) {
        std::fprintf(stderr,
                     "usage: %s [min_width max_width [min_height max_height]] "
                     "within 5 40 5 30\n",
                     argv[0]);
        return 2;
    }
    const auto start = std::chrono::steady_clock::now();
    long long cases = 0;
    long long failures = 0;
    for (int width = widths.low; width <= widths.high; ++width) {
        for (int height = heights.low; height <= heights.high; ++height) {
            FieldMap map(width, height);
            for (int first_x = 0; first_x <= (width - 1) / 2; ++first_x) {
                for (int first_y = 0; first_y <= (height - 1) / 2; ++first_y) {
                    for (int bombs = 1; bombs <= width * height - 9; ++bombs) {
                        ++cases;
                        if (constructSolvableLayout(map, first_x, first_y, bombs, SAFE_RADIUS) &&
                            KeepsPromises(map, first_x, first_y, bombs)) {
                            continue;
                        }
                        if (++failures <= REPORTED_FAILURES) {
                            std::printf("refused: %dx%d, first cell %d,%d, %d mines\n", width,
                                        height, first_x, first_y, bombs);
                        }
                    }
                }
            }
        }
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("widths %d-%d, heights %d-%d: %lld cases, %lld refused, %.1f s\n", widths.low,
                widths.high, heights.low, heights.high, cases, failures, seconds);
    return failures == 0 ? 0 : 1;
}

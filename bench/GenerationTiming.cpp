// Mean time of one no-guess generation (randomizeSolvableFields with 5000 attempts, first cell
// in the middle) per preset board, without any benchmark library, so that the same source runs
// natively and as WebAssembly under node: bench/web-figures compares the two. The mean, not the
// median: the C libraries' rand() differ, so the two builds see different layouts, and only
// over many calls do their attempt counts even out.
// Usage: tessark_generation_timing [calls per board]   (default 1000)

#include "FieldMap.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace {

struct Board {
    const char* name;
    int width;
    int height;
    int bombs;
};

const Board BOARDS[] = {
    {"Beginner", 9, 9, 10},
    {"Intermediate", 16, 16, 40},
    {"Expert", 30, 16, 99},
};

double MeanMillis(const Board& board, int calls) {
    std::srand(1);
    // One clock reading around the whole batch: in the browser's clock a reading costs as
    // much as a whole Beginner generation.
    const auto start = std::chrono::steady_clock::now();
    for (int call = 0; call < calls; ++call) {
        FieldMap map(board.width, board.height);
        map.randomizeSolvableFields(board.width / 2, board.height / 2, board.bombs, 5000, 1);
    }
    const auto end = std::chrono::steady_clock::now();
    return std::chrono::duration<double, std::milli>(end - start).count() / calls;
}

} // namespace

int main(int argc, char* argv[]) {
    const int calls = argc > 1 ? std::atoi(argv[1]) : 1000;
    if (calls < 1) {
        std::fprintf(stderr, "usage: %s [calls per board, at least 1]\n", argv[0]);
        return 2;
    }
    // A first round lets the WebAssembly engine optimise the code it first ran as baseline code.
    for (const Board& board : BOARDS) {
        MeanMillis(board, calls / 10 + 1);
    }
    for (const Board& board : BOARDS) {
        std::printf("%s %.4f\n", board.name, MeanMillis(board, calls));
    }
    return 0;
}

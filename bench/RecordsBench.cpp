// Reading the records journal at start-up, as it grows to tens of thousands of games, and the
// 3BV of a layout, computed once per game when its mines are placed.

#include "Journal.h"
#include "ThreeBV.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace {

// A journal of `games` games over the three presets and a Custom board, in both modes: a start
// and an end each, a third of them won.
std::string Journal(int games) {
    const RecordBoard boards[] = {{"Beginner", 9, 9, 10, true},
                                  {"Intermediate", 16, 16, 40, true},
                                  {"Expert", 30, 16, 99, false},
                                  {"Custom", 20, 20, 60, true}};
    const GameOutcome outcomes[] = {GameOutcome::Won, GameOutcome::Lost, GameOutcome::Left};
    std::mt19937 random(1);
    std::string text;
    for (int game = 0; game < games; ++game) {
        const RecordBoard& board = boards[game % 4];
        const FinishedGame finished = {board, outcomes[game % 3],
                                       static_cast<int>(1000 + random() % 50000),
                                       static_cast<int>(10 + random() % 40), "2026-12-16"};
        const std::uint64_t id = (static_cast<std::uint64_t>(random()) << 32) | random();
        text += StartLine(id, finished.date, board) + EndLine(id, finished);
    }
    return text;
}

void BM_ReadJournal(benchmark::State& state) {
    const std::string text = Journal(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(ReadJournal(text));
    }
    state.counters["bytes"] = static_cast<double>(text.size());
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ReadJournal)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);

void BM_ThreeBV(benchmark::State& state) {
    const int width = 30;
    const int height = 16;
    std::vector<bool> mines(width * height);
    std::mt19937 random(2);
    for (int placed = 0; placed < 99;) {
        const std::size_t cell = random() % mines.size();
        placed += mines[cell] ? 0 : 1;
        mines[cell] = true;
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(ThreeBV(width, height, mines));
    }
}
BENCHMARK(BM_ThreeBV)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();

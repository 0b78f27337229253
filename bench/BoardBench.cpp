// Cost of mine placement, of the no-guess check and of whole no-guess generation on the preset
// boards and on crowded Custom boards, first cell in the middle. After the Google Benchmark
// output, one table per board sums it up.

#include "FieldMap.h"
#include "NoGuessChecker.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr int MAX_ATTEMPTS = 5000;

struct Board {
    const char* key;
    const char* title;
    int width;
    int height;
    int bombs;
    int generatorCalls; // fewer where most calls run all 5000 attempts
};

const Board BOARDS[] = {
    {"Beginner", "Beginner 9 x 9, 10 mines", 9, 9, 10, 400},
    {"Intermediate", "Intermediate 16 x 16, 40 mines", 16, 16, 40, 400},
    {"Expert", "Expert 30 x 16, 99 mines", 30, 16, 99, 200},
    {"Custom20x20_60", "Custom 20 x 20, 60 mines", 20, 20, 60, 400},
    {"Custom30x16_130", "Custom 30 x 16, 130 mines", 30, 16, 130, 30},
    {"Custom40x30_250", "Custom 40 x 30, 250 mines", 40, 30, 250, 100},
    {"Custom40x30_300", "Custom 40 x 30, 300 mines", 40, 30, 300, 30},
};

struct GeneratorStats {
    std::vector<double> callMicros;
    std::vector<double> exhaustedMicros;
    std::vector<int> attempts; // of successful calls
};

std::map<std::string, GeneratorStats> generatorStats;

using Clock = std::chrono::steady_clock;

double microsBetween(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double, std::micro>(to - from).count();
}

// What one clock reading adds to a timed stretch; taken off each of them.
double clockMicros() {
    constexpr int READINGS = 1000000;
    const Clock::time_point start = Clock::now();
    for (int reading = 0; reading < READINGS; ++reading) {
        benchmark::DoNotOptimize(Clock::now());
    }
    return microsBetween(start, Clock::now()) / READINGS;
}

double cpuMicros() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e6 + static_cast<double>(now.tv_nsec) / 1e3;
}

void benchPlacement(benchmark::State& state, const Board& board) {
    FieldMap map(board.width, board.height);
    std::srand(1);
    for (auto _ : state) {
        map.randomizeFieldsValue(board.bombs, board.width / 2, board.height / 2, 1);
        benchmark::ClobberMemory();
    }
}

// Placement and check alternate as in the generator, each timed on its own, so that their
// ratio comes from the same stretch of time even on a busy machine.
void benchPlacementAndCheck(benchmark::State& state, const Board& board) {
    static const double clock = clockMicros();
    FieldMap map(board.width, board.height);
    const int x = board.width / 2;
    const int y = board.height / 2;
    std::srand(1);
    double placing = 0;
    double checking = 0;
    long accepted = 0;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        map.randomizeFieldsValue(board.bombs, x, y, 1);
        const Clock::time_point placed = Clock::now();
        const bool solvable = checkSolvable(map, x, y, board.bombs);
        const Clock::time_point checked = Clock::now();
        benchmark::DoNotOptimize(solvable);
        placing += microsBetween(start, placed) - clock;
        checking += microsBetween(placed, checked) - clock;
        accepted += solvable ? 1 : 0;
    }
    const auto perLayout = benchmark::Counter::kAvgIterations;
    state.counters["placement_us"] = benchmark::Counter(placing, perLayout);
    state.counters["check_us"] = benchmark::Counter(checking, perLayout);
    state.counters["accepted"] = benchmark::Counter(static_cast<double>(accepted), perLayout);
}

// The attempt that randomizeSolvableFields stops at after the same srand(): the same placement
// and the same check, counted. 0 when every attempt fails.
int attemptsUsed(FieldMap& map, const Board& board) {
    const int x = board.width / 2;
    const int y = board.height / 2;
    for (int attempt = 1; attempt <= MAX_ATTEMPTS; ++attempt) {
        map.randomizeFieldsValue(board.bombs, x, y, 1);
        if (checkSolvable(map, x, y, board.bombs)) {
            return attempt;
        }
    }
    return 0;
}

void benchGenerator(benchmark::State& state, const Board& board) {
    FieldMap map(board.width, board.height);
    FieldMap replay(board.width, board.height);
    GeneratorStats stats;
    unsigned seed = 1;
    for (auto _ : state) {
        std::srand(seed);
        const double start = cpuMicros();
        const bool solved = map.randomizeSolvableFields(board.width / 2, board.height / 2,
                                                        board.bombs, MAX_ATTEMPTS, 1);
        const double micros = cpuMicros() - start;
        state.SetIterationTime(micros / 1e6);
        stats.callMicros.push_back(micros);

        std::srand(seed++);
        const int attempts = attemptsUsed(replay, board);
        if ((attempts > 0) != solved) {
            state.SkipWithError("replayed attempts disagree with randomizeSolvableFields");
            return;
        }
        if (solved) {
            stats.attempts.push_back(attempts);
        } else {
            stats.exhaustedMicros.push_back(micros);
        }
    }
    generatorStats[board.key] = stats;
}

// Keeps the median of every repeated measurement, by benchmark name, besides printing as usual.
class Collector : public benchmark::ConsoleReporter {
  public:
    Collector() : ConsoleReporter(OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
                Median& median = medians[run.run_name.function_name];
                median.cpuMicros = run.GetAdjustedCPUTime();
                for (const auto& [name, counter] : run.counters) {
                    median.counters[name] = counter.value;
                }
            }
        }
    }

    struct Median {
        double cpuMicros = 0;
        std::map<std::string, double> counters;
    };
    std::map<std::string, Median> medians;
};

template <typename T> double percentile(std::vector<T> values, double share) {
    std::sort(values.begin(), values.end());
    const double index = share * static_cast<double>(values.size() - 1) + 0.5;
    return static_cast<double>(values[static_cast<std::size_t>(index)]);
}

double mean(const std::vector<int>& values) {
    double sum = 0;
    for (int value : values) {
        sum += value;
    }
    return sum / static_cast<double>(values.size());
}

void printRow(const char* label, double value, const char* unit, int decimals = 2) {
    std::printf("  %-46s %10.*f %s\n", label, decimals, value, unit);
}

void printGenerator(const GeneratorStats& stats, double placeAndCheckMicros) {
    const std::size_t calls = stats.callMicros.size();
    const std::size_t exhausted = stats.exhaustedMicros.size();
    printRow("randomizeSolvableFields(..., 5000, 1), median",
             percentile(stats.callMicros, 0.5) / 1e3, "ms", 3);
    printRow("randomizeSolvableFields(..., 5000, 1), p95", percentile(stats.callMicros, 0.95) / 1e3,
             "ms", 3);
    if (exhausted > 0) {
        printRow("exhausted call (median of those seen)",
                 percentile(stats.exhaustedMicros, 0.5) / 1e3, "ms");
    } else {
        printRow("exhausted call (none seen: 5000 x above)",
                 MAX_ATTEMPTS * placeAndCheckMicros / 1e3, "ms");
    }
    if (stats.attempts.empty()) {
        std::printf("  %-46s %10s\n", "attempts per successful call", "none");
    } else {
        printRow("attempts per successful call, mean", mean(stats.attempts), "");
        printRow("attempts per successful call, p95", percentile(stats.attempts, 0.95), "", 0);
    }
    std::printf("  %-46s %10.1f %% (%zu of %zu calls)\n", "calls that exhaust 5000 attempts",
                100.0 * static_cast<double>(exhausted) / static_cast<double>(calls), exhausted,
                calls);
}

void printTable(const Board& board, const Collector& collector) {
    const std::string key = board.key;
    const auto alone = collector.medians.find("placement/" + key);
    const auto both = collector.medians.find("placement+check/" + key);
    const auto generator = generatorStats.find(key);
    if (alone == collector.medians.end() || both == collector.medians.end() ||
        generator == generatorStats.end() || generator->second.callMicros.empty()) {
        return; // filtered out
    }
    const double placing = both->second.counters.at("placement_us");
    const double checking = both->second.counters.at("check_us");

    std::printf("\n%s, first cell (%d, %d)\n", board.title, board.width / 2, board.height / 2);
    printRow("placement, timed alone", alone->second.cpuMicros, "us");
    printRow("placement, timed between checks", placing, "us");
    printRow("check of the placed layout", checking, "us");
    printRow("check / placement (between checks)", checking / placing, "");
    printRow("placement + check", placing + checking, "us");
    printRow("layouts the check accepts", 100 * both->second.counters.at("accepted"), "%");
    printGenerator(generator->second, placing + checking);
}

void registerBenchmarks() {
    for (const Board& board : BOARDS) {
        const std::string key = board.key;
        benchmark::RegisterBenchmark(("placement/" + key).c_str(), benchPlacement, board)
            ->Unit(benchmark::kMicrosecond)
            ->Repetitions(5)
            ->ReportAggregatesOnly(true);
        benchmark::RegisterBenchmark(("placement+check/" + key).c_str(), benchPlacementAndCheck,
                                     board)
            ->Unit(benchmark::kMicrosecond)
            ->Repetitions(5)
            ->ReportAggregatesOnly(true);
        benchmark::RegisterBenchmark(("generator/" + key).c_str(), benchGenerator, board)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(board.generatorCalls)
            ->UseManualTime();
    }
}

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    registerBenchmarks();
    Collector collector;
    benchmark::RunSpecifiedBenchmarks(&collector);
    for (const Board& board : BOARDS) {
        printTable(board, collector);
    }
    benchmark::Shutdown();
    return 0;
}

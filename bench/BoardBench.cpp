// Cost of mine placement, of the no-guess check and of whole no-guess generation on the preset
// boards and on crowded Custom boards, first cell in the middle. After the Google Benchmark
// output, one table per board sums it up. Then, on dense boards where the search gives up, the
// repair against the 5000 attempts it follows, how many fresh layouts it goes through from the
// middle and from a corner, and how evenly the repaired layouts spread their mines.

#include "ConstructedLayout.h"
#include "FieldMap.h"
#include "NoGuessChecker.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <map>
#include <string>
#include <vector>

namespace {

// Shared by the timed generator calls, their replay and the plain search runs, so that all three
// cover the same allowance. The printed labels spell out 5000 themselves and have to change along
// with it.
constexpr int MAX_ATTEMPTS = 5000;

// key ends up in the benchmark names and is what the results are looked up by afterwards; title is
// just the heading of the printed table.
struct Board {
    const char* key;
    const char* title;
    int width;
    int height;
    int bombs;
    int generatorCalls; // fewer where most calls run all 5000 attempts
};

// The keys have to differ from one another, since a second board with the same key would overwrite
// the first one's results. The share of mines decides how hard a board is on the search: Expert
// has 99 of 480 cells mined (about 21 %), Custom30x16_130 has 130 of the same 480 (about 27 %).
const Board BOARDS[] = {
    {"Beginner", "Beginner 9 x 9, 10 mines", 9, 9, 10, 400},
    {"Intermediate", "Intermediate 16 x 16, 40 mines", 16, 16, 40, 400},
    {"Expert", "Expert 30 x 16, 99 mines", 30, 16, 99, 200},
    {"Custom20x20_60", "Custom 20 x 20, 60 mines", 20, 20, 60, 400},
    {"Custom30x16_130", "Custom 30 x 16, 130 mines", 30, 16, 130, 30},
    {"Custom40x30_250", "Custom 40 x 30, 250 mines", 40, 30, 250, 100},
    {"Custom40x30_300", "Custom 40 x 30, 300 mines", 40, 30, 300, 30},
};

// callMicros holds all calls; exhaustedMicros repeats the times of those that found no layout. The
// sizes of exhaustedMicros and attempts therefore add up to that of callMicros.
struct GeneratorStats {
    std::vector<double> callMicros;
    std::vector<double> exhaustedMicros;
    std::vector<int> attempts; // of successful calls
};

// Filled by benchGenerator when its loop is done and read by printTable after all benchmarks have
// run. A board whose generator benchmark was filtered out has no entry.
std::map<std::string, GeneratorStats> generatorStats;

using Clock = std::chrono::steady_clock;

double microsBetween(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double, std::micro>(to - from).count();
}

// What one clock reading adds to a timed stretch; taken off each of them.
double clockMicros() {
    // One reading is far too short to time by itself, so the cost is averaged over a million. The
    // closing reading adds one more, which is lost in the division.
    constexpr int READINGS = 1000000;
    const Clock::time_point start = Clock::now();
    for (int reading = 0; reading < READINGS; ++reading) {
        // Keeps the compiler from dropping a reading whose value nobody uses.
        benchmark::DoNotOptimize(Clock::now());
    }
    return microsBetween(start, Clock::now()) / READINGS;
}

// CPU time of the calling thread in microseconds, so the time it spends waiting while other
// processes run does not count. 2 s and 500000 ns give 2 * 1e6 + 500 = 2000500.
double cpuMicros() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e6 + static_cast<double>(now.tv_nsec) / 1e3;
}

// Times placement with nothing in between, as a counterpart to the placement figure taken between
// checks. The fixed seed gives repeated runs the same sequence of layouts.
void benchPlacement(benchmark::State& state, const Board& board) {
    FieldMap map(board.width, board.height);
    std::srand(1);
    for (auto _ : state) {
        map.randomizeFieldsValue(board.bombs, board.width / 2, board.height / 2, 1);
        // Makes the compiler treat the written board as read by someone, so the placement cannot
        // be optimised away.
        benchmark::ClobberMemory();
    }
}

// Placement and check alternate as in the generator, each timed on its own, so that their
// ratio comes from the same stretch of time even on a busy machine.
void benchPlacementAndCheck(benchmark::State& state, const Board& board) {
    // Static, so the clock is measured once, on the first call, and the same value serves all
    // later boards and repetitions. It runs before the timed loop starts.
    static const double clock = clockMicros();
    FieldMap map(board.width, board.height);
    const int x = board.width / 2;
    const int y = board.height / 2;
    std::srand(1);
    double placing = 0;
    double checking = 0;
    long accepted = 0;
    for (auto _ : state) {
        // Three readings bound two stretches, with the middle one closing the placement and
        // opening the check. Each stretch therefore contains about the cost of one reading.
        const Clock::time_point start = Clock::now();
        map.randomizeFieldsValue(board.bombs, x, y, 1);
        const Clock::time_point placed = Clock::now();
        const bool solvable = checkSolvable(map, x, y, board.bombs);
        const Clock::time_point checked = Clock::now();
        benchmark::DoNotOptimize(solvable);
        // Taken off per layout, before summing: a stretch of 2.03 us with a clock cost of 0.03 us
        // adds 2.00 us.
        placing += microsBetween(start, placed) - clock;
        checking += microsBetween(placed, checked) - clock;
        accepted += solvable ? 1 : 0;
    }
    // The loop gathers sums; this flag has the library divide them by the number of iterations.
    // The times become means per layout and accepted becomes a share from 0 to 1: 30 layouts
    // accepted out of 1000 give 0.03, which printTable shows as 3 %.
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
    // Counts from 1, which leaves 0 free to mean that no attempt passed. The caller must reseed
    // rand() right before the call, otherwise the layouts are not those the generator saw.
    for (int attempt = 1; attempt <= MAX_ATTEMPTS; ++attempt) {
        map.randomizeFieldsValue(board.bombs, x, y, 1);
        if (checkSolvable(map, x, y, board.bombs)) {
            return attempt;
        }
    }
    return 0;
}

// Each iteration is one generator call with its own seed (1, 2, 3 and so on), timed by hand. The
// call is then replayed outside the timed stretch to learn its attempt count, which
// randomizeSolvableFields does not return.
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
        // Read before the replay starts, so that the replay's cost stays out of the figure.
        const double micros = cpuMicros() - start;
        // The library expects seconds here.
        state.SetIterationTime(micros / 1e6);
        stats.callMicros.push_back(micros);

        // Goes back to the seed the timed call started from and moves on to the next one for the
        // following iteration.
        std::srand(seed++);
        const int attempts = attemptsUsed(replay, board);
        // The replay must succeed exactly when the generator did. If it does not, the two no
        // longer make the same draws and the counts mean nothing, so the benchmark ends before its
        // figures are stored and no table is built from them.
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
    // Replaces an earlier entry, so if the benchmark runs more than once, the last run counts.
    generatorStats[board.key] = stats;
}

// Dense boards for the repair: those of the table above where the search gives up, more, and
// Expert's size from 20 % to 90 % of the cells.
struct DenseBoard {
    // Part of the benchmark's name, lookup key of the results and row label in the printed tables,
    // all in one. An owned string, because some keys are put together at run time.
    std::string key;
    int width;
    int height;
    int bombs;
};

// Called for registration and again for printing. Both calls must yield the same keys, or the
// printed tables would not find their results.
std::vector<DenseBoard> denseBoards() {
    std::vector<DenseBoard> boards = {
        {"30x16/130", 30, 16, 130}, {"40x30/300", 40, 30, 300},   {"20x20/150", 20, 20, 150},
        {"40x30/600", 40, 30, 600}, {"40x30/1000", 40, 30, 1000}, {"10x10/80", 10, 10, 80},
    };
    for (int percent = 20; percent <= 90; percent += 10) {
        // Multiplies before dividing, since percent / 100 on its own would be 0 in whole numbers.
        // 480 * 20 / 100 gives 96 mines and 480 * 90 / 100 gives 432; steps of 10 % come out whole
        // because a tenth of 480 is 48.
        const int bombs = 30 * 16 * percent / 100;
        boards.push_back({"30x16/" + std::to_string(bombs) + " (" + std::to_string(percent) + " %)",
                          30, 16, bombs});
    }
    return boards;
}

constexpr int SEARCH_SAMPLES = 8;   // runs of 5000 attempts per board
// Shared out evenly over the search runs, 200 / 8 = 25 after each. It should stay a multiple of
// SEARCH_SAMPLES, or the division drops the remainder and fewer repairs run than the table's
// heading says. It also sets the number of seeds in benchLayouts.
constexpr int REPAIR_SAMPLES = 200; // repairs per board
constexpr int REPAIR_LAYOUTS = 100; // as the game allows

// With one iteration, a board collects 8 search times and 200 repair times, all in CPU
// milliseconds.
struct RepairStats {
    std::vector<double> searchMillis; // 5000 placements and checks
    std::vector<double> repairMillis;
    // Repairs whose random layouts all failed: they end on the constructed layout.
    int fallbacks = 0;
};

std::map<std::string, RepairStats> repairStats;

// What the game spends before it repairs: 5000 placements, each checked, timed as one run.
double searchMillis(FieldMap& map, const DenseBoard& board) {
    const int x = board.width / 2;
    const int y = board.height / 2;
    const double start = cpuMicros();
    // Goes on after a layout that passes, unlike attemptsUsed, because the cost of the whole
    // allowance is wanted.
    for (int attempt = 0; attempt < MAX_ATTEMPTS; ++attempt) {
        map.randomizeFieldsValue(board.bombs, x, y, 1);
        // The verdict is not needed, but the check has to be carried out for its time to count.
        benchmark::DoNotOptimize(checkSolvable(map, x, y, board.bombs));
    }
    return (cpuMicros() - start) / 1e3;
}

// Both boards must have the same size, as the cell count is taken from the first one alone. Stops
// at the first cell that differs.
bool sameValues(FieldMap& one, FieldMap& other) {
    for (int pos = 0; pos < one.getWidth() * one.getHeight(); ++pos) {
        if (one[pos].getValue() != other[pos].getValue()) {
            return false;
        }
    }
    return true;
}

// Both costs, interleaved, so that a busy machine slows them alike.
void benchRepair(benchmark::State& state, const DenseBoard& board) {
    FieldMap map(board.width, board.height);
    FieldMap constructed(board.width, board.height);
    // The layout a repair falls back on when its random ones fail, built once for comparison. It
    // has to use the same first cell, mine count and radius as the repairs below, or no fallback
    // would be recognised.
    constructSolvableLayout(constructed, board.width / 2, board.height / 2, board.bombs, 1);
    RepairStats stats;
    for (auto _ : state) {
        unsigned seed = 1;
        for (int sample = 0; sample < SEARCH_SAMPLES; ++sample) {
            // Keeps the seeds of the searches away from those of the repairs, which run from 1 to
            // 200: the searches start from 100001, 100026 and so on up to 100176.
            std::srand(seed + 100000);
            stats.searchMillis.push_back(searchMillis(map, board));
            for (int repair = 0; repair < REPAIR_SAMPLES / SEARCH_SAMPLES; ++repair) {
                std::srand(seed++);
                const double start = cpuMicros();
                map.randomizeRepairedFields(board.width / 2, board.height / 2, board.bombs, 1,
                                            REPAIR_LAYOUTS);
                stats.repairMillis.push_back((cpuMicros() - start) / 1e3);
                // Compared after the time has been taken, so the cell by cell walk does not add to
                // the repair's cost.
                stats.fallbacks += sameValues(map, constructed) ? 1 : 0;
            }
        }
        // Manual timing needs some value per iteration, and this one is a dummy second. The real
        // figures go to repairStats, so the time the library prints for this benchmark says
        // nothing about the repair.
        state.SetIterationTime(1);
    }
    repairStats[board.key] = stats;
}

// The list must not be empty, or the result is 0 / 0, not a number. benchRepair stores its stats
// after filling both lists.
double meanOf(const std::vector<double>& values) {
    double sum = 0;
    for (double value : values) {
        sum += value;
    }
    return sum / static_cast<double>(values.size());
}

void printRepairTable() {
    if (repairStats.empty()) {
        return;
    }
    std::printf("\nRepair after the search gives up, first cell in the middle (CPU ms; %d runs of "
                "5000 attempts, %d repairs per board)\n",
                SEARCH_SAMPLES, REPAIR_SAMPLES);
    std::printf("  %-18s %12s %12s %12s %12s %14s %9s\n", "board", "5000 mean", "5000 fastest",
                "repair mean", "repair worst", "worst/fastest", "fallbacks");
    // Walks the boards in the order they are defined rather than in the map's alphabetical one,
    // and passes over those that did not run.
    for (const DenseBoard& board : denseBoards()) {
        const auto found = repairStats.find(board.key);
        if (found == repairStats.end()) {
            continue;
        }
        const RepairStats& stats = found->second;
        // The slowest repair is set against the quickest search, the comparison least favourable
        // to the repair. With 3 ms against 60 ms the ratio is 0.05; below 1, even the slowest
        // repair cost less than any of the searches.
        const double fastest =
            *std::min_element(stats.searchMillis.begin(), stats.searchMillis.end());
        const double worst =
            *std::max_element(stats.repairMillis.begin(), stats.repairMillis.end());
        std::printf("  %-18s %12.2f %12.2f %12.3f %12.3f %14.2f %9d\n", board.key.c_str(),
                    meanOf(stats.searchMillis), fastest, meanOf(stats.repairMillis), worst,
                    worst / fastest, stats.fallbacks);
    }
}

// How many fresh layouts a repair goes through, first cell in the middle and in a corner, on
// the dense boards and on full ones (every cell outside the zone a mine but for those a corner's
// smaller zone leaves). Capped at fewer layouts than it needs, a repair stops earlier in the
// stream of rand() and ends on the constructed layout, which draws nothing: the layouts it
// used are the fewest that leave the board and the next random numbers as the full allowance
// does.
std::vector<DenseBoard> layoutBoards() {
    std::vector<DenseBoard> boards = denseBoards();
    // 480 cells less the 9 of a middle zone leave 471, and 1200 less 9 leave 1191. A corner's zone
    // has just 4 cells, so there 476 cells may hold the 471 mines and 5 of them stay free.
    boards.push_back({"30x16/471 (full)", 30, 16, 471});
    boards.push_back({"40x30/1191 (full)", 40, 30, 1191});
    return boards;
}

// The name also goes into the benchmark's name and into the key of layoutCounts.
struct FirstCell {
    const char* name;
    bool middle; // else (0, 0)
};

const FirstCell FIRST_CELLS[] = {{"middle", true}, {"corner", false}};

// What a repair leaves: the board's values and the next random numbers.
struct Aftermath {
    // The numbers drawn next tell how far the repair moved along the stream of rand(), which the
    // values alone do not show.
    std::vector<int> values;
    std::array<int, 4> draws;
};

Aftermath repairAftermath(FieldMap& map, const DenseBoard& board, bool middle, unsigned seed,
                          int layouts) {
    const int x = middle ? board.width / 2 : 0;
    const int y = middle ? board.height / 2 : 0;
    // Comes right before the repair, so that runs with the same seed differ in nothing but the
    // number of layouts allowed.
    std::srand(seed);
    map.randomizeRepairedFields(x, y, board.bombs, 1, layouts);
    Aftermath after;
    for (int pos = 0; pos < board.width * board.height; ++pos) {
        after.values.push_back(map[pos].getValue());
    }
    // Has to follow the repair with no other use of rand() in between, as these draws stand for
    // the state the repair left behind.
    for (int& draw : after.draws) {
        draw = std::rand();
    }
    return after;
}

bool sameAftermath(const Aftermath& one, const Aftermath& other) {
    return one.values == other.values && one.draws == other.draws;
}

int layoutsUsed(FieldMap& map, const DenseBoard& board, bool middle, unsigned seed) {
    // The reference with the full allowance. The loop then replays the same seed with 1, 2, 3 and
    // more layouts until the outcome matches. If a repair is content with its third layout, caps
    // of 1 and 2 end differently and 3 is returned. One seed can take up to 100 repairs this way,
    // so this is a count and not a timing.
    const Aftermath full = repairAftermath(map, board, middle, seed, REPAIR_LAYOUTS);
    for (int layouts = 1; layouts < REPAIR_LAYOUTS; ++layouts) {
        if (sameAftermath(repairAftermath(map, board, middle, seed, layouts), full)) {
            return layouts;
        }
    }
    // Either the last layout allowed was the one that worked or none did; the two cases are not
    // told apart here.
    return REPAIR_LAYOUTS;
}

struct LayoutCounts {
    int repairs = 0;
    int moreThanOne = 0;
    int most = 0;
};

std::map<std::string, LayoutCounts> layoutCounts; // by board key and first cell

void benchLayouts(benchmark::State& state, const DenseBoard& board, FirstCell first) {
    FieldMap map(board.width, board.height);
    LayoutCounts counts;
    for (auto _ : state) {
        // The same seeds for all boards and both first cells, so a rerun goes through the same
        // repairs.
        for (unsigned seed = 1; seed <= REPAIR_SAMPLES; ++seed) {
            const int used = layoutsUsed(map, board, first.middle, seed);
            ++counts.repairs;
            counts.moreThanOne += used > 1 ? 1 : 0;
            counts.most = std::max(counts.most, used);
        }
        state.SetIterationTime(1);
    }
    // printLayoutTable builds this key again, for example "30x16/130 corner", so the two have to
    // change together. The benchmark's own name has a slash in place of the space.
    layoutCounts[board.key + " " + first.name] = counts;
}

void printLayoutTable() {
    if (layoutCounts.empty()) {
        return;
    }
    std::printf("\nFresh layouts per repair (%d repairs, seeds 1 to %d; %d means that many or the "
                "constructed layout)\n",
                REPAIR_SAMPLES, REPAIR_SAMPLES, REPAIR_LAYOUTS);
    std::printf("  %-18s %-8s %12s %12s\n", "board", "first", "more than 1", "most");
    for (const DenseBoard& board : layoutBoards()) {
        for (const FirstCell& first : FIRST_CELLS) {
            const auto found = layoutCounts.find(board.key + " " + first.name);
            if (found != layoutCounts.end()) {
                std::printf("  %-18s %-8s %8d/%-3d %12d\n", board.key.c_str(), first.name,
                            found->second.moreThanOne, found->second.repairs, found->second.most);
            }
        }
    }
}

// How often each cell held a mine over many layouts, against the average over the cells that
// may hold one (all but the safe zone around the first cell).
struct Spread {
    std::vector<double> share; // per cell; negative inside the zone
    double average = 0;        // mines per cell outside the zone
    double lowest = 0;
    double highest = 0;
    double maxOverMin = 0;
    double meanDeviation = 0; // mean |share - average| / average
};

// lay(map, x, y) must fill the whole board anew on each call, since one map is reused for all
// layouts. The figures gathered are the share of layouts in which a cell was mined and how far
// those shares stray from an even spread.
template <typename Lay> Spread measureSpread(const DenseBoard& board, int layouts, Lay lay) {
    FieldMap map(board.width, board.height);
    const int cells = board.width * board.height;
    const int x = board.width / 2;
    const int y = board.height / 2;
    std::vector<int> hits(cells, 0);
    // The same start for whichever way of laying is measured, so that results can be repeated.
    std::srand(7);
    for (int layout = 0; layout < layouts; ++layout) {
        lay(map, x, y);
        for (int pos = 0; pos < cells; ++pos) {
            hits[pos] += map[pos].getValue() == FIELD_VALUE_BOMB ? 1 : 0;
        }
    }
    Spread spread;
    // A cell's position is y * width + x, so the remainder gives the column and the quotient the
    // row. On 30 x 16 with first cell (15, 8), position 254 is column 14, row 8, and lies in the
    // zone.
    const auto inZone = [&](int pos) {
        return std::abs(pos % board.width - x) <= 1 && std::abs(pos / board.width - y) <= 1;
    };
    // The full 3 x 3 square, which holds as long as the first cell is not on the border. From the
    // middle of the boards measured here it never is.
    const int zone = 9;
    // What a perfectly even spread would give each cell: 130 mines on 30 x 16 make 130 / 471,
    // about 0.276.
    const double average = static_cast<double>(board.bombs) / (cells - zone);
    spread.average = average;
    // Starts above any possible share, which lies between 0 and 1, so the first cell outside the
    // zone replaces it.
    double low = 1e9;
    double high = 0;
    double deviation = 0;
    for (int pos = 0; pos < cells; ++pos) {
        const double share = static_cast<double>(hits[pos]) / layouts;
        spread.share.push_back(inZone(pos) ? -1 : share);
        if (!inZone(pos)) {
            low = std::min(low, share);
            high = std::max(high, share);
            deviation += std::fabs(share - average) / average;
        }
    }
    spread.lowest = low;
    spread.highest = high;
    // Infinite if some cell outside the zone never held a mine in any layout.
    spread.maxOverMin = high / low;
    spread.meanDeviation = deviation / (cells - zone);
    return spread;
}

// One character per cell: how far its share of mines lies from the average, in steps of 5 %.
char heat(double share, double average) {
    // Cells of the safe zone, which measureSpread marks with -1.
    if (share < 0) {
        return '.';
    }
    // Relative to the average, so that boards with few and with many mines share one scale: 0.30
    // against 0.276 is about 1.09 and prints as '+'.
    const double ratio = share / average;
    if (ratio < 0.85) {
        return '-';
    }
    if (ratio < 0.95) {
        return 'o';
    }
    if (ratio <= 1.05) {
        return ' ';
    }
    return ratio <= 1.15 ? '+' : '#';
}

// Enough to keep chance well below the 15 % mark: for a share of 0.276, 4000 independent layouts
// leave a standard deviation of about 0.007, or 2.6 % of the average.
constexpr int SPREAD_LAYOUTS = 4000;

struct SpreadPair {
    DenseBoard board;
    Spread repaired;
    Spread placed; // plain placement, for the noise that many layouts leave anyway
};

// In the order the benchmarks ran, which is also the order of printing.
std::vector<SpreadPair> spreads;

// Measures the same board twice, with repaired layouts and with plain ones. Unevenness that shows
// up in both is chance; what the repaired layouts have beyond that comes from the repair.
void benchSpread(benchmark::State& state, const DenseBoard& board) {
    for (auto _ : state) {
        const Spread repaired =
            measureSpread(board, SPREAD_LAYOUTS, [&](FieldMap& map, int x, int y) {
                map.randomizeRepairedFields(x, y, board.bombs, 1, REPAIR_LAYOUTS);
            });
        const Spread placed =
            measureSpread(board, SPREAD_LAYOUTS, [&](FieldMap& map, int x, int y) {
                map.randomizeFieldsValue(board.bombs, x, y, 1);
            });
        spreads.push_back({board, repaired, placed});
        state.SetIterationTime(1);
    }
}

void printSpreads() {
    for (const SpreadPair& pair : spreads) {
        const DenseBoard& board = pair.board;
        // Depends on the board alone, so it holds for the placed layouts too.
        const double average = pair.repaired.average;
        std::printf("\nMines per cell over %d repaired layouts, %s, first cell (%d, %d), average "
                    "%.3f\n",
                    SPREAD_LAYOUTS, board.key.c_str(), board.width / 2, board.height / 2, average);
        std::printf("  (blank: within 5 %% of the average; o/+ within 15 %% below/above; -/# "
                    "further; . safe zone)\n");
        for (int y = 0; y < board.height; ++y) {
            std::printf("  |");
            for (int x = 0; x < board.width; ++x) {
                std::printf("%c", heat(pair.repaired.share[y * board.width + x], average));
            }
            std::printf("|\n");
        }
        std::printf("  %-44s %9s %9s\n", "", "repaired", "placed");
        std::printf("  %-44s %9.3f %9.3f\n", "lowest share of a cell", pair.repaired.lowest,
                    pair.placed.lowest);
        std::printf("  %-44s %9.3f %9.3f\n", "highest share of a cell", pair.repaired.highest,
                    pair.placed.highest);
        std::printf("  %-44s %9.3f %9.3f\n", "highest / lowest share of a cell",
                    pair.repaired.maxOverMin, pair.placed.maxOverMin);
        std::printf("  %-44s %8.2f%% %8.2f%%\n", "mean absolute deviation from the average",
                    100 * pair.repaired.meanDeviation, 100 * pair.placed.meanDeviation);
    }
}

// Keeps the median of every repeated measurement, by benchmark name, besides printing as usual.
class Collector : public benchmark::ConsoleReporter {
  public:
    // Lays the counters out in columns and leaves colour off.
    Collector() : ConsoleReporter(OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        // Without this call nothing would reach the console.
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            // Medians exist just for benchmarks that are repeated, here the two placement ones.
            // The others hand over their figures through the maps and lists above.
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
                // The function name is the registered name without suffixes such as the number of
                // repetitions, so "placement/Beginner" is found again under that very key.
                Median& median = medians[run.run_name.function_name];
                // Given in the unit the benchmark was registered with. It is in microseconds
                // because both placement benchmarks ask for them.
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

// Sorts its own copy, so the caller's order is kept, and takes the nearest element without
// interpolating. For 400 values and 0.95 the index is 0.95 * 399 + 0.5 = 379.55, cut to 379; for
// 0.5 it is 200, the upper of the two middle ones. The list must not be empty, as size() - 1 would
// wrap around; the callers check that first.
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

// Expects at least one call in stats, which printTable makes sure of.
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
        // With no failed call to go by, the cost is estimated from one placement and check: at 20
        // us for the pair, 5000 of them make 100 ms.
        printRow("exhausted call (none seen: 5000 x above)",
                 MAX_ATTEMPTS * placeAndCheckMicros / 1e3, "ms");
    }
    // Happens when all calls ran out of attempts; mean and percentile cannot work on an empty
    // list.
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
    // These names must match the ones registerBenchmarks gives, or the table is silently left out.
    const auto alone = collector.medians.find("placement/" + key);
    const auto both = collector.medians.find("placement+check/" + key);
    const auto generator = generatorStats.find(key);
    // The table draws on all three benchmarks of a board, so it is printed when all of them ran
    // and not in part.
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
        // Five repetitions with just the aggregates reported; their median is what Collector keeps
        // for the tables.
        benchmark::RegisterBenchmark(("placement/" + key).c_str(), benchPlacement, board)
            ->Unit(benchmark::kMicrosecond)
            ->Repetitions(5)
            ->ReportAggregatesOnly(true);
        benchmark::RegisterBenchmark(("placement+check/" + key).c_str(), benchPlacementAndCheck,
                                     board)
            ->Unit(benchmark::kMicrosecond)
            ->Repetitions(5)
            ->ReportAggregatesOnly(true);
        // A fixed number of iterations keeps the library from searching for a suitable one, so the
        // seeds and the number of calls are the same on any machine.
        benchmark::RegisterBenchmark(("generator/" + key).c_str(), benchGenerator, board)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(board.generatorCalls)
            ->UseManualTime();
    }
    for (const DenseBoard& board : denseBoards()) {
        // One iteration is enough, as the function loops over its samples itself. The library
        // keeps its own copy of the board, so the benchmark outlives the list it is registered
        // from.
        benchmark::RegisterBenchmark(("repair/" + board.key).c_str(), benchRepair, board)
            ->Iterations(1)
            ->UseManualTime();
    }
    for (const DenseBoard& board : layoutBoards()) {
        for (const FirstCell& first : FIRST_CELLS) {
            benchmark::RegisterBenchmark(("layouts/" + board.key + "/" + first.name).c_str(),
                                         benchLayouts, board, first)
                ->Iterations(1)
                ->UseManualTime();
        }
    }
    for (const DenseBoard& board : denseBoards()) {
        // Picks boards by their key, so a key changed in denseBoards() has to be changed here as
        // well.
        if (board.key == "30x16/130" || board.key == "20x20/150" || board.key == "10x10/80") {
            benchmark::RegisterBenchmark(("spread/" + board.key).c_str(), benchSpread, board)
                ->Iterations(1)
                ->UseManualTime();
        }
    }
}

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    // Initialize has taken out the flags it knows; anything left over is a mistake on the command
    // line and ends the program before any benchmark runs.
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    registerBenchmarks();
    Collector collector;
    // Must come after the registration and before the tables, which read what the benchmarks leave
    // in the collector and in the global maps and lists.
    benchmark::RunSpecifiedBenchmarks(&collector);
    for (const Board& board : BOARDS) {
        printTable(board, collector);
    }
    printRepairTable();
    printLayoutTable();
    printSpreads();
    benchmark::Shutdown();
    return 0;
}

/*
 * Folds finished games one at a time into totals, streaks and a short list of fastest wins for
 * each board. Both comparisons of boards go through one key, so the map that holds the records is
 * already in listing order and two boards are equal exactly when neither sorts before the other.
 * Streaks and ties depend on arrival, so games must be added in the order they ended.
 */
#include "RecordBook.h"

#include <algorithm>
#include <tuple>

namespace {

// The presets first, in the game's order; every other name (Custom) after them.
int PresetRank(const std::string& name) {
    static const char* const kPresets[] = {"Beginner", "Intermediate", "Expert"};
    const auto found = std::find(std::begin(kPresets), std::end(kPresets), name);
    return static_cast<int>(found - std::begin(kPresets));
}

// The mode is negated because false sorts before true, which puts no-guess on first. The name
// comes last and only separates boards whose names share the rank after the presets.
auto OrderKey(const RecordBoard& board) {
    return std::make_tuple(PresetRank(board.name), board.width, board.height, board.mines,
                           !board.noGuess, board.name);
}

void AddWin(BoardRecords& records, const FinishedGame& game) {
    ++records.won;
    ++records.streak;
    records.longestStreak = std::max(records.longestStreak, records.streak);
    // After every win of the same time: a tie does not take an earlier win's place.
    const auto place = std::upper_bound(
        records.best.begin(), records.best.end(), game.hundredths,
        [](int hundredths, const Win& win) { return hundredths < win.hundredths; });
    // With ten wins kept, a time equal to or slower than the tenth gets place 10 and is dropped. A
    // faster one makes eleven for a moment, then the slowest goes.
    if (static_cast<std::size_t>(place - records.best.begin()) < BEST_WINS) {
        records.best.insert(place, Win{game.hundredths, game.threeBV, game.date});
        if (records.best.size() > BEST_WINS) {
            records.best.pop_back();
        }
    }
}

} // namespace

bool operator<(const RecordBoard& a, const RecordBoard& b) {
    return OrderKey(a) < OrderKey(b);
}

bool operator==(const RecordBoard& a, const RecordBoard& b) {
    return OrderKey(a) == OrderKey(b);
}

void RecordBook::add(const FinishedGame& game) {
    // A board's first game creates its entry here, with all counts at zero.
    BoardRecords& records = mBoards[game.board];
    ++records.played;
    if (game.outcome == GameOutcome::Won) {
        AddWin(records, game);
    } else {
        records.streak = 0;
    }
}

const BoardRecords* RecordBook::find(const RecordBoard& board) const& {
    const auto found = mBoards.find(board);
    return found != mBoards.end() ? &found->second : nullptr;
}

int WinRatePercent(const BoardRecords& records) {
    if (records.played == 0) {
        return 0;
    }
    // The long long factor keeps the product from overflowing int. 2 wins of 3 give 200 / 3 = 66.
    return static_cast<int>(100LL * records.won / records.played);
}

double ThreeBVPerSecond(const Win& win) {
    return win.threeBV * 100.0 / std::max(win.hundredths, 1);
}

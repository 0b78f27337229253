/*
 * Adds finished games straight to a RecordBook, without any journal text, and checks what it keeps
 * for each board. Won and NotWon build the games, and ExpectCounts looks a board up and compares
 * its counts. The tests cover streaks and percentages, the limited list of best wins, which boards
 * count as different, the order in which they are listed, and the rate of a win.
 */
#include "RecordBook.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

// GoogleTest finds this through the type of its argument, so it has to stand in the namespace of
// RecordBoard and not in the unnamed one below. Without it a failed comparison of boards would
// show raw bytes.
void PrintTo(const RecordBoard& board, std::ostream* out) {
    *out << board.name << ' ' << board.width << 'x' << board.height << '/' << board.mines
         << (board.noGuess ? " on" : " off");
}

namespace {

const RecordBoard kBeginner = {"Beginner", 9, 9, 10, true};

// The date is free text to these tests, so some pass a single letter as a label to tell wins
// apart.
FinishedGame Won(int hundredths, const std::string& date = "2026-12-16",
                 const RecordBoard& board = kBeginner, int threeBV = 20) {
    return {board, GameOutcome::Won, hundredths, threeBV, date};
}

FinishedGame NotWon(GameOutcome outcome, const RecordBoard& board = kBeginner) {
    return {board, outcome, 0, 0, "2026-12-16"};
}

struct Counts {
    int played, won, streak, longest;
};

// A failed ASSERT_NE leaves only this helper, not the test that called it. The SCOPED_TRACE in the
// callers tells which case failed.
void ExpectCounts(const RecordBook& book, const RecordBoard& board, Counts counts) {
    const BoardRecords* records = book.find(board);
    ASSERT_NE(records, nullptr);
    EXPECT_EQ(records->played, counts.played);
    EXPECT_EQ(records->won, counts.won);
    EXPECT_EQ(records->streak, counts.streak);
    EXPECT_EQ(records->longestStreak, counts.longest);
}

// A sequence of outcomes, W won, L lost, A left, and what it leaves.
struct Sequence {
    std::string games;
    Counts counts;
    int percent;
};

// The percentage is cut off: WWL is 66.67 and gives 66, and 199 wins of 200 are 99.5 and give 99,
// so a single loss keeps it below 100. In WWALWWWW the last four wins are both the current and the
// longest streak.
const Sequence kSequences[] = {
    {"W", {1, 1, 1, 1}, 100},       {"L", {1, 0, 0, 0}, 0},
    {"A", {1, 0, 0, 0}, 0},         {"WWLW", {4, 3, 1, 2}, 75},
    {"WWWAWW", {6, 5, 2, 3}, 83},   {"LWWWL", {5, 3, 0, 3}, 60},
    {"WWALWWWW", {8, 6, 4, 4}, 75}, {"WWL", {3, 2, 0, 2}, 66},
    {"AAAW", {4, 1, 1, 1}, 25},     {std::string(199, 'W') + "L", {200, 199, 0, 199}, 99},
};

TEST(RecordBook, PlayedWonAndStreaksFollowTheOutcomes) {
    for (const Sequence& sequence : kSequences) {
        SCOPED_TRACE(sequence.games);
        RecordBook book;
        for (const char game : sequence.games) {
            book.add(game == 'W'   ? Won(1000)
                     : game == 'L' ? NotWon(GameOutcome::Lost)
                                   : NotWon(GameOutcome::Left));
        }
        ExpectCounts(book, kBeginner, sequence.counts);
        EXPECT_EQ(WinRatePercent(*book.find(kBeginner)), sequence.percent);
    }
}

TEST(RecordBook, KeepsTheTenFastestWinsAndAnEarlierWinAheadOfAnEqualTime) {
    // The eleventh win, k, pushes out a at 20 s, and the twelfth, l, pushes out b at 19 s. The win
    // l ties with c and f and goes behind both, because it was added later.
    RecordBook book;
    // Twelve wins, three of them tied at 15 s: the two slowest drop out.
    const std::vector<std::pair<int, std::string>> wins = {
        {2000, "a"}, {1900, "b"}, {1500, "c"}, {1800, "d"}, {1700, "e"}, {1500, "f"},
        {1600, "g"}, {1400, "h"}, {1300, "i"}, {1200, "j"}, {1000, "k"}, {1500, "l"}};
    for (const auto& [hundredths, date] : wins) {
        book.add(Won(hundredths, date));
    }
    std::vector<std::string> order;
    for (const Win& win : book.find(kBeginner)->best) {
        // Time and label are joined, so 1500c and 1500f differ although their times are equal.
        order.push_back(std::to_string(win.hundredths) + win.date);
    }
    EXPECT_EQ(order, (std::vector<std::string>{"1000k", "1200j", "1300i", "1400h", "1500c", "1500f",
                                               "1500l", "1600g", "1700e", "1800d"}));
    // A win slower than all ten leaves them as they are; it still counts as a win.
    book.add(Won(1900, "m"));
    EXPECT_EQ(book.find(kBeginner)->best.back().date, "d");
    EXPECT_EQ(book.find(kBeginner)->won, 13);
}

TEST(RecordBook, KeepsBoardsAndModesApart) {
    // Each board differs from the first or the third in a single field: the mode, the name, the
    // mines, the width or the height. A lookup that ignored one of them would merge two boards.
    const RecordBoard boards[] = {
        kBeginner,
        {"Beginner", 9, 9, 10, false},
        {"Custom", 9, 9, 10, true},
        {"Custom", 9, 9, 11, true},
        {"Custom", 10, 9, 10, true},
        {"Custom", 9, 10, 10, true},
    };
    RecordBook book;
    int games = 0;
    for (const RecordBoard& board : boards) {
        ++games;
        // The first board gets one game, the second two and so on, so counts that landed on the
        // wrong board do not match.
        for (int n = 0; n < games; ++n) {
            book.add(Won(100 * games, "2026-01-01", board));
        }
    }
    ASSERT_EQ(book.boards().size(), std::size(boards));
    games = 0;
    for (const RecordBoard& board : boards) {
        ++games;
        SCOPED_TRACE(board.name + " " + std::to_string(board.width) + " " +
                     std::to_string(board.mines) + (board.noGuess ? " on" : " off"));
        ExpectCounts(book, board, {games, games, games, games});
    }
    // Looking up a board without games gives null.
    EXPECT_EQ(book.find({"Expert", 30, 16, 99, true}), nullptr);
}

TEST(RecordBook, ListsPresetsThenCustomBoardsBySizeAndMinesNoGuessOnFirst) {
    // Custom boards go by width, then height, then mines, and the mode decides last. So 5x30 comes
    // before 9x9 although it has more cells, and 9x10 with 1 mine comes after 9x9 with 11.
    const std::vector<RecordBoard> order = {
        {"Beginner", 9, 9, 10, true},       {"Beginner", 9, 9, 10, false},
        {"Intermediate", 16, 16, 40, true}, {"Expert", 30, 16, 99, false},
        {"Custom", 5, 30, 10, true},        {"Custom", 9, 9, 10, true},
        {"Custom", 9, 9, 10, false},        {"Custom", 9, 9, 11, true},
        {"Custom", 9, 10, 1, true},         {"Custom", 40, 5, 3, false},
    };
    RecordBook book;
    // The games are added in reverse, so a book that merely kept the order of arrival would fail.
    for (auto board = order.rbegin(); board != order.rend(); ++board) {
        book.add(NotWon(GameOutcome::Lost, *board));
    }
    std::vector<RecordBoard> listed;
    for (const auto& entry : book.boards()) {
        listed.push_back(entry.first);
    }
    EXPECT_EQ(listed, order);
}

TEST(RecordBook, RateOfAWinCountsAtLeastOneHundredth) {
    // The rate is 3BV times 100 divided by the hundredths, with at least 1 as divisor. A win in 0
    // hundredths therefore rates like one in 1, here 3 * 100 / 1 = 300, and there is no division
    // by zero.
    const struct {
        Win win;
        double rate;
    } rates[] = {{{1234, 25, ""}, 2500.0 / 1234},
                 {{100, 1, ""}, 1.0},
                 {{0, 3, ""}, 300.0},
                 {{1, 3, ""}, 300.0}};
    for (const auto& [win, rate] : rates) {
        EXPECT_DOUBLE_EQ(ThreeBVPerSecond(win), rate);
    }
}

} // namespace

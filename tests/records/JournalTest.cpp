/*
 * Feeds journal text to ReadJournal and compares the resulting book, the list of skipped lines and
 * the text printed from the book with values worked out by hand. The text comes from the Line and
 * WonLine helpers, from literals, or from StartLine and EndLine, so writer and reader are tested
 * apart and together. A start and an end belong to one game when they carry the same id, so a text
 * that needs separate games must give each its own id. The last tests check the wording, rounding
 * and order of the printed records.
 */
#include "Journal.h"
#include "RecordsText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// This board and the text in kGame describe the same game and must change together, or lookups by
// kBeginner would miss the games that Line writes. The leading space in kGame separates it from
// the id in front of it.
const RecordBoard kBeginner = {"Beginner", 9, 9, 10, true};
const std::string kGame = " 2026-12-16 Beginner 9 9 10 on";

// A journal line of a Beginner no-guess game with the given id.
std::string Line(const char* kind, int id, const std::string& rest = "") {
    // Sixteen hex digits and the terminating null.
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016x", id);
    return std::string(kind) + " " + hex + kGame + rest + "\n";
}

// Only a won line carries two more numbers, the time in hundredths of a second and then the 3BV.
// WonLine(1, 600) is a win in 6.00 s.
std::string WonLine(int id, int hundredths, int threeBV = 20) {
    return Line("won", id, " " + std::to_string(hundredths) + " " + std::to_string(threeBV));
}

TEST(Journal, LinesCarryEveryFieldOfTheGame) {
    const FinishedGame won = {
        {"Custom", 40, 30, 1191, false}, GameOutcome::Won, 123456, 7, "2027-01-02"};
    // The id is written as sixteen lower-case hex digits; 255 below becomes ff behind fourteen
    // zeros.
    EXPECT_EQ(StartLine(0x0123456789abcdefULL, "2027-01-02", won.board),
              "start 0123456789abcdef 2027-01-02 Custom 40 30 1191 off\n");
    EXPECT_EQ(EndLine(255, won),
              "won 00000000000000ff 2027-01-02 Custom 40 30 1191 off 123456 7\n");
    // The copy keeps the time 123456 and the 3BV 7, so the expected lines also show that neither
    // is written for a game that was not won.
    FinishedGame lost = won;
    lost.outcome = GameOutcome::Lost;
    lost.board = kBeginner;
    EXPECT_EQ(EndLine(1, lost), "lost 0000000000000001 2027-01-02 Beginner 9 9 10 on\n");
    lost.outcome = GameOutcome::Left;
    EXPECT_EQ(EndLine(1, lost), "left 0000000000000001 2027-01-02 Beginner 9 9 10 on\n");
}

TEST(Journal, WrittenLinesReadBackAsTheSameGames) {
    // Lost and left games have zero time and 3BV here because their lines have no place for them.
    // The third game is a win with the lowest accepted values, 0 hundredths and a 3BV of 1.
    const FinishedGame games[] = {
        {kBeginner, GameOutcome::Won, 1234, 25, "2026-12-16"},
        {{"Expert", 30, 16, 99, false}, GameOutcome::Lost, 0, 0, "2026-12-17"},
        {{"Custom", 5, 5, 16, true}, GameOutcome::Won, 0, 1, "2026-12-18"},
        {kBeginner, GameOutcome::Left, 0, 0, "2026-12-19"},
    };
    std::string text;
    // The top bit is set, so reading the id back needs the full unsigned 64-bit range; a signed
    // parse would overflow.
    std::uint64_t id = 0xfedcba9876543210ULL;
    for (const FinishedGame& game : games) {
        text += StartLine(id, game.date, game.board) + EndLine(id, game);
        ++id;
    }
    RecordBook expected;
    for (const FinishedGame& game : games) {
        expected.add(game);
    }
    const JournalContents read = ReadJournal(text);
    EXPECT_TRUE(read.skipped.empty());
    // The books are compared by their printed form, which covers counts, streaks and the best wins
    // with their dates.
    EXPECT_EQ(RecordsText(read.book), RecordsText(expected));
}

// A start that no line ends is a game that never finished: played, not won, in its place.
TEST(Journal, AStartWithoutAnEndCountsAsAGameNotWonWhereItStarted) {
    // By order of start the games are won, unfinished, won, won, unfinished. Game 2 breaks the
    // streak between 1 and 3, so the longest is 2; were it counted only at the end of the text,
    // games 1, 3 and 4 would make 3.
    const std::string text = Line("start", 1) + WonLine(1, 900) + Line("start", 2) +
                             Line("start", 3) + WonLine(3, 800) + Line("start", 4) +
                             WonLine(4, 700) + Line("start", 5);
    const JournalContents read = ReadJournal(text);
    const BoardRecords* records = read.book.find(kBeginner);
    ASSERT_NE(records, nullptr);
    EXPECT_EQ(records->played, 5);
    EXPECT_EQ(records->won, 3);
    EXPECT_EQ(records->streak, 0);
    EXPECT_EQ(records->longestStreak, 2);
    // The last game was killed before it ended; without it the streak would be 2.
    const JournalContents readWithoutLast = ReadJournal(text.substr(0, text.rfind("start")));
    const BoardRecords* withoutLast = readWithoutLast.book.find(kBeginner);
    ASSERT_NE(withoutLast, nullptr);
    EXPECT_EQ(withoutLast->streak, 2);
}

TEST(Journal, AnEndWhoseStartWasLostStillCounts) {
    // A start cut short by a full disk; the next line began on a line of its own.
    const JournalContents read = ReadJournal("start 00000000000000\n" + WonLine(1, 500));
    // The cut line has too few id digits and is reported as skipped. The won line repeats the
    // board and date, so it can be counted without its start.
    EXPECT_EQ(read.skipped.size(), 1u);
    ASSERT_NE(read.book.find(kBeginner), nullptr);
    EXPECT_EQ(read.book.find(kBeginner)->won, 1);
}

struct Damaged {
    std::string line;
    const char* reason;
};

// Id 9 differs from ids 1 and 2 of the good games around the damaged line, so an entry built on it
// fails for its own bad field and not as a repeated game.
const std::string kWon = "won 0000000000000009 2026-12-16 ";

// An unknown first word, matched by case, gives "not a records line"; a known word with a missing,
// extra or bad field gives "damaged". Mines must leave at least one free cell, so 81 on 9x9 fails,
// and 3BV cannot exceed the free cells: 81 - 10 = 71, so 72 fails. 2147483648 is one above the
// largest int. The last three entries reuse id 1, which has already ended when they are read. The
// table is built at startup from kWon and kGame, which must stay defined above it.
const Damaged kDamaged[] = {
    {"streak 5\n", "not a records line"},
    {"# a note\n", "not a records line"},
    {"WON 0000000000000009 2026-12-16 Beginner 9 9 10 on 1 1\n", "not a records line"},
    {"\x01\x02\xff\n", "not a records line"},
    {"won\n", "damaged"},
    {"won 0000000000000009 2026-12-\n", "damaged"},
    {kWon + "Beginner 9 9 10 on 1234\n", "damaged"},
    {kWon + "Beginner 9 9 10 on 1234 25 7\n", "damaged"},
    {"lost 0000000000000009 2026-12-16 Beginner 9 9 10 on 1234\n", "damaged"},
    {"start 000000000000009 2026-12-16 Beginner 9 9 10 on\n", "damaged"},
    {"start 000000000000000g 2026-12-16 Beginner 9 9 10 on\n", "damaged"},
    {"start 00000000000000009 2026-12-16 Beginner 9 9 10 on\n", "damaged"},
    {"lost 0000000000000009 2026-13-16 Beginner 9 9 10 on\n", "damaged"},
    {"lost 0000000000000009 2026-12-32 Beginner 9 9 10 on\n", "damaged"},
    {"lost 0000000000000009 2026-00-16 Beginner 9 9 10 on\n", "damaged"},
    {"lost 0000000000000009 2026-1-16 Beginner 9 9 10 on\n", "damaged"},
    {"lost 0000000000000009 20x6-12-16 Beginner 9 9 10 on\n", "damaged"},
    {"lost 0000000000000009 2026-12-16 Novice 9 9 10 on\n", "damaged"},
    {"lost 0000000000000009 2026-12-16 beginner 9 9 10 on\n", "damaged"},
    {"lost 0000000000000009 2026-12-16 Custom 0 9 1 on\n", "damaged"},
    {"lost 0000000000000009 2026-12-16 Custom -9 9 1 on\n", "damaged"},
    {"lost 0000000000000009 2026-12-16 Custom 9.0 9 1 on\n", "damaged"},
    {"lost 0000000000000009 2026-12-16 Custom 10000 9 1 on\n", "damaged"},
    {"lost 0000000000000009 2026-12-16 Custom 9 99999999999 1 on\n", "damaged"},
    {"lost 0000000000000009 2026-12-16 Custom 9 9 81 on\n", "damaged"},
    {"lost 0000000000000009 2026-12-16 Custom 9 9 0 on\n", "damaged"},
    {"lost 0000000000000009 2026-12-16 Custom 9 9 10 yes\n", "damaged"},
    {kWon + "Beginner 9 9 10 on -1 25\n", "damaged"},
    {kWon + "Beginner 9 9 10 on 12.34 25\n", "damaged"},
    {kWon + "Beginner 9 9 10 on 2147483648 25\n", "damaged"},
    {kWon + "Beginner 9 9 10 on 1234 0\n", "damaged"},
    {kWon + "Beginner 9 9 10 on 1234 72\n", "damaged"},
    {WonLine(1, 700), "a second end of one game"},
    {Line("lost", 1), "a second end of one game"},
    {Line("start", 1), "a second start of one game"},
};

// Each damaged line between two good games: it alone is skipped, named by its number.
TEST(Journal, SkipsEachDamagedOrUnknownLineAlone) {
    for (const Damaged& damaged : kDamaged) {
        SCOPED_TRACE(damaged.line);
        const JournalContents read =
            ReadJournal(Line("start", 1) + WonLine(1, 600) + damaged.line + WonLine(2, 500));
        ASSERT_EQ(read.skipped.size(), 1u);
        // Line numbers count from 1: the start and end of game 1 come first, so the damaged line
        // is the third.
        EXPECT_EQ(read.skipped[0].number, 3u);
        EXPECT_EQ(read.skipped[0].reason, damaged.reason);
        const BoardRecords* records = read.book.find(kBeginner);
        ASSERT_NE(records, nullptr);
        // A damaged line that was counted after all would raise played to 3, or add a second board
        // when it names a Custom one.
        EXPECT_EQ(records->played, 2);
        EXPECT_EQ(records->won, 2);
        EXPECT_EQ(read.book.boards().size(), 1u);
    }
}

TEST(Journal, AcceptsTheLimitsOfEachField) {
    // The first line has upper-case hex digits, the lowest month and day, the largest width and
    // time, and 9999 - 1 = 9998 mines, which leaves room for a 3BV of 1 only. The second has the
    // largest 3BV for its board, 81 - 10 = 71. The others show that tabs, repeated spaces and a
    // trailing carriage return separate fields like one space, and that a plus sign is accepted.
    const std::string lines[] = {
        "won 0123456789ABCDEF 0000-01-01 Custom 9999 1 9998 off 2147483647 1\n",
        kWon + "Beginner 9 9 10 on 0 71\n",
        "lost\t0000000000000001  2026-12-31\tIntermediate 16 16 40 on \r\n",
        "lost 0000000000000009 2026-12-16 Custom +9 9 1 on\n",
    };
    for (const std::string& line : lines) {
        SCOPED_TRACE(line);
        const JournalContents read = ReadJournal(line);
        EXPECT_TRUE(read.skipped.empty());
        EXPECT_EQ(read.book.boards().size(), 1u);
    }
}

// A kill or a full disk can cut the last line short, and the next run then appends after a
// blank line; blank lines and a missing last newline cost nothing.
TEST(Journal, PassesOverBlankLinesAndReadsALastLineWithoutNewline) {
    // The gaps are an empty first line, a line of spaces, a lone carriage return and another empty
    // line.
    const std::string text = "\n" + WonLine(1, 600) + "  \n\r\n\n" + WonLine(2, 500);
    // Dropping the last character removes the final newline, so game 2 ends with the text itself.
    const JournalContents read = ReadJournal(text.substr(0, text.size() - 1));
    EXPECT_TRUE(read.skipped.empty());
    EXPECT_EQ(read.book.find(kBeginner)->won, 2);
}

TEST(Journal, ReadsTensOfThousandsOfGames) {
    // Every board of a session a hundred times over: 40,000 games, each a start and an end.
    const RecordBoard boards[] = {kBeginner,
                                  {"Expert", 30, 16, 99, false},
                                  {"Custom", 20, 20, 60, true},
                                  {"Custom", 40, 30, 250, false}};
    std::string text;
    std::uint64_t id = 1;
    for (int round = 0; round < 10000; ++round) {
        for (const RecordBoard& board : boards) {
            // Every fourth round is lost, so each board has 2500 losses among 10000 games and its
            // streak never passes 3.
            const GameOutcome outcome = round % 4 == 3 ? GameOutcome::Lost : GameOutcome::Won;
            // Each round is one hundredth faster than the one before, so each win goes to the
            // front of a best list that is soon full.
            const FinishedGame game = {board, outcome, 100000 - round, 30, "2026-12-16"};
            text += StartLine(id, game.date, board) + EndLine(id, game);
            ++id;
        }
    }
    const JournalContents read = ReadJournal(text);
    EXPECT_TRUE(read.skipped.empty());
    for (const RecordBoard& board : boards) {
        const BoardRecords* records = read.book.find(board);
        ASSERT_NE(records, nullptr);
        EXPECT_EQ(records->played, 10000);
        EXPECT_EQ(records->won, 7500);
        EXPECT_EQ(records->longestStreak, 3);
        ASSERT_EQ(records->best.size(), BEST_WINS);
        // The last rounds were the fastest; round 9999 was lost.
        EXPECT_EQ(records->best.front().hundredths, 100000 - 9998);
    }
}

TEST(RecordsText, PrintsOneBlockPerBoardWithItsTenBest) {
    // Beginner gets a win, a loss, a game left and a win, then eleven wins from the loop: 15
    // played, 13 won, and a streak of 1 + 11 = 12. 1300 / 15 is 86.67, printed as 86 because the
    // percentage is cut off, not rounded. Custom comes before Expert in the text but is printed
    // after it.
    std::string text = Line("start", 1) + WonLine(1, 1502, 31) + Line("lost", 2) + Line("left", 3) +
                       WonLine(4, 1234, 25) +
                       "won 0000000000000005 2026-12-15 Custom 20 20 60 off 100000 120\n" +
                       "lost 0000000000000006 2026-12-15 Expert 30 16 99 on\n";
    for (int id = 10; id < 21; ++id) {
        // Ids 10 to 20 give 20.10 s to 20.20 s. Two faster wins are already listed, so only the
        // first eight fit. Rates are rounded: 2000 / 2010 = 0.995 prints as 1.00, while 2000 /
        // 2011 prints as 0.99.
        text += WonLine(id, 2000 + id);
    }
    EXPECT_EQ(RecordsText(ReadJournal(text).book),
              "Beginner 9x9/10, no-guess on\n"
              "  played 15, won 13 (86 %), streak 12, longest streak 12\n"
              "   1.  12.34 s  3BV 25  2.03 3BV/s  2026-12-16\n"
              "   2.  15.02 s  3BV 31  2.06 3BV/s  2026-12-16\n"
              "   3.  20.10 s  3BV 20  1.00 3BV/s  2026-12-16\n"
              "   4.  20.11 s  3BV 20  0.99 3BV/s  2026-12-16\n"
              "   5.  20.12 s  3BV 20  0.99 3BV/s  2026-12-16\n"
              "   6.  20.13 s  3BV 20  0.99 3BV/s  2026-12-16\n"
              "   7.  20.14 s  3BV 20  0.99 3BV/s  2026-12-16\n"
              "   8.  20.15 s  3BV 20  0.99 3BV/s  2026-12-16\n"
              "   9.  20.16 s  3BV 20  0.99 3BV/s  2026-12-16\n"
              "  10.  20.17 s  3BV 20  0.99 3BV/s  2026-12-16\n"
              "\n"
              "Expert 30x16/99, no-guess on\n"
              "  played 1, won 0 (0 %), streak 0, longest streak 0\n"
              "\n"
              "Custom 20x20/60, no-guess off\n"
              "  played 1, won 1 (100 %), streak 1, longest streak 1\n"
              "   1. 1000.00 s  3BV 120  0.12 3BV/s  2026-12-15\n");
}

TEST(RecordsText, SaysSoWhenThereAreNoGames) {
    EXPECT_EQ(RecordsText(RecordBook()), "No games recorded yet.\n");
    // A text whose lines are all skipped leaves a book that prints like a new one.
    EXPECT_EQ(RecordsText(ReadJournal("damaged\n").book), "No games recorded yet.\n");
}

TEST(RecordsText, NumbersKeepTwoDecimals) {
    EXPECT_EQ(SecondsText(0), "0.00");
    // The hundredths need a leading zero, or 5 would read as half a second.
    EXPECT_EQ(SecondsText(5), "0.05");
    EXPECT_EQ(SecondsText(1234), "12.34");
    EXPECT_EQ(SecondsText(99999), "999.99");
    EXPECT_EQ(RateText({1502, 31, ""}), "2.06");
    // A time of zero counts as one hundredth, so a 3BV of 1 gives 100 per second.
    EXPECT_EQ(RateText({0, 1, ""}), "100.00");
    EXPECT_EQ(BoardTitle({"Custom", 40, 30, 1191, false}), "Custom 40x30/1191, no-guess off");
}

} // namespace

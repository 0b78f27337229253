// Arbitrary bytes as the records journal: whatever a hand edit, a kill or a full disk left
// behind, reading it gives every board sound statistics and a sorted top ten, names each skipped
// line once, and a game added at the end counts exactly once.

#include "Journal.h"
#include "RecordsText.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

void Require(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "records invariant broken: %s\n", what);
        std::abort();
    }
}

void CheckBoard(const BoardRecords& records) {
    Require(0 <= records.streak && records.streak <= records.longestStreak &&
                records.longestStreak <= records.won && records.won <= records.played,
            "streak <= longest streak <= won <= played");
    Require(records.best.size() == std::min<std::size_t>(records.won, BEST_WINS),
            "the ten best are the ten fastest wins, or all of them");
    Require(std::is_sorted(records.best.begin(), records.best.end(),
                           [](const Win& a, const Win& b) { return a.hundredths < b.hundredths; }),
            "the best wins fastest first");
    for (const Win& win : records.best) {
        Require(win.hundredths >= 0 && win.threeBV >= 1 && win.date.size() == 10,
                "a best win has a time, a 3BV and a date");
    }
}

void CheckSkipped(const JournalContents& contents, const std::string& text) {
    const std::size_t lines =
        static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1;
    std::size_t last = 0;
    for (const SkippedLine& line : contents.skipped) {
        Require(line.number > last && line.number <= lines, "skipped lines named once, in order");
        Require(!line.reason.empty(), "a skipped line has a reason");
        last = line.number;
    }
}

// A game id whose text does not occur in the input, so no line of the input names it. Its
// hexadecimal digits are all decimal ones, so no spelling in capitals can name it either.
std::uint64_t FreshId(const std::string& text) {
    for (unsigned long long n = 1;; ++n) {
        char digits[17];
        std::snprintf(digits, sizeof digits, "%016llu", n);
        if (text.find(digits) == std::string::npos) {
            return std::strtoull(digits, nullptr, 16);
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const JournalContents contents = ReadJournal(text);
    CheckSkipped(contents, text);
    for (const auto& [board, records] : contents.book.boards()) {
        CheckBoard(records);
    }
    const std::string printed = RecordsText(contents.book);
    Require((printed == "No games recorded yet.\n") == contents.book.boards().empty(),
            "the text says when there are no games");

    // One more game, appended as the game appends it after a line that may have been cut.
    const RecordBoard board = {"Beginner", 9, 9, 10, true};
    const FinishedGame won = {board, GameOutcome::Won, 1234, 25, "2026-12-16"};
    const std::uint64_t id = FreshId(text);
    const JournalContents more =
        ReadJournal(text + "\n" + StartLine(id, won.date, board) + EndLine(id, won));
    Require(more.skipped.size() == contents.skipped.size(), "the added lines are read whole");
    const BoardRecords* before = contents.book.find(board);
    const BoardRecords* after = more.book.find(board);
    Require(after != nullptr && after->played == (before ? before->played : 0) + 1 &&
                after->won == (before ? before->won : 0) + 1 &&
                after->streak == (before ? before->streak : 0) + 1,
            "an added win counts once");
    return 0;
}

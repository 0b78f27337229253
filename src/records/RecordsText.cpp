/*
 * Turns a record book into plain text, one block per board, built from small helpers that each
 * format one phrase and can be called alone. Numbers and fixed-width columns go through a single
 * printf-style helper, and the rest is joined as strings. Nothing here sorts: boards and wins
 * appear in the order the book holds them.
 */
#include "RecordsText.h"

#include <cstdarg>
#include <cstdio>

namespace {

// Declared apart from its definition because GCC takes the attribute only on a declaration. It
// makes the compiler check each call's arguments against the format.
std::string Printed(const char* format, ...) __attribute__((format(printf, 1, 2)));

std::string Printed(const char* format, ...) {
    char text[200];
    va_list args;
    va_start(args, format);
    // vsnprintf always ends the text with a null, so a result over 199 characters is cut, not
    // written past the buffer.
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    return text;
}

std::string BoardBlock(const RecordBoard& board, const BoardRecords& records) {
    std::string block = BoardTitle(board) + "\n";
    block += "  " + PlayedText(records) + ", " + StreakText(records) + "\n";
    int rank = 0;
    for (const Win& win : records.best) {
        // The strings behind the c_str() calls are temporaries that live until the whole statement
        // ends, long enough for Printed to copy them.
        block += Printed("%4d. %6s s  3BV %2d %5s 3BV/s  %s\n", ++rank,
                         SecondsText(win.hundredths).c_str(), win.threeBV, RateText(win).c_str(),
                         win.date.c_str());
    }
    return block;
}

} // namespace

std::string RecordsText(const RecordBook& book) {
    if (book.boards().empty()) {
        return "No games recorded yet.\n";
    }
    std::string text;
    for (const auto& [board, records] : book.boards()) {
        text += (text.empty() ? "" : "\n") + BoardBlock(board, records);
    }
    return text;
}

std::string BoardTitle(const RecordBoard& board) {
    return BoardName(board) + ", " + ModeText(board);
}

std::string BoardName(const RecordBoard& board) {
    return Printed("%s %dx%d/%d", board.name.c_str(), board.width, board.height, board.mines);
}

std::string ModeText(const RecordBoard& board) {
    return board.noGuess ? "no-guess on" : "no-guess off";
}

std::string PlayedText(const BoardRecords& records) {
    return Printed("played %d, won %d (%d %%)", records.played, records.won,
                   WinRatePercent(records));
}

std::string StreakText(const BoardRecords& records) {
    return Printed("streak %d, longest streak %d", records.streak, records.longestStreak);
}

std::string SecondsText(int hundredths) {
    // The padding matters below ten: 1205 hundredths are "12.05", not "12.5".
    return Printed("%d.%02d", hundredths / 100, hundredths % 100);
}

std::string RateText(const Win& win) {
    return Printed("%.2f", ThreeBVPerSecond(win));
}

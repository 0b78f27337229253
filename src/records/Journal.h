#pragma once

#include "RecordBook.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The records file is a journal: lines are only ever added at its end, one when a game has its
// first uncovering and one when it ends. Each line is whole on its own:
//
//   start <id> <date> <board> <width> <height> <mines> <no-guess>
//   won   <id> <date> <board> <width> <height> <mines> <no-guess> <hundredths> <3bv>
//   lost  <id> <date> <board> <width> <height> <mines> <no-guess>
//   left  <id> <date> <board> <width> <height> <mines> <no-guess>
//
// <id> is 16 hexadecimal digits that tie a game's end to its start, <date> YYYY-MM-DD, <board>
// Beginner, Intermediate, Expert or Custom, <no-guess> on or off. A start that no line ends is
// a game the process never finished: it counts as played and not won, where it started.

// One line each, with its newline.
std::string StartLine(std::uint64_t id, const std::string& date, const RecordBoard& board);
std::string EndLine(std::uint64_t id, const FinishedGame& game);

struct SkippedLine {
    std::size_t number; // from 1
    std::string reason;
};

struct JournalContents {
    RecordBook book;
    std::vector<SkippedLine> skipped;
    bool runningEnded = false; // the journal ends the game named running
};

// Every game of the journal in order. Blank lines are passed over; a damaged or unknown line,
// or a second start or end of one game, is skipped and named. The game `running` (0: none) is
// one the process goes on with: its start is not counted as a game never finished.
JournalContents ReadJournal(const std::string& text, std::uint64_t running = 0);

#pragma once

#include "RecordBook.h"

#include <string>

// The records as `tessark --records` prints them: one block per board with games, in the
// book's order, blocks apart by a blank line; "No games recorded yet." when there are none.
//
//   Beginner 9x9/10, no-guess on
//     played 12, won 9 (75 %), streak 3, longest streak 5
//      1.  12.34 s  3BV 25  2.03 3BV/s  2026-12-16
std::string RecordsText(const RecordBook& book);

// "Beginner 9x9/10, no-guess on": the name with the size and mines, then the mode.
std::string BoardTitle(const RecordBoard& board);
std::string BoardName(const RecordBoard& board);
std::string ModeText(const RecordBoard& board);
// "played 12, won 9 (75 %)" and "streak 3, longest streak 5".
std::string PlayedText(const BoardRecords& records);
std::string StreakText(const BoardRecords& records);
// Seconds with two decimals: 1234 hundredths are "12.34".
std::string SecondsText(int hundredths);
// 3BV per second with two decimals: "2.03".
std::string RateText(const Win& win);

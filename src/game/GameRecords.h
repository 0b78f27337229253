#pragma once

#include "RecordBook.h"

#include <cstdint>

// The records of every board, kept in the journal "records.txt" beside the settings: loaded at
// start-up, one line added when a game has its first uncovering and one when it ends. Nothing
// is recorded in test mode or without a preference folder.

void LoadRecords();

// The game of the current board and mode: its layout is placed, it has ended, or it is dropped
// before its end (a new game, another board, quitting). Calls without a recorded game running
// do nothing.
void RecordGameStarted();
void RecordGameWon();
void RecordGameLost();
void RecordGameLeft();

// The record of the game in progress, which a kept game carries: 0 when none runs.
std::uint64_t RecordedGameId();

// A kept game came back on the board: it goes on under its own record (id 0: it has none),
// with the 3BV of its layout. Nothing is read or written here.
void ContinueRecordedGame(std::uint64_t id);

// At start-up, after ContinueRecordedGame: the records as the journal holds them, with the
// continued game running again rather than counted as unfinished. False when the journal
// already ends that game: it must not come back, and no record runs.
bool RejoinRecordedGame();

// The 3BV of the layout on the board.
int CurrentThreeBV();

// The board and mode being played, and its records (null while it has none).
RecordBoard CurrentRecordBoard();
const BoardRecords* CurrentBoardRecords();

// `tessark --records`: every board's records on standard output; the exit status.
int PrintRecords();

#pragma once

#include "RecordBook.h"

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

// The board and mode being played, and its records (null while it has none).
RecordBoard CurrentRecordBoard();
const BoardRecords* CurrentBoardRecords();

// `tessark --records`: every board's records on standard output; the exit status.
int PrintRecords();

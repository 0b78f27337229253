#pragma once

#include <string>

// The unfinished game that the browser keeps for the next visit of the page: "game.sav" beside
// the settings, written when the page is hidden or closed, dropped once that game has ended or
// another has begun. It carries the id of the game's record, so a game that comes back goes on
// under its own record. Several tabs share the file: a run removes only the text it stored (or
// took over at start-up) itself. The desktop never keeps a game (ResumesUnfinishedGame).

// The game in progress as text: its board and options, the touch bar mode, the milliseconds
// played, one letter per cell (mine or not, open or closed, its mark) and its record's id.
std::string SavedGameText();

// Brings back the game of a saved text, paused and under its record, when the text is whole
// and was saved on the board and with the options now selected. Otherwise false, and nothing
// has changed.
bool RestoreSavedGame(const std::string& text);

// At start-up: restores the stored game unless the records count it as ended. A game of another
// board or other options stays stored; a damaged one, or one that ended, is removed.
void LoadSavedGame();

// Stores the game in progress, or removes the stored one when no game is in progress.
void SaveGameInProgress();

// The page is hidden or closed: pauses the game in progress and stores it at once, since a
// hidden page may be discarded without another word.
void PauseAndSaveGame();

// Once a frame: removes the stored game as soon as it has ended or another game has begun.
void DropEndedSavedGame();

// The program ends (Q, Escape, the window closed): the game in progress counts as left, and
// the kept game goes with it, so that a game the records count as ended never comes back.
void QuitGameInProgress();

#pragma once

#include <string>

// The unfinished game that the browser keeps for the next visit of the page: "game.sav" beside
// the settings, written when the page is hidden or closed, dropped once that game has ended or
// another has begun. The desktop never calls the file functions (ResumesUnfinishedGame).

// The game in progress as text: its board and options, the touch bar mode, the milliseconds
// played, and one letter per cell (mine or not, open or closed, its mark).
std::string SavedGameText();

// Brings back the game of a saved text, paused, when the text is whole and was saved on the
// board and with the options now selected. Otherwise false, and nothing has changed.
bool RestoreSavedGame(const std::string& text);

// At start-up: restores the stored game, or removes a stored file that cannot be restored.
void LoadSavedGame();

// Stores the game in progress, or removes the stored one when no game is in progress.
void SaveGameInProgress();

// The page is hidden or closed: pauses the game in progress and stores it at once, since a
// hidden page may be discarded without another word.
void PauseAndSaveGame();

// Once a frame: removes the stored game as soon as it has ended or another game has begun.
void DropEndedSavedGame();

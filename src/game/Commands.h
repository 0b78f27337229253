#pragma once

// The player's choices, one function each. A key and, in the browser, a control of the page
// call the same one, so both save, drop the game and retitle alike.

void NewGame();
// 0 Beginner, 1 Intermediate, 2 Expert, 3 Custom.
void ChooseBoard(int difficulty);
// The Custom board's size and mines, one step (-1 or +1) at a time, only while Custom is
// selected: a step at a limit still builds a fresh board, as the keys do. False when Custom is
// not selected and nothing happened.
bool StepCustomWidth(int step);
bool StepCustomHeight(int step);
bool StepCustomMines(int step);
void ToggleNoGuess();
void ToggleQuestionMarks();
void ToggleSound();
void ToggleMusic();

// A control of the page by its name ("board" with 0 to 3; "custom-width", "custom-height" and
// "custom-mines" with -1 or +1; "new", "no-guess", "question-marks", "sound", "music",
// "records" with 0). Like a key, every command but "records" closes the records view first.
// False, with nothing changed, for an unknown name, a value out of range, or while the mines
// are being placed (the page may call in while the game waits for a repaint).
bool RunPageCommand(const char* name, int value);

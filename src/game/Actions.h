#pragma once

// What the window must show anew after the rules changed the state. The layer above registers
// one observer, which answers each change at once, so the window follows the state at the
// moment it changes while the rules never call the window themselves.
enum ViewChange {
    VIEW_SIZE,                   // a new board: the window's size
    VIEW_NEW_GAME,               // a new game: the board's default view
    VIEW_TITLE,                  // a value shown in the title
    VIEW_FRAME_BEFORE_PLACEMENT, // the frame to show while the mines are being placed
};
void SetViewObserver(void (*observer)(ViewChange change));

void SelectDifficulty(int difficulty);
void ResetGame();
void OpenAt(int x, int y);
void ToggleMarkAt(int x, int y);
bool InitializeMap(int x, int y);
void CheckWin();
void FinishLoss();

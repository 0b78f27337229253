#pragma once

#include <SDL_rect.h>

// The records view: the statistics and the ten best wins of the board and mode being played,
// drawn over the board. While it is open the game clock stands still and the board takes no
// input; closing it brings back the picture as it was.

bool RecordsViewOpen();
void OpenRecordsView();
// Nothing when it is not open.
void CloseRecordsView();
void ToggleRecordsView();

// Where the view lies: the size of the smallest window, over the board and touch bar when they
// are tall enough, else reaching up into the header.
SDL_Rect GetRecordsRect();
void DrawRecordsView();

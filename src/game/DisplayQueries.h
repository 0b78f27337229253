#pragma once

#include <SDL.h>

// What the desktop's automatic window scale is chosen from: SDL's own calls, unless a test
// stands in others to play a display that the machine does not have.
struct DisplayQueries {
    int (*density)(int displayIndex, float* diagonal, float* horizontal, float* vertical);
    int (*usableBounds)(int displayIndex, SDL_Rect* rect);
    int (*bordersSize)(SDL_Window* window, int* top, int* left, int* bottom, int* right);
};

extern DisplayQueries displayQueries;

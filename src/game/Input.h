#pragma once

#include <SDL.h>

// How far a finger may move, in game pixels, and still tap.
constexpr int TAP_TOLERANCE = 8;

// Keyboard: true when the key asks the program to quit.
bool ProcessKey(const SDL_KeyboardEvent& event);

// Mouse and touch.
void ProcessMouseButton(const SDL_MouseButtonEvent& event);
void ProcessMouseClick(int x, int y, int button);
bool Contains(const SDL_Rect& rect, int x, int y);
void ProcessTouch(const SDL_TouchFingerEvent& event);
void ApplyTouch();
void ResetTouch();
// Called once a frame with the tick count, and at a finger's lift with the lift's time stamp: a
// single finger held still on a board cell for 400 ms acts, as a tap in the other touch bar
// mode would.
void CheckLongPress(Uint32 ticks);

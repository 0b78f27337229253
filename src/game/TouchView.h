#pragma once

#include <SDL_stdinc.h>

#include <utility>

// A small touch screen (a phone) shows the game at the screen's own size: the header and the
// touch bar at a whole scale a finger can hit, always in view, and between them the board
// zoomed by whole steps so that its cells are big enough to hit, moved by a finger and zoomed
// by a pinch. The page asks for it (TouchScreenSize in Platform.h); the desktop never does.
// While it is on, mTouchView is true and mTouchLayout says where everything is.

using FingerId = std::pair<Sint64, Sint64>;

// Once a frame: takes the screen the platform asks for. A new size keeps the board's zoom and
// pan within the new limits; true when the window's size must follow (SizeWindowToView).
bool FollowTouchScreen();

// A new board or a new game starts at the board's default view.
void ResetTouchView();

// Draws the scene into a texture at the game's own pixels, shows its parts at the layout's
// scales, and presents the frame.
void PresentTouchFrame(bool hint);

// The game pixel that a screen position shows, for the clicks and taps of Pointer.cpp: the
// header and the touch bar at their scale, the board through its view; anywhere else in the
// board's area a position beside the board, which nothing acts on.
void TouchViewPoint(int x, int y, int& viewX, int& viewY);

// The fingers, in screen pixels: one that went down in the board's area and moved further
// than a tap may moves the board; two pinch it. Moved is true once the finger has gone further
// than a tap may.
void TouchViewFingerDown(const FingerId& id, int x, int y);
bool TouchViewFingerMoved(const FingerId& id, int x, int y, bool tapPending);
void TouchViewFingerUp(const FingerId& id);
void ForgetTouchViewFingers();

#pragma once

#include "Actions.h"

// How the window follows the game's state: the layer above the rules answers each change they
// report (SetViewObserver), at the moment it happens.

// The window is the view times mWindowScale (the player's --scale, else DefaultWindowScale for
// this view); the renderer's logical size keeps drawing and input in view pixels.
void SizeWindowToView();

// Clears the window, draws the whole scene and presents it.
void PresentFrame(bool hint);

// The observer the shell registers with the rules.
void FollowViewChange(ViewChange change);

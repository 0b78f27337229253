#pragma once

#include <SDL_events.h>

// A game in progress pauses while its window or page is hidden: the clock stops, and the board
// stays covered until the player's first click, tap or key, which only uncovers it. A finished
// game or a board not yet started has nothing to pause.

// Both take the tick count of the moment (an event's time stamp).
void PauseGame(Uint32 ticks);
void ResumeGame(Uint32 ticks);

// Hidden and minimised windows pause; losing the focus alone does not.
void PauseOnWindowEvent(const SDL_WindowEvent& event);

// True when the paused view takes the event: the first click, tap or key uncovers the board and
// does nothing else (nor do that key's repeats until it is released), and presses and finger
// movements on the cover are dropped.
bool PausedViewTakes(const SDL_Event& event);

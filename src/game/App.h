#pragma once

#include <SDL.h>

extern SDL_Window* globalWindow;
extern SDL_Renderer* globalRenderer;

enum { LOG_ERROR = 0, LOG_INFO = 1 };

// printf-style line into the library log (category application).
void LogMessage(int level, const char* format, ...) SDL_PRINTF_VARARG_FUNC(2);

int Init();
// The window is the view times mWindowScale; the renderer's logical size keeps drawing and
// input in view pixels.
void SizeWindowToView();
bool LoopFrame();
int Loop();
int End();

// The self-test tour: nine key presses through the real event queue; true when passed.
bool RunTestTour();

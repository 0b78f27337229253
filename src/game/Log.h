#pragma once

#include <SDL_stdinc.h>

enum { LOG_ERROR = 0, LOG_INFO = 1, LOG_WARN = 2 };

// printf-style line into the library log (category application).
void LogMessage(int level, const char* format, ...) SDL_PRINTF_VARARG_FUNC(2);

#include "Log.h"

#include <SDL_log.h>

#include <cstdarg>

void LogMessage(int level, const char* format, ...) {
    va_list args;
    va_start(args, format);
    SDL_LogMessageV(SDL_LOG_CATEGORY_APPLICATION,
                    level == LOG_ERROR ? SDL_LOG_PRIORITY_ERROR : SDL_LOG_PRIORITY_INFO, format,
                    args);
    va_end(args);
}

/*
 * Maps the game's levels to SDL priorities and leaves the formatting to SDL.
 */
#include "Log.h"

#include <SDL_log.h>

#include <cstdarg>

void LogMessage(int level, const char* format, ...) {
    va_list args;
    va_start(args, format);
    // A level other than LOG_ERROR or LOG_WARN, say 7, is logged as info.
    const SDL_LogPriority priority = level == LOG_ERROR  ? SDL_LOG_PRIORITY_ERROR
                                     : level == LOG_WARN ? SDL_LOG_PRIORITY_WARN
                                                         : SDL_LOG_PRIORITY_INFO;
    SDL_LogMessageV(SDL_LOG_CATEGORY_APPLICATION, priority, format, args);
    va_end(args);
}

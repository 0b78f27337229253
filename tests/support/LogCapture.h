/*
 * Construction points SDL's process-wide log output at this object and destruction puts the former
 * function back, so overlapping captures must end in reverse order.
 */
#pragma once

#include <SDL_log.h>

#include <string>
#include <utility>
#include <vector>

// The log lines of one test, caught on their way to the library log.
class LogCapture {
  public:
    LogCapture() {
        // Must come before the set call, or the destructor would reinstall Catch with a dead
        // pointer.
        SDL_LogGetOutputFunction(&mPrevious, &mPreviousData);
        SDL_LogSetOutputFunction(Catch, this);
    }
    ~LogCapture() { SDL_LogSetOutputFunction(mPrevious, mPreviousData); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;
    const std::vector<std::pair<SDL_LogPriority, std::string>>& lines() const { return mLines; }

  private:
    static void Catch(void* self, int, SDL_LogPriority priority, const char* message) {
        // The pair's string copies the text, so lines() stays valid after SDL reuses its buffer.
        static_cast<LogCapture*>(self)->mLines.emplace_back(priority, message);
    }
    SDL_LogOutputFunction mPrevious = nullptr;
    void* mPreviousData = nullptr;
    std::vector<std::pair<SDL_LogPriority, std::string>> mLines;
};

#pragma once

#include "GameState.h"

#include <SDL_video.h>

#include <algorithm>

// The game's settings variables as Init leaves them just before the settings file is read:
// its option defaults, no stored window position, the default Custom board, no records.
inline void SetSettingsDefaults() {
    mDifficulty = 0;
    mUseSound = true;
    mUseMusic = false;
    mNoGuess = true;
    mQuestionMarks = true;
    mWindowX = SDL_WINDOWPOS_UNDEFINED;
    mWindowY = SDL_WINDOWPOS_UNDEFINED;
    mDifficulties[DIFFICULTY_CUSTOM] = CUSTOM_DEFAULT;
    std::fill(mBestTimes, mBestTimes + DIFFICULTY_COUNT, 0);
}

#pragma once

#include "GameState.h"

#include <SDL_video.h>

#include <algorithm>

// The game's settings variables as Init leaves them just before the settings file is read:
// its option defaults, no stored window position, the default Custom board, no records, and
// no sound switch held back by a start without audio.
inline void SetSettingsDefaults() {
    mDifficulty = 0;
    mUseSound = true;
    mSavedSound = true;
    mUseMusic = false;
    mNoGuess = true;
    mQuestionMarks = true;
    mWindowX = SDL_WINDOWPOS_UNDEFINED;
    mWindowY = SDL_WINDOWPOS_UNDEFINED;
    mDifficulties[DIFFICULTY_CUSTOM] = CUSTOM_DEFAULT;
    std::fill(mBestTimes, mBestTimes + DIFFICULTY_COUNT, 0);
}

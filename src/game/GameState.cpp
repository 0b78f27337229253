#include "GameState.h"

#include "FieldMap.h"

#include <SDL.h>

// --- per run: presets, options, records, input modes, where the settings live --------
Difficulty mDifficulties[DIFFICULTY_COUNT] = {
    {"Beginner", 9, 9, 10},
    {"Intermediate", 16, 16, 40},
    {"Expert", 30, 16, 99},
    CUSTOM_DEFAULT,
};
int mDifficulty = 0;
int mBestTimes[DIFFICULTY_COUNT] = {0, 0, 0, 0};
bool mNoGuess = false;
bool mQuestionMarks = false;
bool mUseSound = false;
bool mSavedSound = false;
bool mUseMusic = false;
bool mKeyboardActive = false;
bool mFlagMode = false;
std::string mSettingsPath;
int mWindowX = SDL_WINDOWPOS_UNDEFINED;
int mWindowY = SDL_WINDOWPOS_UNDEFINED;
int mWindowScale = 1;

// --- per board: replaced by SelectDifficulty ----------------------------------------
FieldMap* mMap = nullptr;
int mCursorX = 0;
int mCursorY = 0;

// --- per game: cleared by ResetGame -------------------------------------------------
bool mGameOver = false;
bool mGameWon = false;
bool mGameLost = false;
bool mMapInitialized = false;
Uint32 mGameStartTicks = 0;
Uint32 mGameEndTicks = 0;
bool mFacePressed = false;
bool mTouchPending = false;

// --- per placement: true only while InitializeMap places the mines ------------------
bool mGenerating = false;

// --- per touch: the fingers on the screen and where the last one went down ----------
std::set<std::pair<Sint64, Sint64>> mFingers;
int mTouchX = 0;
int mTouchY = 0;
Uint32 mTouchTicks = 0;

int MapWidth() {
    return mMap != nullptr ? mMap->getWidth() : mDifficulties[mDifficulty].width;
}

int MapHeight() {
    return mMap != nullptr ? mMap->getHeight() : mDifficulties[mDifficulty].height;
}

int BombCount() {
    return mDifficulties[mDifficulty].bombs;
}

int GetElapsedSeconds() {
    if (!mMapInitialized) {
        return 0;
    }
    const Uint32 end = mGameEndTicks != 0 ? mGameEndTicks : SDL_GetTicks();
    // Unsigned on purpose: the difference stays right across the 49-day tick wrap.
    return static_cast<int>((end - mGameStartTicks) / 1000u);
}

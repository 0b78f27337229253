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
std::string mRecordsPath;
int mWindowX = SDL_WINDOWPOS_UNDEFINED;
int mWindowY = SDL_WINDOWPOS_UNDEFINED;
int mWindowScale = 1;
int mClockPauses = 0;
Uint32 mClockPausedAt = 0;
bool mInputStamped = false;
Uint32 mInputStamp = 0;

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
Uint32 mPausedTicks = 0;
bool mGamePaused = false;
bool mFacePressed = false;
bool mTouchPending = false;

// --- per placement: true only while InitializeMap places the mines ------------------
bool mGenerating = false;

// --- per touch: the fingers on the screen and where the last one went down ----------
std::set<std::pair<Sint64, Sint64>> mFingers;
int mTouchX = 0;
int mTouchY = 0;
Uint32 mTouchTicks = 0;

bool mTouchView = false;
TouchLayout mTouchLayout;

InputStamp::InputStamp(Uint32 ticks) {
    mInputStamped = true;
    mInputStamp = ticks;
}

InputStamp::~InputStamp() {
    mInputStamped = false;
}

Uint32 InputTicks() {
    return mInputStamped ? mInputStamp : SDL_GetTicks();
}

int MapWidth() {
    return mMap != nullptr ? mMap->getWidth() : mDifficulties[mDifficulty].width;
}

int MapHeight() {
    return mMap != nullptr ? mMap->getHeight() : mDifficulties[mDifficulty].height;
}

int BombCount() {
    return mDifficulties[mDifficulty].bombs;
}

namespace {

// The later of two tick counts, also across the 49-day wrap.
Uint32 Later(Uint32 a, Uint32 b) {
    return static_cast<Sint32>(a - b) >= 0 ? a : b;
}

// A game that started while the clock stood still was paused only from its start.
Uint32 PausedSince() {
    return Later(mClockPausedAt, mGameStartTicks);
}

} // namespace

Uint32 GetElapsedMs() {
    if (!mMapInitialized) {
        return 0;
    }
    Uint32 end = mGameEndTicks;
    if (end == 0) {
        end = mClockPauses > 0 ? PausedSince() : SDL_GetTicks();
    }
    // Unsigned on purpose: the difference stays right across the 49-day tick wrap. A game
    // ended by its first click has no time played beyond its placement.
    const Uint32 span = end - mGameStartTicks;
    return span > mPausedTicks ? span - mPausedTicks : 0;
}

int GetElapsedSeconds() {
    return static_cast<int>(GetElapsedMs() / 1000u);
}

void PauseClock(Uint32 ticks) {
    if (mClockPauses++ == 0) {
        mClockPausedAt = ticks;
    }
}

void ResumeClock(Uint32 ticks) {
    if (mClockPauses == 0 || --mClockPauses > 0) {
        return;
    }
    // An event stamped before the pause began (an earlier event of the same frame) adds nothing.
    if (mMapInitialized && mGameEndTicks == 0 && SDL_TICKS_PASSED(ticks, PausedSince())) {
        mPausedTicks += ticks - PausedSince();
    }
}

void StopClock() {
    mGameEndTicks = InputTicks();
}

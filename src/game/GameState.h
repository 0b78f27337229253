#pragma once

#include <SDL.h>

#include <set>
#include <string>
#include <utility>

class FieldMap;

// One difficulty preset: the name shown in the title, the board size and the mine count.
struct Difficulty {
    const char* name;
    int width;
    int height;
    int bombs;
};

constexpr int DIFFICULTY_CUSTOM = 3;

// --- per run: options, presets, records, where the settings live -------------------
extern Difficulty mDifficulties[4];
extern int mDifficulty;
extern int mBestTimes[4];
extern bool mNoGuess;
extern bool mQuestionMarks;
extern bool mUseSound;
extern bool mUseMusic;
extern std::string mSettingsPath;
extern int mWindowX;
extern int mWindowY;

// --- per board: the board itself and the input modes that outlive a game ------------
extern FieldMap* mMap;
extern int mCursorX;
extern int mCursorY;
extern bool mKeyboardActive;
extern bool mFlagMode;

// --- per game: cleared by ResetGame --------------------------------------------------
extern bool mGameOver;
extern bool mGameWon;
extern bool mGameLost;
extern bool mMapInitialized;
extern bool mGenerating;
extern Uint32 mGameStartTicks;
extern Uint32 mGameEndTicks;
extern bool mFacePressed;

// --- per touch: cleared by ResetTouch ------------------------------------------------
extern std::set<std::pair<Sint64, Sint64>> mFingers;
extern bool mTouchPending;
extern int mTouchX;
extern int mTouchY;

int MapWidth();
int MapHeight();
int BombCount();
void SelectDifficulty(int difficulty);
void ResetGame();
int GetElapsedSeconds();

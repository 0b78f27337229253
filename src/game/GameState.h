#pragma once

#include "BoardView.h"

#include <SDL_stdinc.h>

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

constexpr int DIFFICULTY_COUNT = 4;
constexpr int DIFFICULTY_CUSTOM = 3;

// The Custom board's limits. Every board keeps room for the mine-free 3 x 3 square around
// the first uncovered cell, so a board holds at most cells - SAFE_CELLS mines.
constexpr int CUSTOM_MIN_SIDE = 5;
constexpr int CUSTOM_MAX_WIDTH = 40;
constexpr int CUSTOM_MAX_HEIGHT = 30;
constexpr int SAFE_CELLS = 9;
// The Custom board at first, and whenever a stored one breaks the limits.
constexpr Difficulty CUSTOM_DEFAULT = {"Custom", 20, 20, 60};

// --- per run: presets, options, records, input modes, where the settings live --------
extern Difficulty mDifficulties[DIFFICULTY_COUNT];
extern int mDifficulty;
extern int mBestTimes[DIFFICULTY_COUNT];
extern bool mNoGuess;
extern bool mQuestionMarks;
extern bool mUseSound;
// The sound switch as the settings file keeps it. A start without audio switches mUseSound
// off for that run alone; the file keeps this value until the player presses S.
extern bool mSavedSound;
extern bool mUseMusic;
extern bool mKeyboardActive;
extern bool mFlagMode;
extern std::string mSettingsPath;
extern std::string mRecordsPath;
extern int mWindowX;
extern int mWindowY;
extern int mWindowScale;
// While mClockPauses is above 0 the game clock stands still (the records view is open, or the
// game is paused while hidden); it stopped at mClockPausedAt.
extern int mClockPauses;
extern Uint32 mClockPausedAt;

// While an input event is handled: its time stamp (InputStamp below).
extern bool mInputStamped;
extern Uint32 mInputStamp;

// --- per board: replaced by SelectDifficulty ----------------------------------------
extern FieldMap* mMap;
extern int mCursorX;
extern int mCursorY;

// --- per game: cleared by ResetGame -------------------------------------------------
extern bool mGameOver;
extern bool mGameWon;
extern bool mGameLost;
extern bool mMapInitialized;
extern Uint32 mGameStartTicks;
extern Uint32 mGameEndTicks;
extern Uint32 mPausedTicks; // of the running game, not counted as played
extern bool mGamePaused;    // hidden in play: the paused view covers the board
extern bool mFacePressed;
extern bool mTouchPending;

// --- per placement: true only while InitializeMap places the mines ------------------
extern bool mGenerating;

// --- per touch: the fingers on the screen and where the last one went down ----------
extern std::set<std::pair<Sint64, Sint64>> mFingers;
extern int mTouchX;
extern int mTouchY;
extern Uint32 mTouchTicks;

// --- per screen: a small touch screen shows the board zoomed and panned (TouchView.h) ---
extern bool mTouchView;
extern TouchLayout mTouchLayout;

// Marks the input event being handled for as long as it lives, so the clock reads the moment
// of the click or key, not of the frame that handles it (up to a frame later).
class InputStamp {
  public:
    explicit InputStamp(Uint32 ticks);
    ~InputStamp();
    InputStamp(const InputStamp&) = delete;
    InputStamp& operator=(const InputStamp&) = delete;
};
// The time stamp of the input being handled; the current tick count outside one.
Uint32 InputTicks();

int MapWidth();
int MapHeight();
int BombCount();
// The game clock: time played from the first uncovering's input to the input that ended the
// game, without the pauses and the mine placement; never below 0.
Uint32 GetElapsedMs();
int GetElapsedSeconds();
// Pauses nest: the clock runs again after as many resumes as there were pauses.
// Both take the tick count of that moment, so an event's own time stamp can be passed.
void PauseClock(Uint32 ticks);
void ResumeClock(Uint32 ticks);
// Freezes the clock at the ending input's time stamp.
void StopClock();

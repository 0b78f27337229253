#include "Actions.h"

#include "Assets.h"
#include "FieldMap.h"
#include "GameRecords.h"
#include "GameState.h"
#include "Log.h"
#include "Settings.h"

#include <SDL.h>
#include <SDL_mixer.h>

namespace {

constexpr int SOLVABLE_ATTEMPTS = 5000;
// Fresh layouts the repair may start from. On dense boards a second one is rare and a third
// unseen (of 2800 repairs, 6 from the middle and 10 from a corner needed two); from a corner of
// a full board many need several: 121 of 200 on 40 x 30 with 1191 mines, up to 13, and 40 of
// 200 on 30 x 16 with 471, up to 6 (bench/run-board, layouts/).
constexpr int REPAIR_LAYOUTS = 100;
constexpr int SAFE_RADIUS = 1;

// Effects take the first free channel; channel 0 is reserved for the music, and an empty
// slot or a closed mixer simply plays nothing.
void PlaySound(int slot) {
    if (mUseSound) {
        Mix_PlayChannelTimed(-1, mSoundNum[slot], 0, -1);
    }
}

void (*viewObserver)(ViewChange) = nullptr;

// Before Init registers an observer there is no window to follow the change.
void NotifyView(ViewChange change) {
    if (viewObserver) {
        viewObserver(change);
    }
}

} // namespace

void SetViewObserver(void (*observer)(ViewChange change)) {
    viewObserver = observer;
}

void SelectDifficulty(int difficulty) {
    if (difficulty < 0 || difficulty >= DIFFICULTY_COUNT) {
        return;
    }
    mDifficulty = difficulty;
    Difficulty& preset = mDifficulties[difficulty];
    // A shrunken Custom board may no longer hold its mines; the lowered count is kept.
    const int maximum = preset.width * preset.height - SAFE_CELLS;
    if (maximum < preset.bombs) {
        preset.bombs = maximum;
    }
    delete mMap;
    mMap = new FieldMap(preset.width, preset.height);
    mCursorX = 0;
    mCursorY = 0;
    NotifyView(VIEW_SIZE);
    ResetGame();
    SaveSettings();
}

void ResetGame() {
    RecordGameLeft();
    mGameOver = false;
    mGameWon = false;
    mGameLost = false;
    mMapInitialized = false;
    mGameStartTicks = 0;
    mGameEndTicks = 0;
    // A game left while paused gives its pause back to the clock.
    if (mGamePaused) {
        mGamePaused = false;
        ResumeClock(SDL_GetTicks());
    }
    mPausedTicks = 0;
    mFacePressed = false;
    mTouchPending = false;
    // The mines come at the first uncovering; until then the board is empty.
    mMap->randomizeFieldsValue(0);
    NotifyView(VIEW_NEW_GAME);
    NotifyView(VIEW_TITLE);
}

bool InitializeMap(int x, int y) {
    if (mMapInitialized) {
        return true;
    }
    // The clock starts at the click, and the placement (the notice's frame included) counts as
    // paused: the player cannot act then, so a long generation costs nothing.
    const Uint32 clicked = InputTicks();
    const Uint32 placingSince = SDL_GetTicks();
    mGenerating = true;
    NotifyView(VIEW_TITLE);
    NotifyView(VIEW_FRAME_BEFORE_PLACEMENT);
    bool placed = true;
    if (mNoGuess) {
        placed = mMap->randomizeSolvableFields(x, y, BombCount(), SOLVABLE_ATTEMPTS, SAFE_RADIUS);
        // Dense boards almost never draw a layout that logic alone clears; rather than leave the
        // click without effect, mend one where the logic stalls.
        if (!placed) {
            placed = mMap->randomizeRepairedFields(x, y, BombCount(), SAFE_RADIUS, REPAIR_LAYOUTS);
            if (placed) {
                LogMessage(LOG_INFO, "Repaired a layout that needed a guess");
            }
        }
    } else {
        mMap->randomizeFieldsValue(BombCount(), x, y, SAFE_RADIUS);
    }
    mGenerating = false;
    NotifyView(VIEW_TITLE);
    if (!placed) {
        // No board the game allows gets here: the repair falls back to a constructed layout,
        // accepted on every one of them (tessark_construction_sweep). The report stays as a guard.
        LogMessage(LOG_ERROR, "Unable to generate a logically solvable map");
        return false;
    }
    mMapInitialized = true;
    mGameStartTicks = clicked;
    mPausedTicks = SDL_GetTicks() - placingSince;
    RecordGameStarted();
    return true;
}

void OpenAt(int x, int y) {
    if (mMap->map(x, y).getState() == FIELD_STATE_OPEN) {
        if (mMap->chordField(x, y)) {
            FinishLoss();
        }
    } else if (mMap->map(x, y).getMark() == FIELD_MARK_NONE && InitializeMap(x, y)) {
        // Placement rewrote the board; look at the cell afresh.
        if (mMap->map(x, y).getValue() == FIELD_VALUE_BOMB) {
            FinishLoss();
        } else {
            PlaySound(SOUND_CLICK);
            mMap->openField(x, y);
        }
    }
    CheckWin();
}

void ToggleMarkAt(int x, int y) {
    Field& cell = mMap->map(x, y);
    if (cell.getState() != FIELD_STATE_CLOSED) {
        return;
    }
    int next = FIELD_MARK_NONE;
    if (cell.getMark() == FIELD_MARK_NONE) {
        next = FIELD_MARK_FLAG;
    } else if (cell.getMark() == FIELD_MARK_FLAG && mQuestionMarks) {
        next = FIELD_MARK_QUESTION;
    }
    cell.setMark(next);
    if (next == FIELD_MARK_FLAG) {
        PlaySound(SOUND_FLAG);
    }
}

void CheckWin() {
    if (mGameLost || !mMapInitialized ||
        mMap->getStateValue(-1, FIELD_STATE_OPEN) != MapWidth() * MapHeight() - BombCount()) {
        return;
    }
    // Opening the mines also makes every later call see a full board, so a win counts once.
    mMap->setStateByValue(FIELD_VALUE_BOMB, FIELD_STATE_OPEN);
    mGameOver = true;
    mGameWon = true;
    StopClock();
    RecordGameWon();
    // 0 means no record yet, so a win under one second counts as 1 s (the counter shows 000).
    const int seconds = SDL_max(GetElapsedSeconds(), 1);
    int& best = mBestTimes[mDifficulty];
    // An equal time is not a new record.
    if (best == 0 || seconds < best) {
        best = seconds;
        SaveSettings();
    }
    NotifyView(VIEW_TITLE);
}

void FinishLoss() {
    PlaySound(SOUND_BOMB);
    mMap->setStateByValue(FIELD_VALUE_BOMB, FIELD_STATE_OPEN);
    mGameOver = true;
    mGameLost = true;
    StopClock();
    RecordGameLost();
}

#include "Input.h"

#include "Actions.h"
#include "Assets.h"
#include "Drawing.h"
#include "GameState.h"
#include "RecordsView.h"
#include "Settings.h"
#include "Title.h"

#include <SDL.h>
#include <SDL_mixer.h>

namespace {

constexpr int MUSIC_CHANNEL = 0;

// A step towards a limit is taken only while the value has not reached it.
void StepWithin(int& value, int step, int low, int high) {
    if (step < 0 ? value > low : value < high) {
        value += step;
    }
}

bool CustomSelected() {
    return mDifficulty == DIFFICULTY_CUSTOM;
}

// Every Custom key rebuilds the board, even at a limit where the value did not change.
void RebuildCustom() {
    SelectDifficulty(DIFFICULTY_CUSTOM);
}

void ArrowKey(SDL_Keycode key, bool ctrl) {
    mKeyboardActive = true;
    const bool horizontal = key == SDLK_LEFT || key == SDLK_RIGHT;
    const int step = key == SDLK_LEFT || key == SDLK_UP ? -1 : 1;
    if (ctrl && CustomSelected()) {
        Difficulty& custom = mDifficulties[DIFFICULTY_CUSTOM];
        if (horizontal) {
            StepWithin(custom.width, step, CUSTOM_MIN_SIDE, CUSTOM_MAX_WIDTH);
        } else {
            StepWithin(custom.height, step, CUSTOM_MIN_SIDE, CUSTOM_MAX_HEIGHT);
        }
        RebuildCustom();
    } else if (horizontal) {
        StepWithin(mCursorX, step, 0, MapWidth() - 1);
    } else {
        StepWithin(mCursorY, step, 0, MapHeight() - 1);
    }
}

void MineCountKey(int step) {
    if (!CustomSelected()) {
        return;
    }
    StepWithin(mDifficulties[DIFFICULTY_CUSTOM].bombs, step, 1,
               MapWidth() * MapHeight() - SAFE_CELLS);
    RebuildCustom();
}

void BoardKey(bool open) {
    mKeyboardActive = true;
    if (mGameOver) {
        return;
    }
    if (open) {
        OpenAt(mCursorX, mCursorY);
    } else {
        ToggleMarkAt(mCursorX, mCursorY);
    }
}

void StartMusic() {
    Mix_PlayChannelTimed(MUSIC_CHANNEL, MusicChunk(), -1, -1);
}

void StopMusic() {
    // SDL_mixer keeps its channel count after Mix_CloseAudio, so halting a channel of a mixer
    // closed earlier in the process touches freed memory; a closed mixer plays nothing anyway.
    if (Mix_QuerySpec(nullptr, nullptr, nullptr) != 0) {
        Mix_HaltChannel(MUSIC_CHANNEL);
    }
}

void SaveAndRetitle() {
    SaveSettings();
    UpdateWindowTitle();
}

// The music plays only while sound and music are both on.
void SoundKey() {
    mUseSound = !mUseSound;
    // From now on the file keeps the player's own choice.
    mSavedSound = mUseSound;
    if (mUseSound && mUseMusic && mAudioAvailable && MusicChunk() != nullptr) {
        StartMusic();
    } else if (!mUseSound) {
        StopMusic();
    }
    SaveAndRetitle();
}

void MusicKey() {
    mUseMusic = !mUseMusic;
    if (mUseMusic && mUseSound && MusicChunk() != nullptr) {
        StartMusic();
    } else {
        StopMusic();
    }
    SaveAndRetitle();
}

void NoGuessKey() {
    mNoGuess = !mNoGuess;
    SaveSettings();
    ResetGame();
}

void QuestionMarkKey() {
    mQuestionMarks = !mQuestionMarks;
    SaveAndRetitle();
}

} // namespace

bool ProcessKey(const SDL_KeyboardEvent& event) {
    const SDL_Keycode key = event.keysym.sym;
    // T opens and closes the records view (held down, it does not flicker); every other key
    // closes it and then does its own work.
    if (key == SDLK_t) {
        if (event.repeat == 0) {
            ToggleRecordsView();
        }
        return false;
    }
    CloseRecordsView();
    switch (key) {
    case SDLK_r:
    case SDLK_F2:
        ResetGame();
        RefreshMap(false);
        break;
    case SDLK_1:
    case SDLK_2:
    case SDLK_3:
    case SDLK_4:
        SelectDifficulty(key - SDLK_1);
        break;
    case SDLK_LEFT:
    case SDLK_RIGHT:
    case SDLK_UP:
    case SDLK_DOWN:
        ArrowKey(key, (event.keysym.mod & KMOD_CTRL) != 0);
        break;
    case SDLK_SPACE:
    case SDLK_RETURN:
        BoardKey(true);
        break;
    case SDLK_f:
        BoardKey(false);
        break;
    case SDLK_n:
        NoGuessKey();
        break;
    case SDLK_s:
        SoundKey();
        break;
    case SDLK_m:
        MusicKey();
        break;
    case SDLK_SLASH:
        QuestionMarkKey();
        break;
    case SDLK_PLUS:
    case SDLK_EQUALS:
    case SDLK_KP_PLUS:
        MineCountKey(1);
        break;
    case SDLK_MINUS:
    case SDLK_KP_MINUS:
        MineCountKey(-1);
        break;
    case SDLK_q:
    case SDLK_ESCAPE:
        return true;
    default:
        break;
    }
    return false;
}

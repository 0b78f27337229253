#include "Commands.h"

#include "Actions.h"
#include "Assets.h"
#include "Drawing.h"
#include "GameState.h"
#include "RecordsView.h"
#include "Settings.h"
#include "Title.h"

#include <SDL_mixer.h>

#include <cstring>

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

// Every Custom step rebuilds the board, even at a limit where the value did not change.
bool StepCustom(int& value, int step, int low, int high) {
    if (!CustomSelected()) {
        return false;
    }
    StepWithin(value, step, low, high);
    SelectDifficulty(DIFFICULTY_CUSTOM);
    return true;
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

// What a value of the page may be: a board's index, one step, or nothing (always 0).
enum PageValue { PAGE_BOARD, PAGE_STEP, PAGE_NONE };

struct PageCommand {
    const char* name;
    PageValue value;
    bool (*run)(int value); // false when the command does not apply now
};

const PageCommand PAGE_COMMANDS[] = {
    {"board", PAGE_BOARD, [](int value) { return ChooseBoard(value), true; }},
    {"custom-width", PAGE_STEP, StepCustomWidth},
    {"custom-height", PAGE_STEP, StepCustomHeight},
    {"custom-mines", PAGE_STEP, StepCustomMines},
    {"new", PAGE_NONE, [](int) { return NewGame(), true; }},
    {"no-guess", PAGE_NONE, [](int) { return ToggleNoGuess(), true; }},
    {"question-marks", PAGE_NONE, [](int) { return ToggleQuestionMarks(), true; }},
    {"sound", PAGE_NONE, [](int) { return ToggleSound(), true; }},
    {"music", PAGE_NONE, [](int) { return ToggleMusic(), true; }},
    {"records", PAGE_NONE, [](int) { return ToggleRecordsView(), true; }},
};

bool ValueFits(PageValue kind, int value) {
    switch (kind) {
    case PAGE_BOARD:
        return value >= 0 && value < DIFFICULTY_COUNT;
    case PAGE_STEP:
        return value == -1 || value == 1;
    case PAGE_NONE:
        return value == 0;
    }
    return false;
}

} // namespace

void NewGame() {
    ResetGame();
    RefreshMap(false);
}

void ChooseBoard(int difficulty) {
    SelectDifficulty(difficulty);
}

bool StepCustomWidth(int step) {
    return StepCustom(mDifficulties[DIFFICULTY_CUSTOM].width, step, CUSTOM_MIN_SIDE,
                      CUSTOM_MAX_WIDTH);
}

bool StepCustomHeight(int step) {
    return StepCustom(mDifficulties[DIFFICULTY_CUSTOM].height, step, CUSTOM_MIN_SIDE,
                      CUSTOM_MAX_HEIGHT);
}

bool StepCustomMines(int step) {
    return StepCustom(mDifficulties[DIFFICULTY_CUSTOM].bombs, step, 1,
                      MapWidth() * MapHeight() - SAFE_CELLS);
}

void ToggleNoGuess() {
    mNoGuess = !mNoGuess;
    SaveSettings();
    ResetGame();
}

void ToggleQuestionMarks() {
    mQuestionMarks = !mQuestionMarks;
    SaveAndRetitle();
}

// The music plays only while sound and music are both on.
void ToggleSound() {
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

void ToggleMusic() {
    mUseMusic = !mUseMusic;
    if (mUseMusic && mUseSound && MusicChunk() != nullptr) {
        StartMusic();
    } else {
        StopMusic();
    }
    SaveAndRetitle();
}

bool RunPageCommand(const char* name, int value) {
    if (name == nullptr || mGenerating) {
        return false;
    }
    for (const PageCommand& command : PAGE_COMMANDS) {
        if (std::strcmp(command.name, name) != 0) {
            continue;
        }
        if (!ValueFits(command.value, value)) {
            return false;
        }
        if (std::strcmp(name, "records") != 0) {
            CloseRecordsView();
        }
        return command.run(value);
    }
    return false;
}

#include "Settings.h"

#include "DeploymentRuntime.h"
#include "GameState.h"
#include "Platform.h"
#include "StoredFiles.h"
#include "Window.h"

#include <SDL.h>

#include <istream>
#include <limits>
#include <ostream>
#include <sstream>
#include <string>

namespace {

// Every settings key but the best times, in the order of the file. An entry holds either
// one boolean or up to three integers, read and written in that order.
struct Setting {
    const char* key;
    bool* flag;
    int* numbers[3];
};

Difficulty& custom = mDifficulties[DIFFICULTY_CUSTOM];

const Setting kSettings[] = {
    {"difficulty", nullptr, {&mDifficulty}},     // selected preset, 0 to 3
    {"sound", &mSavedSound, {}},                 // effects (and music) may play
    {"music", &mUseMusic, {}},                   // music on at the last save
    {"no_guess", &mNoGuess, {}},                 // solvable boards only
    {"question_marks", &mQuestionMarks, {}},     // the mark cycle includes "?"
    {"window", nullptr, {&mWindowX, &mWindowY}}, // window position at the last save
    {"custom", nullptr, {&custom.width, &custom.height, &custom.bombs}}, // the Custom board
};
// Then "best0" to "best3": the best time in seconds per preset, 0 for none.

bool IsBestKey(const std::string& key) {
    return key.size() == 5 && key.compare(0, 4, "best") == 0;
}

const Setting* FindSetting(const std::string& key) {
    for (const Setting& setting : kSettings) {
        if (key == setting.key) {
            return &setting;
        }
    }
    return nullptr;
}

// Values go straight into the variables: a value that does not read sets the stream's
// failbit, and that ends the reading.
void ReadSetting(std::istream& in, const Setting& setting) {
    if (setting.flag) {
        in >> *setting.flag;
    }
    for (int* number : setting.numbers) {
        if (number) {
            in >> *number;
        }
    }
}

void ReadKey(std::istream& in, const std::string& key) {
    if (const Setting* setting = FindSetting(key)) {
        ReadSetting(in, *setting);
    } else if (IsBestKey(key)) {
        // The value is consumed even when the digit names no preset.
        int seconds = 0;
        const int preset = key[4] - '0';
        if (in >> seconds && preset >= 0 && preset < DIFFICULTY_COUNT) {
            mBestTimes[preset] = seconds;
        }
    } else {
        in.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
    }
}

} // namespace

void ReadSettings(std::istream& in) {
    std::string key;
    while (in >> key) {
        ReadKey(in, key);
    }
    // The run plays as saved, unless its audio fails to start.
    mUseSound = mSavedSound;
}

void ValidateSettings() {
    if (mDifficulty < 0 || mDifficulty >= DIFFICULTY_COUNT) {
        mDifficulty = 0;
    }
    const bool fits = custom.width >= CUSTOM_MIN_SIDE && custom.width <= CUSTOM_MAX_WIDTH &&
                      custom.height >= CUSTOM_MIN_SIDE && custom.height <= CUSTOM_MAX_HEIGHT &&
                      custom.bombs >= 1 &&
                      custom.bombs <= custom.width * custom.height - SAFE_CELLS;
    if (!fits) {
        custom = CUSTOM_DEFAULT;
    }
    // A negative time can never be beaten, so it would block every later record.
    for (int& best : mBestTimes) {
        if (best < 0) {
            best = 0;
        }
    }
}

void WriteSettings(std::ostream& out) {
    for (const Setting& setting : kSettings) {
        out << setting.key;
        if (setting.flag) {
            out << ' ' << (*setting.flag ? 1 : 0);
        }
        for (const int* number : setting.numbers) {
            if (number) {
                out << ' ' << *number;
            }
        }
        out << '\n';
    }
    for (int preset = 0; preset < DIFFICULTY_COUNT; ++preset) {
        out << "best" << preset << ' ' << mBestTimes[preset] << '\n';
    }
}

void LoadSettings() {
    if (deploymentOptions.testmode) {
        return;
    }
    mSettingsPath = StoredFilePath("settings.ini");
    if (mSettingsPath.empty()) {
        return;
    }
    // A missing file reads as empty: the defaults stay.
    std::string text;
    ReadStoredFile(mSettingsPath, text);
    std::istringstream in(text);
    ReadSettings(in);
    ValidateSettings();
    std::ostringstream loaded;
    WriteSettings(loaded);
    PersistLoadedState(mSettingsPath, loaded.str());
}

void SaveSettings() {
    if (deploymentOptions.testmode || mSettingsPath.empty()) {
        return;
    }
    if (globalWindow) {
        SDL_GetWindowPosition(globalWindow, &mWindowX, &mWindowY);
    }
    std::ostringstream text;
    WriteSettings(text);
    ReplaceStoredFile(mSettingsPath, text.str());
}

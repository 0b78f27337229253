#include "Settings.h"

#include "DeploymentRuntime.h"
#include "GameState.h"
#include "Platform.h"
#include "StoredFiles.h"
#include "TextReader.h"
#include "Window.h"

#include <SDL.h>

#include <istream>
#include <iterator>
#include <limits>
#include <ostream>
#include <sstream>
#include <string>
#include <string_view>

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

bool IsBestKey(std::string_view key) {
    return key.size() == 5 && key.compare(0, 4, "best") == 0;
}

const Setting* FindSetting(std::string_view key) {
    for (const Setting& setting : kSettings) {
        if (key == setting.key) {
            return &setting;
        }
    }
    return nullptr;
}

// The settings file was first read with formatted stream extraction, and its reading keeps
// that meaning: an integer that does not read stores 0, one beyond an int stores the nearest
// limit, a boolean other than 0 or 1 stores true (false when no number is there at all), a
// value missing at the end of the file stores nothing. Each returns false when the value
// did not read, which ends the reading.
bool ReadInteger(TextReader& reader, int& number) {
    long long value = 0;
    const Decimal read =
        reader.NextDecimal(std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), value);
    if (read != Decimal::End) {
        number = static_cast<int>(value);
    }
    return read == Decimal::Read;
}

bool ReadBoolean(TextReader& reader, bool& flag) {
    long long value = 0;
    const Decimal read = reader.NextDecimal(0, 1, value);
    if (read != Decimal::End) {
        flag = read == Decimal::OutOfRange || value == 1;
    }
    return read == Decimal::Read;
}

// Values go straight into the variables, in order, until one does not read.
bool ReadSetting(TextReader& reader, const Setting& setting) {
    if (setting.flag && !ReadBoolean(reader, *setting.flag)) {
        return false;
    }
    for (int* number : setting.numbers) {
        if (number && !ReadInteger(reader, *number)) {
            return false;
        }
    }
    return true;
}

bool ReadKey(TextReader& reader, std::string_view key) {
    if (const Setting* setting = FindSetting(key)) {
        return ReadSetting(reader, *setting);
    }
    if (IsBestKey(key)) {
        // The value is consumed even when the digit names no preset.
        int seconds = 0;
        const int preset = key[4] - '0';
        if (!ReadInteger(reader, seconds)) {
            return false;
        }
        if (preset >= 0 && preset < DIFFICULTY_COUNT) {
            mBestTimes[preset] = seconds;
        }
        return true;
    }
    reader.SkipLine();
    return true;
}

} // namespace

void ReadSettings(std::istream& in) {
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    TextReader reader(text);
    std::string_view key;
    while (reader.NextWord(key) && ReadKey(reader, key)) {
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

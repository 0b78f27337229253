#include "Settings.h"

#include "App.h"
#include "DeploymentRuntime.h"
#include "GameState.h"
#include "Platform.h"

#include <SDL.h>

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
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
    {"sound", &mUseSound, {}},                   // effects (and music) may play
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

// A run that could not start its audio switched the sound off for itself alone; the file
// keeps the switch as it was loaded until the player presses S.
bool SavedFlag(const Setting& setting) {
    if (setting.flag == &mUseSound && mSoundForcedOff) {
        return mSoundAsLoaded;
    }
    return *setting.flag;
}

bool WriteAll(int fd, const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t written = write(fd, text.data() + done, text.size() - done);
        if (written < 0) {
            return false;
        }
        done += static_cast<std::size_t>(written);
    }
    return true;
}

// The old file is replaced only by a complete new one: a crash, a full disk or a write error
// before the rename leaves it as it was.
void ReplaceFile(const std::string& path, const std::string& text) {
    const std::string temporary = path + ".tmp-" + std::to_string(getpid());
    const int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) {
        return;
    }
    const bool written = WriteAll(fd, text) && fsync(fd) == 0;
    if (close(fd) != 0 || !written || std::rename(temporary.c_str(), path.c_str()) != 0) {
        std::remove(temporary.c_str());
    }
}

// A save killed between creating its temporary file and the rename leaves that file behind;
// the next start removes those whose process has ended.
void RemoveStaleTemporaries(const std::string& path) {
    namespace fs = std::filesystem;
    const fs::path settings(path);
    const std::string prefix = settings.filename().string() + ".tmp-";
    std::error_code error;
    for (fs::directory_iterator entry(settings.parent_path(), error), end; !error && entry != end;
         entry.increment(error)) {
        const std::string name = entry->path().filename().string();
        if (name.compare(0, prefix.size(), prefix) != 0) {
            continue;
        }
        const long pid = std::strtol(name.c_str() + prefix.size(), nullptr, 10);
        if (pid > 0 && kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH) {
            std::error_code ignored;
            fs::remove(entry->path(), ignored);
        }
    }
}

} // namespace

void ReadSettings(std::istream& in) {
    std::string key;
    while (in >> key) {
        ReadKey(in, key);
    }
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
            out << ' ' << (SavedFlag(setting) ? 1 : 0);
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
    char* folder = SDL_GetPrefPath("olvendor", "tessark");
    if (!folder) {
        return;
    }
    mSettingsPath = std::string(folder) + "settings.ini";
    SDL_free(folder);
    RemoveStaleTemporaries(mSettingsPath);
    std::ifstream in(mSettingsPath);
    ReadSettings(in);
    ValidateSettings();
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
    ReplaceFile(mSettingsPath, text.str());
    PersistSettingsFolder();
}

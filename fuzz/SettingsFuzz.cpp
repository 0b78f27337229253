// Arbitrary bytes as the settings file: whatever a hand edit, an older build or a truncated
// write left behind, loading ends in a valid state and the next save writes the eleven
// well-formed lines, which read back to the same state.

#include "GameState.h"
#include "Settings.h"
#include "SettingsDefaults.h"

#include <SDL_video.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

namespace {

// Everything the settings file carries.
struct Stored {
    int difficulty;
    bool sound, music, noGuess, questionMarks;
    int windowX, windowY;
    int customWidth, customHeight, customBombs;
    int best[DIFFICULTY_COUNT];

    // The tuple holds references, so a comparison goes member by member, and a member left out of
    // the list would never be compared. The best times are listed one by one because == on two
    // arrays would compare their addresses, not their contents.
    auto tied() const {
        return std::tie(difficulty, sound, music, noGuess, questionMarks, windowX, windowY,
                        customWidth, customHeight, customBombs, best[0], best[1], best[2], best[3]);
    }
    bool operator==(const Stored& other) const { return tied() == other.tied(); }
};

// Copies the globals by aggregate initialisation, so the values must stay in the order in which
// Stored declares its members.
Stored Capture() {
    const Difficulty& custom = mDifficulties[DIFFICULTY_CUSTOM];
    return {mDifficulty,
            mUseSound,
            mUseMusic,
            mNoGuess,
            mQuestionMarks,
            mWindowX,
            mWindowY,
            custom.width,
            custom.height,
            custom.bombs,
            {mBestTimes[0], mBestTimes[1], mBestTimes[2], mBestTimes[3]}};
}

// Stops through abort, which the fuzzer reports as a crash together with the input; unlike assert,
// the test stays active when NDEBUG is defined.
void Require(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "settings invariant broken: %s\n", what);
        std::abort();
    }
}

void CheckValid() {
    const Difficulty& custom = mDifficulties[DIFFICULTY_CUSTOM];
    Require(mDifficulty >= 0 && mDifficulty <= 3, "preset index 0 to 3");
    Require(std::strcmp(custom.name, "Custom") == 0, "Custom keeps its name");
    Require(custom.width >= 5 && custom.width <= 40, "Custom width 5 to 40");
    Require(custom.height >= 5 && custom.height <= 30, "Custom height 5 to 30");
    // The smallest board, 5 x 5, allows 1 to 16 mines. Width and height have passed their checks
    // by now, so the upper limit is at least 16.
    Require(custom.bombs >= 1 && custom.bombs <= custom.width * custom.height - 9,
            "Custom mines 1 to cells - 9");
    const Difficulty fixed[3] = {
        {"Beginner", 9, 9, 10}, {"Intermediate", 16, 16, 40}, {"Expert", 30, 16, 99}};
    for (int i = 0; i < 3; ++i) {
        Require(std::strcmp(mDifficulties[i].name, fixed[i].name) == 0 &&
                    mDifficulties[i].width == fixed[i].width &&
                    mDifficulties[i].height == fixed[i].height &&
                    mDifficulties[i].bombs == fixed[i].bombs,
                "the three fixed presets are never touched");
    }
}

// The minus sign is skipped only when something follows it: "-5" passes, while "-" alone is
// searched from its first character and fails, as does an empty word. Size is not checked, so a
// number too large for an int passes.
bool IsInteger(const std::string& word) {
    const std::size_t digits = word.size() > 1 && word[0] == '-' ? 1 : 0;
    return word.size() > digits &&
           word.find_first_not_of("0123456789", digits) == std::string::npos;
}

// key, then `values` integers (0 or 1 when boolean), single spaces, a line end.
bool IsLine(std::istream& text, const std::string& key, int values, bool boolean) {
    std::string line;
    // getline sets eof when the text ends before a line end, so a last line without its newline is
    // rejected even though its words were read.
    if (!std::getline(text, line) || text.eof()) {
        return false;
    }
    // Each space starts a new word, even directly after another one. A doubled, leading or
    // trailing space therefore leaves an empty word, which makes the word count wrong.
    std::vector<std::string> words{""};
    for (char c : line) {
        if (c == ' ') {
            words.emplace_back();
        } else {
            words.back().push_back(c);
        }
    }
    bool good = words.size() == static_cast<std::size_t>(values) + 1 && words[0] == key;
    for (std::size_t i = 1; good && i < words.size(); ++i) {
        good = boolean ? words[i] == "0" || words[i] == "1" : IsInteger(words[i]);
    }
    return good;
}

void CheckWellFormed(const std::string& saved) {
    struct Line {
        const char* key;
        int values;
        bool boolean;
    };
    static const Line kLines[] = {
        {"difficulty", 1, false}, {"sound", 1, true},          {"music", 1, true},
        {"no_guess", 1, true},    {"question_marks", 1, true}, {"window", 2, false},
        {"custom", 3, false},     {"best0", 1, false},         {"best1", 1, false},
        {"best2", 1, false},      {"best3", 1, false},
    };
    // One stream runs through the whole table, so the order of kLines is also the order the file
    // must have.
    std::istringstream text(saved);
    for (const Line& line : kLines) {
        Require(IsLine(text, line.key, line.values, line.boolean),
                "a save writes the eleven well-formed lines");
    }
    Require(text.peek() == std::char_traits<char>::eof(), "a save writes nothing more");
}

std::string Save() {
    std::ostringstream out;
    WriteSettings(out);
    return out.str();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The settings are globals that survive from one input to the next; without this reset a
    // result could depend on earlier inputs.
    SetSettingsDefaults();
    std::istringstream file(std::string(reinterpret_cast<const char*>(data), size));
    ReadSettings(file);
    ValidateSettings();
    CheckValid();
    const Stored loaded = Capture();
    const std::string saved = Save();
    CheckWellFormed(saved);

    // The saved file, read into a fresh game, gives back exactly what was saved.
    SetSettingsDefaults();
    std::istringstream again(saved);
    ReadSettings(again);
    ValidateSettings();
    // Since the defaults were put back before reading, a setting missing from the saved text would
    // return as its default and differ from loaded.
    Require(Capture() == loaded, "a saved file reads back to the same settings");
    // Compares the text as well, which also catches a difference in something written but not held
    // in Stored.
    Require(Save() == saved, "saving again writes the same file");
    return 0;
}

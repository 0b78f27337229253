/*
 * Checks how the settings are read, validated, written and saved, first on string streams and then
 * on a real file in a temporary preference folder. The settings are globals, so every test starts
 * from SetSettingsDefaults, and Current copies them into one Stored value that compares and prints
 * as a whole. The file tests go through LoadSettings and SaveSettings, where a load outside test
 * mode also sets mSettingsPath.
 */
#include "Settings.h"
#include "DeploymentRuntime.h"
#include "GameState.h"
#include "SettingsDefaults.h"
#include "TempDir.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <functional>
#include <sstream>
#include <tuple>

namespace {

// Every variable the settings file holds, to compare a whole outcome at once.
struct Stored {
    // These initial values are the expected defaults, written out apart from SetSettingsDefaults,
    // so a changed default has to be changed here too.
    int difficulty = 0;
    bool sound = true;
    bool music = false;
    bool noGuess = true;
    bool questionMarks = true;
    int windowX = SDL_WINDOWPOS_UNDEFINED;
    int windowY = SDL_WINDOWPOS_UNDEFINED;
    int custom[3] = {20, 20, 60};
    int best[4] = {0, 0, 0, 0};

    bool operator==(const Stored& other) const {
        return std::tie(difficulty, sound, music, noGuess, questionMarks, windowX, windowY) ==
                   std::tie(other.difficulty, other.sound, other.music, other.noGuess,
                            other.questionMarks, other.windowX, other.windowY) &&
               std::equal(custom, custom + 3, other.custom) &&
               std::equal(best, best + 4, other.best);
    }
};

std::ostream& operator<<(std::ostream& out, const Stored& s) {
    return out << "difficulty " << s.difficulty << " sound " << s.sound << " music " << s.music
               << " no_guess " << s.noGuess << " question_marks " << s.questionMarks << " window "
               << s.windowX << ' ' << s.windowY << " custom " << s.custom[0] << ' ' << s.custom[1]
               << ' ' << s.custom[2] << " best " << s.best[0] << ' ' << s.best[1] << ' '
               << s.best[2] << ' ' << s.best[3];
}

Stored Current() {
    const Difficulty& custom = mDifficulties[DIFFICULTY_CUSTOM];
    Stored s;
    s.difficulty = mDifficulty;
    s.sound = mUseSound;
    s.music = mUseMusic;
    s.noGuess = mNoGuess;
    s.questionMarks = mQuestionMarks;
    s.windowX = mWindowX;
    s.windowY = mWindowY;
    s.custom[0] = custom.width;
    s.custom[1] = custom.height;
    s.custom[2] = custom.bombs;
    std::copy(mBestTimes, mBestTimes + DIFFICULTY_COUNT, s.best);
    return s;
}

void SetCustom(Stored& s, int width, int height, int mines) {
    s.custom[0] = width;
    s.custom[1] = height;
    s.custom[2] = mines;
}

struct ReadCase {
    const char* text;
    std::function<void(Stored&)> expect; // changes from the defaults
};

// The custom cases sit on the limits: widths 5 and 40 pass while 4 and 41 fail, and 10 by 10 takes
// 91 mines but not 92, nine fewer than its cells, as 16 is on 5 by 5. One bad number brings back
// all three defaults.
const ReadCase kReads[] = {
    {"", [](Stored&) {}},
    {"difficulty 1\nsound 1\nmusic 1\nno_guess 0\nquestion_marks 0\nwindow -20 30\n"
     "custom 10 12 50\nbest0 57\nbest1 0\nbest2 75\nbest3 +8\n",
     [](Stored& s) {
         s = {1, true, true, false, false, -20, 30, {10, 12, 50}, {57, 0, 75, 8}};
     }},
    {"best1 4\n\tmusic\t1   difficulty\n\n 3 difficulty 2",
     [](Stored& s) {
         // Any whitespace separates keys and values, so the first difficulty takes the 3 two lines
         // below it; the later 2 then replaces it.
         s.best[1] = 4;
         s.music = true;
         s.difficulty = 2;
     }},
    {"difficulty 7", [](Stored&) {}},
    {"difficulty -1", [](Stored&) {}},
    {"custom 41 10 30", [](Stored&) {}},
    {"custom 4 10 10", [](Stored&) {}},
    {"custom 10 31 10", [](Stored&) {}},
    {"custom 10 10 0", [](Stored&) {}},
    {"custom 10 10 92", [](Stored&) {}},
    {"custom 5 5 16", [](Stored& s) { SetCustom(s, 5, 5, 16); }},
    {"custom 10 10 91", [](Stored& s) { SetCustom(s, 10, 10, 91); }},
    {"custom 40 30 1", [](Stored& s) { SetCustom(s, 40, 30, 1); }},
    // The value of a best key is consumed whatever its digit.
    {"best7 75 sound 0\nbestx 9 no_guess 0", [](Stored& s) { s.sound = s.noGuess = false; }},
    {"best22 75 sound 0\nmusic 1", [](Stored& s) { s.music = true; }},
    {"colour 5 6 sound 0\nno_guess 0", [](Stored& s) { s.noGuess = false; }},
    {"sound 0 extra question_marks 0\nno_guess 0",
     [](Stored& s) {
         // The unknown word extra drops the rest of its line, so question_marks keeps its default,
         // and reading goes on at the next line.
         s.sound = false;
         s.noGuess = false;
     }},
    {"no_guess 0\nsound 2\nquestion_marks 0", [](Stored& s) { s.noGuess = false; }},
    {"no_guess 0 window 5 x question_marks 0",
     [](Stored& s) {
         // A value that cannot be read ends the whole reading, not just its line: no_guess, read
         // earlier, keeps its 0, and question_marks is never reached.
         s.noGuess = false;
         s.windowX = 5;
         s.windowY = 0; // a failed integer extraction stores 0
     }},
    {"best3 1.5 sound 0", [](Stored& s) { s.best[3] = 1; }},
    // A negative best time could never be beaten: it counts as no record.
    {"best0 -5\nbest1 -1\nbest2 7\nbest3 -2147483648", [](Stored& s) { s.best[2] = 7; }},
};

TEST(Settings, ReadingAndValidationFollowEveryRule) {
    for (const ReadCase& read : kReads) {
        SCOPED_TRACE(read.text);
        SetSettingsDefaults();
        std::istringstream in(read.text);
        ReadSettings(in);
        ValidateSettings();
        Stored expected;
        read.expect(expected);
        EXPECT_EQ(Current(), expected);
        EXPECT_STREQ(mDifficulties[DIFFICULTY_CUSTOM].name, "Custom");
    }
}

TEST(Settings, WritesTheElevenLines) {
    SetSettingsDefaults();
    mDifficulty = 1;
    mQuestionMarks = false;
    mWindowX = 100;
    mWindowY = -4;
    mBestTimes[0] = 57;
    std::ostringstream out;
    WriteSettings(out);
    EXPECT_EQ(out.str(), "difficulty 1\nsound 1\nmusic 0\nno_guess 1\nquestion_marks 0\n"
                         "window 100 -4\ncustom 20 20 60\nbest0 57\nbest1 0\nbest2 0\nbest3 0\n");
}

// The preference folder lies inside a fresh folder; SDL creates it on the first ask.
class SettingsFile : public ::testing::Test {
  protected:
    void SetUp() override {
        setenv("XDG_DATA_HOME", home.path().c_str(), 1);
        // Globals outlive each test: test mode may still be on from another one, and an old path
        // would point into a folder already removed.
        deploymentOptions.testmode = false;
        mSettingsPath.clear();
        SetSettingsDefaults();
    }
    std::string Folder() const { return home / "olvendor/tessark"; }
    std::string Path() const { return Folder() + "/settings.ini"; }
    // Shows any extra file that a save leaves beside the settings. The iterator gives names in no
    // fixed order.
    std::vector<std::string> FolderEntries() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(Folder())) {
            names.push_back(entry.path().filename().string());
        }
        return names;
    }

    TempDir home;
};

TEST_F(SettingsFile, ASaveIsReadBackAndReplacesOtherKeys) {
    LoadSettings();
    ASSERT_EQ(mSettingsPath, Path());
    // Written after the load, so the save meets contents it has never read; a save that merged
    // them would keep colour or the 1 for best3.
    WriteFile(Path(), "colour 3\nbest3 1\n");
    mDifficulty = 2;
    mBestTimes[1] = 33;
    SaveSettings();
    const std::string saved = ReadFile(Path());
    EXPECT_EQ(std::count(saved.begin(), saved.end(), '\n'), 11);
    EXPECT_EQ(FolderEntries(), std::vector<std::string>{"settings.ini"});
    const Stored before = Current();
    // Without this reset the comparison would hold even if the second load read nothing.
    SetSettingsDefaults();
    LoadSettings();
    EXPECT_EQ(Current(), before);
}

TEST_F(SettingsFile, ANegativeBestTimeIsSavedAsNoRecord) {
    std::filesystem::create_directories(Folder());
    WriteFile(Path(), "best0 -5\nbest1 12\n");
    LoadSettings();
    SaveSettings();
    const std::string saved = ReadFile(Path());
    EXPECT_NE(saved.find("\nbest0 0\nbest1 12\n"), std::string::npos) << saved;
}

TEST_F(SettingsFile, TestModeNeitherReadsNorWrites) {
    std::filesystem::create_directories(Folder());
    WriteFile(Path(), "difficulty 2\n");
    deploymentOptions.testmode = true;
    LoadSettings();
    EXPECT_EQ(mDifficulty, 0);
    EXPECT_EQ(mSettingsPath, "");
    // With a path set, only the test mode check can keep SaveSettings from writing; an empty path
    // might have stopped it by itself.
    mSettingsPath = Path();
    mBestTimes[0] = 5;
    SaveSettings();
    EXPECT_EQ(ReadFile(Path()), "difficulty 2\n");
}

TEST_F(SettingsFile, ASaveThatFailsHalfwayLeavesTheOldFileWhole) {
    LoadSettings();
    mDifficulty = 2;
    SaveSettings();
    const std::string old = ReadFile(Path());
    ASSERT_EQ(old.substr(0, 13), "difficulty 2\n");
    // A child that may write only a few bytes per file: the disk fills in mid-save.
    const pid_t child = fork();
    if (child == 0) {
        // The default action of SIGXFSZ ends the process; with the signal ignored, the write fails
        // with an error that SaveSettings has to handle.
        std::signal(SIGXFSZ, SIG_IGN);
        // Eight bytes do not even hold the first line, which takes 13.
        const rlimit small{8, 8};
        setrlimit(RLIMIT_FSIZE, &small);
        mDifficulty = 1;
        SaveSettings();
        // Leaves without running destructors, so the child does not remove the parent's folder
        // through home.
        _exit(0);
    }
    // If fork fails, waitpid(-1) with no child also returns -1 and the next assertion passes; this
    // start value then makes the status check fail.
    int status = -1;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(ReadFile(Path()), old);
    EXPECT_EQ(FolderEntries(), std::vector<std::string>{"settings.ini"});
}

} // namespace

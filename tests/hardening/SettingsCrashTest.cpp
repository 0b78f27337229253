// The player's settings survive hard stops: a kill in the middle of a save, a folder that
// cannot be written and a disk that is full all leave the last complete settings.ini in place.

#include "Driver.h"
#include "GameState.h"
#include "Settings.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr int KILLS = 40;

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteFile(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

std::vector<std::string> Entries(const fs::path& folder) {
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    return names;
}

// The file with the single value of key replaced.
std::string WithValue(const std::string& text, const std::string& key, int value) {
    const std::size_t start = text.find(key + " ");
    const std::size_t end = text.find('\n', start);
    return text.substr(0, start) + key + " " + std::to_string(value) + text.substr(end);
}

int ValueOf(const std::string& text, const std::string& key) {
    const std::size_t start = text.find(key + " ");
    return start == std::string::npos ? -1 : std::atoi(text.c_str() + start + key.size() + 1);
}

int gLogLines = 0;

void CountLogLine(void*, int, SDL_LogPriority, const char*) {
    ++gLogLines;
}

const std::string kOldFile = "difficulty 2\nsound 1\nmusic 0\nno_guess 1\nquestion_marks 1\n"
                             "window 536805376 536805376\ncustom 12 9 30\n"
                             "best0 31\nbest1 0\nbest2 204\nbest3 0\n";

// A fresh XDG_DATA_HOME, so that the game's preference folder lies inside it.
class SettingsFolder : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "tessark-hardening-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        mRoot = pattern;
        mFolder = mRoot / "olvendor" / "tessark";
        fs::create_directories(mFolder);
        setenv("XDG_DATA_HOME", mRoot.c_str(), 1);
        SDL_LogSetOutputFunction(CountLogLine, nullptr);
        gLogLines = 0;
    }
    void TearDown() override {
        chmod(mFolder.c_str(), 0755);
        std::error_code ignored;
        fs::remove_all(mRoot, ignored);
    }

    fs::path settings() const { return mFolder / "settings.ini"; }

    // The game as it runs: it has loaded the old file and then the player changes an option.
    void LoadOldFileAndChangeAnOption() {
        WriteFile(settings(), kOldFile);
        LoadSettings();
        ASSERT_EQ(mSettingsPath, settings().string());
        mQuestionMarks = false;
    }

    // The failed save changed nothing, left no temporary file behind and said nothing.
    void ExpectOldFileAlone() {
        EXPECT_EQ(ReadFile(settings()), kOldFile);
        EXPECT_EQ(Entries(mFolder), std::vector<std::string>{"settings.ini"});
        EXPECT_EQ(gLogLines, 0);
    }

    fs::path mRoot;
    fs::path mFolder;
};

// --- kills ----------------------------------------------------------------------------

// The file after `presses` presses of the driver, which alternate / and n, from `start`.
std::string AfterPresses(const std::string& start, long presses) {
    const int slashes = static_cast<int>((presses + 1) / 2);
    const int ns = static_cast<int>(presses / 2);
    std::string text =
        WithValue(start, "question_marks", (ValueOf(start, "question_marks") + slashes) % 2);
    return WithValue(text, "no_guess", (ValueOf(start, "no_guess") + ns) % 2);
}

TEST_F(SettingsFolder, KillsInTheMiddleOfSavesLeaveTheLastCompleteFile) {
    // A normal run without presses writes the game's own file at its end: the starting point.
    WriteFile(settings(), kOldFile);
    ASSERT_EQ(Driver("0").exitStatus(), 0);
    std::string current = ReadFile(settings());
    ASSERT_EQ(WithValue(current, "window", 0), WithValue(kOldFile, "window", 0));

    std::mt19937 random(std::random_device{}());
    int midSave = 0;
    for (int kill = 0; kill < KILLS; ++kill) {
        Driver driver("-1");
        ASSERT_TRUE(driver.waitReady());
        std::this_thread::sleep_for(std::chrono::microseconds(random() % 40000));
        const long done = driver.killNow();
        const std::string found = ReadFile(settings());
        const std::string previous = AfterPresses(current, done);
        const std::string next = AfterPresses(current, done + 1);
        ASSERT_TRUE(found == previous || found == next)
            << "kill " << kill << " after " << done << " presses left:\n"
            << found;
        midSave += found == next ? 1 : 0;
        current = found;
    }
    RecordProperty("kills_during_a_save", midSave);
    // The next start clears the temporary files that the killed saves left behind.
    ASSERT_EQ(Driver("0").exitStatus(), 0);
    EXPECT_EQ(Entries(mFolder), std::vector<std::string>{"settings.ini"});
}

// --- no room, no permission -------------------------------------------------------------

// Root writes through permission bits: only a read-only mount stops it. The mount lives in a
// private mount namespace of this test process and ends with it.
std::string MakeReadOnly(const fs::path& folder) {
    if (geteuid() != 0) {
        return chmod(folder.c_str(), 0555) == 0 ? "" : std::strerror(errno);
    }
    if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) ||
        mount(folder.c_str(), folder.c_str(), nullptr, MS_BIND, nullptr) != 0 ||
        mount(nullptr, folder.c_str(), nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr) != 0) {
        return std::string("no read-only bind mount here: ") + std::strerror(errno);
    }
    return "";
}

void MakeWritable(const fs::path& folder) {
    if (geteuid() != 0) {
        chmod(folder.c_str(), 0755);
    } else {
        umount(folder.c_str());
    }
}

TEST_F(SettingsFolder, ReadOnlyFolderKeepsTheOldFileAndTheNextSaveTriesAgain) {
    LoadOldFileAndChangeAnOption();
    const std::string refused = MakeReadOnly(mFolder);
    if (!refused.empty()) {
        GTEST_SKIP() << refused;
    }
    SaveSettings();
    ExpectOldFileAlone();

    MakeWritable(mFolder);
    SaveSettings();
    EXPECT_EQ(ValueOf(ReadFile(settings()), "question_marks"), 0);
}

// Fills the file system of folder until it reports no space; the filler is returned.
fs::path FillUp(const fs::path& folder) {
    const fs::path filler = folder / "filler";
    const int fd = open(filler.c_str(), O_WRONLY | O_CREAT, 0644);
    const std::vector<char> block(4096, 'x');
    while (fd >= 0 && write(fd, block.data(), block.size()) > 0) {
    }
    while (fd >= 0 && write(fd, block.data(), 1) > 0) {
    }
    close(fd);
    return filler;
}

TEST_F(SettingsFolder, FullDiskKeepsTheOldFileAndTheNextSaveTriesAgain) {
    if (geteuid() != 0 || unshare(CLONE_NEWNS) != 0 ||
        mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        mount("tmpfs", mFolder.c_str(), "tmpfs", 0, "size=64k") != 0) {
        GTEST_SKIP() << "no small tmpfs can be mounted here; the file size limit test stands in";
    }
    LoadOldFileAndChangeAnOption();
    const fs::path filler = FillUp(mFolder);
    SaveSettings();
    fs::remove(filler);
    ExpectOldFileAlone();

    SaveSettings();
    EXPECT_EQ(ValueOf(ReadFile(settings()), "question_marks"), 0);
    umount(mFolder.c_str());
}

TEST_F(SettingsFolder, FileSizeLimitKeepsTheOldFileAndTheNextSaveTriesAgain) {
    LoadOldFileAndChangeAnOption();
    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    // Without this the kernel would end the process at the limit instead of failing the write.
    signal(SIGXFSZ, SIG_IGN);
    rlimit tight = old;
    tight.rlim_cur = 40;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &tight), 0);
    SaveSettings();
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &old), 0);
    ExpectOldFileAlone();

    SaveSettings();
    EXPECT_EQ(ValueOf(ReadFile(settings()), "question_marks"), 0);
}

} // namespace

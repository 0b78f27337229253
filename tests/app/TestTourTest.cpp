/*
 * Runs the built game in test mode as a separate process and judges it by its exit status, its log
 * and the files it leaves. Each test starts from a fresh home folder with a settings file already
 * in it. LogLines levels the time stamps, so that a run can be compared with fixed text.
 */
#include "RunTessark.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace {

// A settings file that a read would notice (Expert instead of Beginner) and a write would change.
const std::string kSettings = "difficulty 2\nsound 0\nbest0 99\nunknown key\n";

class TestTour : public ::testing::Test {
  protected:
    void SetUp() override {
        std::filesystem::create_directories(home / "olvendor/tessark");
        WriteFile(SettingsFile(), kSettings);
    }
    std::string SettingsFile() const { return home / "olvendor/tessark/settings.ini"; }
    std::vector<std::string> Log() const { return LogLines(ReadFile(home / "tour.log")); }

    TempDir home;
    // Declared after home, because its initializer already uses that folder's path.
    const std::vector<std::string> args{"--testmode", "--demo-speed", "100", "--log",
                                        home / "tour.log"};
};

TEST_F(TestTour, PassesThroughNineStepsFromTheDefaultsAndLeavesTheSettingsAlone) {
    EXPECT_EQ(RunTessark({args, home.path()}), 0);
    std::vector<std::string> expected{
        "[ms] Version " TESSARK_VERSION_TEXT " (" TESSARK_BUILD_TYPE_TEXT ")",
        "[ms] Starting tessark",
        "[ms] Creating window",
        "[ms] Creating global display",
        "[ms] Creating global renderer",
        "[ms] Resizing map to 180/280",
    };
    // Step 1 expects 0 although the settings file says 2, so a read of the file would show here.
    // Step n takes entry n - 1: step 8 is the custom board, 3, and step 9 returns to 0.
    const int difficulties[9] = {0, 0, 0, 0, 0, 1, 2, 3, 0};
    for (int step = 1; step <= 9; ++step) {
        expected.push_back("[ms] Test tour step " + std::to_string(step) + ", difficulty " +
                           std::to_string(difficulties[step - 1]));
    }
    expected.push_back("[ms] Test mode: passed");
    EXPECT_EQ(Log(), expected);
    EXPECT_EQ(ReadFile(SettingsFile()), kSettings);
    // The tour's game, uncovered and dropped, is no game of the player's.
    EXPECT_FALSE(std::filesystem::exists(home / "olvendor/tessark/records.txt"));
}

TEST_F(TestTour, FailsBeforeTheFirstStepWithoutAudio) {
    // The empty work folder keeps the current one; bogus names no SDL audio driver, so start-up
    // finds no audio.
    EXPECT_EQ(RunTessark({args, home.path(), "", "bogus"}), 1);
    const std::vector<std::string> log = Log();
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.back(), "[ms] Test mode: failed or interrupted");
    for (const std::string& line : log) {
        EXPECT_EQ(line.find("Test tour step"), std::string::npos) << line;
    }
    // What start-up writes straight to standard error lands in the same file, unstamped.
    EXPECT_NE(std::find(log.begin(), log.end(),
                        "DeviceAudioSdl ERROR: cannot initialize SDL audio subsystem."),
              log.end());
    EXPECT_EQ(ReadFile(SettingsFile()), kSettings);
}

} // namespace

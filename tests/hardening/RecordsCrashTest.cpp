// The records survive hard stops: a kill at any moment loses no finished game, and counts the
// one in progress as played; a write cut short by a full disk costs that one line alone.

#include "Driver.h"
#include "FieldMap.h"
#include "GameRecords.h"
#include "GameState.h"
#include "Journal.h"
#include "StoredFiles.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <thread>

namespace fs = std::filesystem;

namespace {

constexpr int KILLS = 25;
const RecordBoard kBeginner = {"Beginner", 9, 9, 10, false};

// A fresh XDG_DATA_HOME, so that the game's preference folder lies inside it.
class RecordsFolder : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "tessark-records-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        mRoot = pattern;
        setenv("XDG_DATA_HOME", mRoot.c_str(), 1);
    }
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(mRoot, ignored);
    }

    JournalContents Journal() const {
        std::string text;
        ReadStoredFile((mRoot / "olvendor/tessark/records.txt").string(), text);
        return ReadJournal(text);
    }

    BoardRecords Beginner() const {
        const JournalContents journal = Journal();
        const BoardRecords* records = journal.book.find(kBeginner);
        return records != nullptr ? *records : BoardRecords();
    }

    fs::path mRoot;
};

TEST_F(RecordsFolder, AKillLosesNoFinishedGameAndCountsTheOneInProgress) {
    std::mt19937 random(std::random_device{}());
    int played = 0;
    int won = 0;
    int inProgress = 0;
    for (int kill = 0; kill < KILLS; ++kill) {
        Driver driver("games");
        ASSERT_TRUE(driver.waitReady());
        std::this_thread::sleep_for(std::chrono::microseconds(random() % 40000));
        const long done = driver.killNow();
        const JournalContents journal = Journal();
        ASSERT_TRUE(journal.skipped.empty())
            << "kill " << kill << ": line " << journal.skipped[0].number << " "
            << journal.skipped[0].reason;
        const BoardRecords records = Beginner();
        ASSERT_TRUE(records.played == played + done || records.played == played + done + 1)
            << "kill " << kill << " after " << done << " games: " << records.played << " played, "
            << played << " before";
        // The driver wins, loses and drops games in turn, starting with a win; the game in
        // progress may have ended just before the kill, with its end line written.
        const int counted = records.played - played;
        ASSERT_GE(records.won, won + (done + 2) / 3) << "kill " << kill;
        ASSERT_LE(records.won, won + (counted + 2) / 3) << "kill " << kill;
        inProgress += counted - static_cast<int>(done);
        played = records.played;
        won = records.won;
    }
    RecordProperty("kills_during_a_game", inProgress);
}

void PlaceAGame() {
    mMap->randomizeFieldsValue(10, 4, 4, 1);
    mMapInitialized = true;
    RecordGameStarted();
}

TEST_F(RecordsFolder, AWriteCutShortByAFullDiskCostsThatLineAlone) {
    LoadRecords();
    ASSERT_FALSE(mRecordsPath.empty());
    delete mMap;
    mMap = new FieldMap(9, 9);
    mDifficulty = 0;
    mNoGuess = false;
    PlaceAGame();
    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    // Without this the kernel would end the process at the limit instead of failing the write.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit tight = old;
    tight.rlim_cur = fs::file_size(mRecordsPath) + 20;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &tight), 0);
    RecordGameLost();
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &old), 0);
    EXPECT_EQ(fs::file_size(mRecordsPath), tight.rlim_cur);

    PlaceAGame();
    RecordGameLost();
    const JournalContents journal = Journal();
    ASSERT_EQ(journal.skipped.size(), 1u);
    EXPECT_EQ(journal.skipped[0].number, 2u);
    // The game whose end was cut short counts as played and not won, like a killed one.
    EXPECT_EQ(Beginner().played, 2);
    EXPECT_EQ(Beginner().won, 0);
    delete mMap;
    mMap = nullptr;
}

} // namespace

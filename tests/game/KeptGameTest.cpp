// The kept game and the records tell one story: a game that comes back after the page went
// away goes on under its own record and ends there once; a game the records count as ended
// never comes back; a kept game of another board stays, and a tab removes only what it kept.

#include "Headless.h"

#include "Actions.h"
#include "FieldMap.h"
#include "GameRecords.h"
#include "GameState.h"
#include "Journal.h"
#include "Pause.h"
#include "RecordsText.h"
#include "SavedGame.h"
#include "StoredFiles.h"

#include <SDL.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::string FileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string KeptGamePath() {
    return StoredFilePath("game.sav");
}

bool KeptGameExists() {
    return std::filesystem::exists(KeptGamePath());
}

// What --records prints.
std::string RecordsPrinted() {
    return RecordsText(ReadJournal(FileText(mRecordsPath)).book);
}

// A game begun in the middle of the board, 30 s played, kept as the page is hidden; then the
// page goes away without another word (a reload, a closed or discarded tab) and a new one
// starts: it knows nothing of the game but what the files hold.
void KeepAGameAndStartAnew() {
    OpenAt(4, 4);
    ASSERT_TRUE(mMapInitialized && !mGameOver);
    mGameStartTicks -= 30000;
    PauseAndSaveGame();
    ASSERT_TRUE(KeptGameExists());
    const std::string recordsPath = mRecordsPath;
    mRecordsPath.clear(); // the page went away: its running game ends unrecorded
    ResetGame();
    mRecordsPath = recordsPath;
    LoadRecords();
}

class KeptGameTest : public GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        std::filesystem::remove(mRecordsPath);
        std::filesystem::remove(KeptGamePath());
        LoadRecords();
    }
};

TEST_F(KeptGameTest, AResumedGameWonIsRecordedOnceWithItsWholeTimeAnd3BV) {
    KeepAGameAndStartAnew();
    LoadSavedGame();
    ASSERT_TRUE(mGamePaused);
    const int threeBV = CurrentThreeBV();
    ResumeGame(SDL_GetTicks());
    WinGame();
    ASSERT_TRUE(mGameWon);
    const int hundredths = static_cast<int>(GetElapsedMs() / 10);
    EXPECT_GE(hundredths, 3000);

    const std::string printed = RecordsPrinted();
    EXPECT_NE(printed.find("played 1, won 1 (100 %)"), std::string::npos) << printed;
    const JournalContents journal = ReadJournal(FileText(mRecordsPath));
    const BoardRecords* stored = journal.book.find(CurrentRecordBoard());
    ASSERT_NE(stored, nullptr);
    ASSERT_EQ(stored->best.size(), 1u);
    EXPECT_EQ(stored->best[0].hundredths, hundredths);
    EXPECT_EQ(stored->best[0].threeBV, threeBV);
    // The run's own view counts it once too, not also as the unfinished game it was at start-up.
    const BoardRecords* shown = CurrentBoardRecords();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->played, 1);
    EXPECT_EQ(shown->won, 1);
    DropEndedSavedGame(); // as the next frame does
    EXPECT_FALSE(KeptGameExists());
}

TEST_F(KeptGameTest, QuittingAResumedGameLeavesNothingToResume) {
    KeepAGameAndStartAnew();
    LoadSavedGame();
    ASSERT_TRUE(mGamePaused);
    QuitGameInProgress();
    EXPECT_FALSE(KeptGameExists());
    EXPECT_NE(RecordsPrinted().find("played 1, won 0 (0 %)"), std::string::npos);

    ResetGame();
    LoadSavedGame();
    EXPECT_FALSE(mMapInitialized);
}

// Kept by one window, then quit in another that had taken it over: the records end it.
TEST_F(KeptGameTest, AKeptGameTheRecordsCountAsEndedNeverComesBack) {
    KeepAGameAndStartAnew();
    const std::string kept = FileText(KeptGamePath());
    LoadSavedGame();
    QuitGameInProgress();
    std::ofstream(KeptGamePath(), std::ios::binary) << kept;

    ResetGame();
    LoadRecords();
    LoadSavedGame();
    EXPECT_FALSE(mMapInitialized);
    EXPECT_FALSE(KeptGameExists());
    EXPECT_NE(RecordsPrinted().find("played 1, won 0 (0 %)"), std::string::npos);
}

TEST_F(KeptGameTest, AKeptGameOfAnotherBoardStaysAndCountsAsNotWonUntilItComesBack) {
    KeepAGameAndStartAnew();
    SelectDifficulty(1);
    LoadSavedGame();
    EXPECT_FALSE(mMapInitialized);
    EXPECT_TRUE(KeptGameExists());
    EXPECT_NE(RecordsPrinted().find("played 1, won 0 (0 %)"), std::string::npos);

    SelectDifficulty(0);
    LoadSavedGame();
    ASSERT_TRUE(mGamePaused);
    ResumeGame(SDL_GetTicks());
    WinGame();
    ASSERT_TRUE(mGameWon);
    EXPECT_NE(RecordsPrinted().find("played 1, won 1 (100 %)"), std::string::npos);
}

// Another window kept its own game after this one stored its own: ending this one's game
// leaves the other's.
TEST_F(KeptGameTest, AGameEndingRemovesOnlyTheKeptGameItStoredItself) {
    OpenAt(4, 4);
    PauseAndSaveGame();
    const std::string other = "kept by another window\n";
    std::ofstream(KeptGamePath(), std::ios::binary) << other;
    ResetGame();
    DropEndedSavedGame();
    EXPECT_EQ(FileText(KeptGamePath()), other);
    QuitGameInProgress();
    EXPECT_EQ(FileText(KeptGamePath()), other);
}

} // namespace

/*
 * Checks that a running game survives being turned into text and back, both in memory and through
 * the file game.sav. The helpers build one known Beginner position whose text is GAME, so the
 * tests can compare whole strings and cell lists exactly. One parameterised suite restores edited
 * copies of GAME and expects a refused text to leave the fresh board alone; another changes a
 * stored game and expects its file to go once that game has ended. The game is global state, so
 * the fixture clears the stored game before each test, and tests reset the board between steps.
 */
#include "Headless.h"

#include "Actions.h"
#include "DeploymentRuntime.h"
#include "FieldMap.h"
#include "GameState.h"
#include "Pause.h"
#include "SavedGame.h"
#include "StoredFiles.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Beginner with its ten mines at the bottom and the right; the top left corner uncovered, a
// flag and a question mark on mines, a wrong flag and a question mark on safe cells, flag mode
// on and 12.345 s played. ResetToDefaults chose no-guess off and question marks on.
const std::string HEADER = "tessark-game 1\n"
                           "difficulty 0\n"
                           "size 9 9 10\n"
                           "no_guess 0\n"
                           "question_marks 1\n"
                           "flag_mode 1\n"
                           "played 12345\n";
// A lower case letter or a dot stands for a safe cell, a capital or a star for a mine: o is
// uncovered, f and F are flags, q and Q question marks. The mines are the Q in the eighth row and
// the nine cells of the last, 1 + 9 = 10 as in the size line.
const std::string ROWS = "ooo......\n"
                         "ooo...f..\n"
                         "ooo......\n"
                         "......q..\n"
                         ".........\n"
                         ".........\n"
                         ".........\n"
                         "........Q\n"
                         "F********\n";
// No record runs for a board built by hand.
const std::string GAME = HEADER + ROWS + "record 0000000000000000\n";

// Builds in the live game the position that GAME spells, and leaves it paused. Any change here
// needs the same change in HEADER or ROWS.
void PlayTheSavedGame() {
    BuildBoard(BEGINNER_MINES);
    // The states are set directly because playing would uncover more: these nine cells have no
    // mine beside them, so an ordinary opening would spread past the 3 by 3 corner.
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 3; ++x) {
            mMap->map(x, y).setState(FIELD_STATE_OPEN);
        }
    }
    mMap->map(6, 1).setMark(FIELD_MARK_FLAG);
    mMap->map(6, 3).setMark(FIELD_MARK_QUESTION);
    mMap->map(8, 7).setMark(FIELD_MARK_QUESTION);
    mMap->map(0, 8).setMark(FIELD_MARK_FLAG);
    mFlagMode = true;
    // The pause is set from this start value and not from a second SDL_GetTicks call, which could
    // be a millisecond later and turn "played 12345" into 12346. Early in a run the unsigned
    // subtraction wraps, but adding 12345 wraps it back.
    mGameStartTicks = SDL_GetTicks() - 12345;
    // Frozen at that moment, as the page's hiding leaves it before the game is stored.
    PauseGame(mGameStartTicks + 12345);
}

// The value is compared along with state and mark, so a mine restored in the wrong place shows
// even while it is covered.
struct CellState {
    int value, state, mark;
    bool operator==(const CellState& o) const {
        return value == o.value && state == o.state && mark == o.mark;
    }
};

// Goes row by row, the order of the saved rows. Lists from boards of different sizes differ in
// length or order.
std::vector<CellState> Cells() {
    std::vector<CellState> cells;
    for (int y = 0; y < MapHeight(); ++y) {
        for (int x = 0; x < MapWidth(); ++x) {
            const Field& f = mMap->map(x, y);
            cells.push_back({f.getValue(), f.getState(), f.getMark()});
        }
    }
    return cells;
}

std::string SavedGamePath() {
    return StoredFilePath("game.sav");
}

bool SavedGameFileExists() {
    return std::filesystem::exists(SavedGamePath());
}

// A missing file reads as an empty string, so comparing with GAME also proves that the file
// exists. Binary mode keeps line ends as they are stored.
std::string SavedGameFile() {
    std::ifstream in(SavedGamePath(), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The temporary stream closes at the end of the statement, so the text is completely written
// before a test loads it.
void WriteSavedGameFile(const std::string& text) {
    std::ofstream(SavedGamePath(), std::ios::binary) << text;
}

class SavedGameTest : public GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        // No game is in progress: a stored one of an earlier test is dropped.
        DropEndedSavedGame();
        // With an error code, a removal that fails does not throw and end the test here.
        std::error_code ignored;
        std::filesystem::remove(SavedGamePath(), ignored);
    }
    // The switch is global: left on after the tour's test, it would keep later tests from loading
    // and storing.
    void TearDown() override { deploymentOptions.testmode = false; }
};

TEST_F(SavedGameTest, WritesOneLetterPerCellAfterTheBoardAndOptions) {
    PlayTheSavedGame();
    EXPECT_EQ(SavedGameText(), GAME);
}

TEST_F(SavedGameTest, ComesBackPausedOnTheSameCellsMarksTimeAndMode) {
    PlayTheSavedGame();
    const std::vector<CellState> cells = Cells();
    ResetGame();
    // Cleared by hand so that the check below can only pass if the restored text turned flag mode
    // on again.
    mFlagMode = false;
    ASSERT_TRUE(RestoreSavedGame(GAME));
    EXPECT_TRUE(Cells() == cells);
    EXPECT_TRUE(mMapInitialized);
    EXPECT_FALSE(mGameOver);
    EXPECT_TRUE(mFlagMode);
    EXPECT_TRUE(mGamePaused);
    // An exact time can be expected only because the game comes back paused; a running clock could
    // have moved on.
    EXPECT_EQ(GetElapsedMs(), 12345u);
    EXPECT_EQ(SavedGameText(), GAME);
}

// The saved game with its first `from` replaced; unchanged (and then restored, which fails
// the case) when there is none.
std::string Edited(const std::string& from, const std::string& to) {
    std::string text = GAME;
    const std::size_t at = text.find(from);
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

// The text with every letter of `from` replaced by `to`.
std::string Everywhere(const std::string& text, const std::string& from, const std::string& to) {
    std::string result;
    for (const char c : text) {
        // Each character of `from` is matched singly, and `to` may be longer: "\n" to "\r\n"
        // lengthens every line, while ".fq" to "o" uncovers three kinds of cell at once.
        result += from.find(c) != std::string::npos ? to : std::string(1, c);
    }
    return result;
}

struct Text {
    const char* name;
    std::string text;
    bool restored;
};

// GoogleTest prints a parameter through this operator, so a failure shows the case's name instead
// of raw bytes.
std::ostream& operator<<(std::ostream& out, const Text& t) {
    return out << t.name;
}

class SavedTextTest : public SavedGameTest, public ::testing::WithParamInterface<Text> {};

TEST_P(SavedTextTest, OnlyAWholeGameOfThisBoardComesBack) {
    const Text& t = GetParam();
    EXPECT_EQ(RestoreSavedGame(t.text), t.restored);
    if (!t.restored) {
        // Nothing changed: still the fresh board of ResetToDefaults.
        EXPECT_FALSE(mMapInitialized);
        EXPECT_FALSE(mGamePaused);
        EXPECT_FALSE(mFlagMode);
        // The map is checked besides the switches, since a text refused halfway, say for its mine
        // count, could already have put cells on the board.
        EXPECT_EQ(mMap->getStateValue(-1, FIELD_STATE_OPEN), 0);
        EXPECT_EQ(mMap->getStateValue(FIELD_VALUE_BOMB, -1), 0);
        EXPECT_EQ(mMap->getMarks(), 0);
    }
}

// The third row has the same text, but Edited replaces only the first match, so edits of this row
// change the top one.
const std::string FIRST_ROW = "ooo......\n";
const std::string LAST_ROW = "F********\n";

// Each refused text should break one rule. The mine cases keep nine letters per row and change
// only the count, to 11 or 9. The ten-digit time would still fit a 32-bit int, yet must be
// refused. The zero byte needs the explicit length 10, or the string would end at "ooo..".
INSTANTIATE_TEST_SUITE_P(
    Edits, SavedTextTest,
    ::testing::Values(
        Text{"as written", GAME, true},
        Text{"without the last line end", GAME.substr(0, GAME.size() - 1), true},
        Text{"empty", "", false}, Text{"another version", Edited("game 1", "game 2"), false},
        Text{"a line missing", Edited("flag_mode 1\n", ""), false},
        Text{"two lines swapped",
             Edited("no_guess 0\nquestion_marks 1", "question_marks 1\nno_guess 0"), false},
        Text{"a space at a line end", Edited("9 9 10", "9 9 10 "), true},
        Text{"two spaces", Edited("size 9", "size  9"), true},
        Text{"a negative time", Edited("12345", "-12345"), false},
        Text{"a signed time", Edited("12345", "+12345"), true},
        Text{"ten digits", Edited("12345", "1234567890"), false},
        Text{"Windows line ends", Everywhere(GAME, "\n", "\r\n"), true},
        Text{"another board", Edited("difficulty 0", "difficulty 1"), false},
        Text{"another size", Edited("size 9 9", "size 9 8"), false},
        Text{"another mine count", Edited("9 9 10", "9 9 11"), false},
        Text{"no-guess on", Edited("no_guess 0", "no_guess 1"), false},
        Text{"question marks off", Edited("question_marks 1", "question_marks 0"), false},
        Text{"a switch of 2", Edited("flag_mode 1", "flag_mode 2"), false},
        Text{"a short row", Edited(FIRST_ROW, "ooo.....\n"), false},
        Text{"a long row", Edited(FIRST_ROW, "ooo.......\n"), false},
        Text{"a row missing", Edited(LAST_ROW, ""), false},
        Text{"a row too many", GAME + LAST_ROW, false},
        Text{"text after the rows", GAME + "x", false},
        Text{"an unknown letter", Edited(FIRST_ROW, "ooo..x...\n"), false},
        Text{"a zero byte", Edited(FIRST_ROW, std::string("ooo..\0...\n", 10)), false},
        Text{"a mine too many", Edited(FIRST_ROW, "ooo.....*\n"), false},
        Text{"a mine too few", Edited(LAST_ROW, "F*******.\n"), false},
        Text{"nothing uncovered", HEADER + Everywhere(ROWS, "o", "."), false},
        Text{"every safe cell uncovered", HEADER + Everywhere(ROWS, ".fq", "o"), false}));

TEST_F(SavedGameTest, LoadingRestoresAGoodFileAndRemovesABadOne) {
    WriteSavedGameFile(GAME);
    LoadSavedGame();
    EXPECT_TRUE(mGamePaused);
    EXPECT_TRUE(SavedGameFileExists());

    // Without this reset the game restored above would still be on the board and hide whether the
    // bad file was refused.
    ResetToDefaults();
    WriteSavedGameFile(Edited("ooo......\n", "ooo..x...\n"));
    LoadSavedGame();
    EXPECT_FALSE(mMapInitialized);
    EXPECT_FALSE(SavedGameFileExists());

    // The file is gone by now, so this covers loading when nothing is stored.
    LoadSavedGame();
    EXPECT_FALSE(mMapInitialized);
}

TEST_F(SavedGameTest, TheTourNeitherReadsNorWritesIt) {
    deploymentOptions.testmode = true;
    WriteSavedGameFile(GAME);
    LoadSavedGame();
    EXPECT_FALSE(mMapInitialized);
    PlayTheSavedGame();
    // Makes the live game differ from GAME in its flag_mode line; otherwise a forbidden write
    // would store the same text and go unnoticed.
    mFlagMode = false;
    SaveGameInProgress();
    EXPECT_EQ(SavedGameFile(), GAME);
}

TEST_F(SavedGameTest, HidingStoresTheGameInProgressAndDropsItOnceNoneIs) {
    SaveGameInProgress();
    EXPECT_FALSE(SavedGameFileExists());
    PlayTheSavedGame();
    SaveGameInProgress();
    EXPECT_EQ(SavedGameFile(), GAME);
    // The reset alone is not expected to touch the file here; the next store finds no game in
    // progress and removes it.
    ResetGame();
    SaveGameInProgress();
    EXPECT_FALSE(SavedGameFileExists());
}

struct Ending {
    const char* name;
    std::function<void()> change;
    bool dropped;
};

std::ostream& operator<<(std::ostream& out, const Ending& e) {
    return out << e.name;
}

class EndingTest : public SavedGameTest, public ::testing::WithParamInterface<Ending> {};

TEST_P(EndingTest, TheStoredGameGoesOnceItHasEnded) {
    const Ending& e = GetParam();
    PlayTheSavedGame();
    SaveGameInProgress();
    // Stops the case if nothing was stored, because a file that never existed would look like one
    // that was dropped.
    ASSERT_TRUE(SavedGameFileExists());
    e.change();
    DropEndedSavedGame();
    EXPECT_EQ(SavedGameFileExists(), !e.dropped);
}

INSTANTIATE_TEST_SUITE_P(Changes, EndingTest,
                         ::testing::Values(Ending{"the game goes on", [] { OpenAt(3, 0); }, false},
                                           Ending{"won",
                                                  [] {
                                                      // A mark could keep its safe cell covered. With both
                                                      // gone, opening (3, 3), which has no mine beside it,
                                                      // spreads to all 71 safe cells and wins in one move.
                                                      mMap->map(6, 1).setMark(FIELD_MARK_NONE);
                                                      mMap->map(6, 3).setMark(FIELD_MARK_NONE);
                                                      OpenAt(3, 3);
                                                  },
                                                  true},
                                           Ending{"lost", [] { OpenAt(1, 8); }, true},
                                           Ending{"a new game", [] { ResetGame(); }, true},
                                           Ending{"another board", [] { SelectDifficulty(1); },
                                                  true},
                                           Ending{"a new game begun at once",
                                                  [] {
                                                      // A game is in progress again when the check runs,
                                                      // so the stored game must be told apart from the
                                                      // current one; asking only whether some game is
                                                      // running would keep the old file.
                                                      ResetGame();
                                                      OpenAt(4, 4);
                                                  },
                                                  true}));

} // namespace

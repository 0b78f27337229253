/*
 * Plays short games and checks the journal they leave on disk and the records computed from it.
 * The first uncovering adds a start line, and the end of the game adds a won, lost or left line
 * with the same id; a start without an end still counts as played. A line holds kind, id, date,
 * board name, width, height, mines and no-guess mode, and a win adds its time and 3BV. Some tests
 * write the file by hand, which has to happen before LoadRecords reads it.
 */
#include "Headless.h"

#include "Actions.h"
#include "FieldMap.h"
#include "GameRecords.h"
#include "GameState.h"
#include "Input.h"
#include "Journal.h"

#include <SDL.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::string JournalText() {
    std::ifstream in(mRecordsPath, std::ios::binary);
    std::ostringstream text;
    // A file that does not exist yet gives an empty string, so the tests need no separate check
    // for it.
    text << in.rdbuf();
    return text.str();
}

// The words of each line of the journal.
std::vector<std::vector<std::string>> JournalLines() {
    std::vector<std::vector<std::string>> lines;
    std::istringstream text(JournalText());
    for (std::string line; std::getline(text, line);) {
        std::istringstream words(line);
        lines.emplace_back();
        for (std::string word; words >> word;) {
            lines.back().push_back(word);
        }
    }
    return lines;
}

std::vector<std::string> Kinds() {
    std::vector<std::string> kinds;
    for (const auto& words : JournalLines()) {
        // A blank line has no words, and words[0] would then be out of range.
        kinds.push_back(words.empty() ? "" : words[0]);
    }
    return kinds;
}

// The first uncovering in the middle of the board places the mines (plainly: no-guess is off).
void StartGame() {
    OpenAt(MapWidth() / 2, MapHeight() / 2);
}

void LoseGame() {
    // The loop has no end of its own, so mines must have been placed by StartGame first. Cells are
    // numbered row by row: on 9 columns, index 13 is column 4 of row 1.
    for (int cell = 0;; ++cell) {
        if ((*mMap)[cell].getValue() == FIELD_VALUE_BOMB) {
            OpenAt(cell % MapWidth(), cell / MapWidth());
            return;
        }
    }
}

// Each test starts with no records at all.
class RecordsTest : public GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        std::filesystem::remove(mRecordsPath);
        // Removing the file is not enough: the records already in memory have to be replaced by an
        // empty set as well.
        LoadRecords();
    }
};

TEST_F(RecordsTest, AWinAddsItsTimeFromTheClockAndThe3BVOfTheLayoutPlacedAtTheStart) {
    StartGame();
    ASSERT_TRUE(mMapInitialized);
    EXPECT_EQ(Kinds(), std::vector<std::string>{"start"});
    // Read while the game is running, so that the win is compared with the layout as it was
    // placed.
    const int threeBV = CurrentThreeBV();
    WinGame();
    ASSERT_TRUE(mGameWon);
    const auto lines = JournalLines();
    ASSERT_EQ(lines.size(), 2u);
    const std::vector<std::string>& won = lines[1];
    ASSERT_EQ(won.size(), 10u);
    EXPECT_EQ(won[0], "won");
    EXPECT_EQ(won[1], lines[0][1]) << "the end carries the id of the start";
    EXPECT_TRUE(std::regex_match(won[2], std::regex("[0-9]{4}-[0-9]{2}-[0-9]{2}"))) << won[2];
    EXPECT_EQ(std::vector<std::string>(won.begin() + 3, won.begin() + 8),
              (std::vector<std::string>{"Beginner", "9", "9", "10", "off"}));
    // The journal keeps hundredths of a second, cut off: 12345 ms is written as 1234. The clock
    // stands still after the win, so reading it again gives the same time.
    EXPECT_EQ(won[8], std::to_string(GetElapsedMs() / 10));
    EXPECT_EQ(won[9], std::to_string(threeBV));

    const BoardRecords* records = CurrentBoardRecords();
    ASSERT_NE(records, nullptr);
    EXPECT_EQ(records->played, 1);
    EXPECT_EQ(records->won, 1);
    ASSERT_EQ(records->best.size(), 1u);
    EXPECT_EQ(records->best[0].threeBV, threeBV);
    EXPECT_EQ(records->best[0].date, won[2]);
}

TEST_F(RecordsTest, ALossEndsTheStreak) {
    for (int game = 0; game < 3; ++game) {
        StartGame();
        // Two wins, then a loss: the streak falls back to 0 while the longest stays 2. Pressing R
        // after a finished game adds no left line.
        game < 2 ? WinGame() : LoseGame();
        ProcessKey(KeyPress(SDLK_r));
    }
    EXPECT_EQ(Kinds(), (std::vector<std::string>{"start", "won", "start", "won", "start", "lost"}));
    const BoardRecords* records = CurrentBoardRecords();
    ASSERT_NE(records, nullptr);
    EXPECT_EQ(records->played, 3);
    EXPECT_EQ(records->won, 2);
    EXPECT_EQ(records->streak, 0);
    EXPECT_EQ(records->longestStreak, 2);
}

struct Leaving {
    const char* name;
    int preset;                   // chosen before the game starts
    std::function<void()> action; // during the game
    bool leaves;
};

void Key(SDL_Keycode key, Uint16 mod = KMOD_NONE) {
    ProcessKey(KeyPress(key, mod));
}

// Preset 0 is Beginner and 3 is Custom. Keys that resize the board or change its mines drop the
// game on Custom alone; on another preset the game goes on. Options, marks and a look at the
// records never end a game.
const Leaving kLeavings[] = {
    {"R", 0, [] { Key(SDLK_r); }, true},
    {"F2", 0, [] { Key(SDLK_F2); }, true},
    {"a click on the face", 0, [] { Click(90, 28); }, true},
    {"a tap on the face", 0, [] { Tap(90, 28); }, true},
    {"the same board again", 0, [] { Key(SDLK_1); }, true},
    {"another board", 0, [] { Key(SDLK_3); }, true},
    {"Custom", 1, [] { Key(SDLK_4); }, true},
    {"N", 0, [] { Key(SDLK_n); }, true},
    {"a wider Custom board", 3, [] { Key(SDLK_RIGHT, KMOD_LCTRL); }, true},
    {"a shorter Custom board", 3, [] { Key(SDLK_UP, KMOD_RCTRL); }, true},
    {"a Custom mine more", 3, [] { Key(SDLK_PLUS); }, true},
    {"a Custom mine less", 3, [] { Key(SDLK_KP_MINUS); }, true},
    {"Ctrl+Right off Custom moves the cursor", 0, [] { Key(SDLK_RIGHT, KMOD_LCTRL); }, false},
    {"+ off Custom", 2, [] { Key(SDLK_EQUALS); }, false},
    {"option keys", 0,
     [] {
         Key(SDLK_s);
         Key(SDLK_m);
         Key(SDLK_SLASH);
     },
     false},
    {"the records view", 0,
     [] {
         Key(SDLK_t);
         Key(SDLK_t);
     },
     false},
    {"a mark", 0, [] { Click(10, 66, SDL_BUTTON_RIGHT); }, false},
};

TEST_F(RecordsTest, EveryWayOfDroppingAGameCountsItAsPlayedAndNotWon) {
    for (const Leaving& leaving : kLeavings) {
        SCOPED_TRACE(leaving.name);
        // The cases share one test, so options and Custom sizes changed by the case before have to
        // be undone here.
        ResetToDefaults();
        SelectDifficulty(leaving.preset);
        std::filesystem::remove(mRecordsPath);
        LoadRecords();
        StartGame();
        // Kept from before the action, which may switch to another board; the dropped game still
        // belongs to this one.
        const RecordBoard board = CurrentRecordBoard();
        leaving.action();
        if (!leaving.leaves) {
            EXPECT_EQ(Kinds(), std::vector<std::string>{"start"});
            EXPECT_TRUE(mMapInitialized && !mGameOver);
            continue;
        }
        EXPECT_EQ(Kinds(), (std::vector<std::string>{"start", "left"}));
        const JournalContents read = ReadJournal(JournalText());
        const BoardRecords* records = read.book.find(board);
        ASSERT_NE(records, nullptr);
        EXPECT_EQ(records->played, 1);
        EXPECT_EQ(records->won, 0);
    }
}

TEST_F(RecordsTest, AGameThatNeverHadItsFirstUncoveringIsNotRecorded) {
    Click(10, 66, SDL_BUTTON_RIGHT);
    Key(SDLK_r);
    Key(SDLK_2);
    Key(SDLK_n);
    // A marked cell is not uncovered, so no game starts.
    mMap->map(4, 4).setMark(FIELD_MARK_FLAG);
    OpenAt(4, 4);
    Key(SDLK_r);
    EXPECT_EQ(JournalText(), "");
}

TEST_F(RecordsTest, BoardsAndModesAreKeptApart) {
    const struct {
        int preset;
        bool noGuess;
    } games[] = {{0, false}, {0, true}, {3, false}, {0, false}};
    for (const auto& game : games) {
        SelectDifficulty(game.preset);
        // Set before StartGame, because the first uncovering places the mines and writes the mode
        // into the journal.
        mNoGuess = game.noGuess;
        StartGame();
        WinGame();
    }
    const RecordBook book = ReadJournal(JournalText()).book;
    // In the order of the boards below: the plain Beginner board was won twice, and the two others
    // once.
    const int wins[] = {2, 1, 1};
    int n = 0;
    for (const RecordBoard& board :
         {RecordBoard{"Beginner", 9, 9, 10, false}, RecordBoard{"Beginner", 9, 9, 10, true},
          RecordBoard{"Custom", 20, 20, 60, false}}) {
        ASSERT_NE(book.find(board), nullptr) << board.name << board.noGuess;
        EXPECT_EQ(book.find(board)->won, wins[n++]);
    }
    EXPECT_EQ(book.boards().size(), 3u);
}

// What the log receives while the records load.
struct LogCapture {
    LogCapture() {
        // The previous output function is saved here and restored by the destructor, so the
        // capture ends with the test's scope. SDL holds a pointer to lines, so the object must
        // stay where it was built.
        SDL_LogGetOutputFunction(&mFunction, &mData);
        SDL_LogSetOutputFunction(
            [](void* lines, int, SDL_LogPriority priority, const char* message) {
                static_cast<std::vector<std::string>*>(lines)->push_back(
                    (priority == SDL_LOG_PRIORITY_WARN ? "WARN " : "other ") +
                    std::string(message));
            },
            &lines);
    }
    ~LogCapture() { SDL_LogSetOutputFunction(mFunction, mData); }
    std::vector<std::string> lines;

  private:
    SDL_LogOutputFunction mFunction = nullptr;
    void* mData = nullptr;
};

// Its id differs from that of kWon, so the win does not finish this game.
const std::string kStart = "start 00000000000000aa 2026-12-16 Beginner 9 9 10 off\n";
const std::string kWon = "won 00000000000000bb 2026-12-16 Beginner 9 9 10 off 1234 25\n";

TEST_F(RecordsTest, AtStartUpAGameAProcessNeverFinishedCountsAsPlayedAndNotWon) {
    // The temporary stream closes at the end of the statement, so the text is on disk before
    // LoadRecords opens the file.
    std::ofstream(mRecordsPath) << kWon << kStart;
    LoadRecords();
    const BoardRecords* records = CurrentBoardRecords();
    ASSERT_NE(records, nullptr);
    EXPECT_EQ(records->played, 2);
    EXPECT_EQ(records->won, 1);
    EXPECT_EQ(records->streak, 0);
}

TEST_F(RecordsTest, EachDamagedOrUnknownLineIsOneWarningAndTheRestLoads) {
    // This line has month 13 and stops after the date, so it is a damaged win; medal is no known
    // kind. The two good lines around them still give two games played.
    std::ofstream(mRecordsPath) << kWon << "won 00000000000000cc 2026-13-16\n"
                                << "medal 1\n"
                                << kStart;
    LogCapture log;
    LoadRecords();
    EXPECT_EQ(log.lines,
              (std::vector<std::string>{"WARN Records file line 2 skipped: damaged",
                                        "WARN Records file line 3 skipped: not a records line"}));
    ASSERT_NE(CurrentBoardRecords(), nullptr);
    EXPECT_EQ(CurrentBoardRecords()->played, 2);
}

// A line cut short by a kill or a full disk stays one skipped line: the next line does not
// join it.
TEST_F(RecordsTest, AfterALineCutShortTheNextGameStartsOnALineOfItsOwn) {
    // No newline at the end: appended directly, the next start line would become part of this one,
    // and that game would be lost.
    std::ofstream(mRecordsPath) << kWon << "won 00000000000000dd 2026-12-1";
    LoadRecords();
    StartGame();
    LoseGame();
    const JournalContents read = ReadJournal(JournalText());
    ASSERT_EQ(read.skipped.size(), 1u);
    EXPECT_EQ(read.skipped[0].number, 2u);
    ASSERT_NE(read.book.find(CurrentRecordBoard()), nullptr);
    EXPECT_EQ(read.book.find(CurrentRecordBoard())->played, 2);
}

} // namespace

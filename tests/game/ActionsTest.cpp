/*
 * Tests the player's actions by calling them directly on a small board and then reading the game's
 * global state: the map, the start and end ticks, and the flags for won and lost. Tests either let
 * the first uncovering lay the mines or lay them with BuildBoard, and may set cell states by hand
 * to reach a position one move before the outcome. Tables of cases run through parameterized
 * tests, whose stream operators make a failing case readable. The last test goes through the SDL
 * event queue and a frame instead, because it is about the time stamps of clicks.
 */
#include "Headless.h"

#include "Actions.h"
#include "Drawing.h"
#include "FieldMap.h"
#include "Frame.h"
#include "GameState.h"
#include "LogCapture.h"
#include "NoGuessChecker.h"
#include "Window.h"

#include <cstdlib>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace {

struct FirstUncover {
    bool noGuess;
    int x;
    int y;
};

std::ostream& operator<<(std::ostream& out, const FirstUncover& c) {
    return out << (c.noGuess ? "no-guess " : "plain ") << c.x << "," << c.y;
}

class FirstUncoverTest : public GameTest, public ::testing::WithParamInterface<FirstUncover> {};

TEST_P(FirstUncoverTest, KeepsTheSquareAroundTheCellFreeAndStartsTheClock) {
    const FirstUncover c = GetParam();
    mNoGuess = c.noGuess;
    // The start tick cannot be known exactly, so it is bounded by one reading before the click and
    // one after it.
    const Uint32 before = SDL_GetTicks();
    OpenAt(c.x, c.y);
    ASSERT_TRUE(mMapInitialized);
    EXPECT_GE(mGameStartTicks, before);
    EXPECT_LE(mGameStartTicks, SDL_GetTicks());
    // The -1 leaves the state open, so this counts mines whether their cells are open or closed.
    EXPECT_EQ(mMap->getStateValue(FIELD_VALUE_BOMB, -1), BombCount());
    EXPECT_EQ(mMap->map(c.x, c.y).getState(), FIELD_STATE_OPEN);
    EXPECT_FALSE(mGameOver);
    for (int y = 0; y < MapHeight(); ++y) {
        for (int x = 0; x < MapWidth(); ++x) {
            // The square is clipped at the border: around (4, 4) it has nine cells, around (0, 0)
            // just four.
            if (std::abs(x - c.x) <= 1 && std::abs(y - c.y) <= 1) {
                EXPECT_NE(mMap->map(x, y).getValue(), FIELD_VALUE_BOMB) << x << "," << y;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Cells, FirstUncoverTest,
                         ::testing::Values(FirstUncover{false, 4, 4}, FirstUncover{false, 0, 0},
                                           FirstUncover{false, 8, 8}, FirstUncover{true, 4, 4},
                                           FirstUncover{true, 0, 8}));

class MarkedCellTest : public GameTest, public ::testing::WithParamInterface<int> {};

TEST_P(MarkedCellTest, CannotBeUncoveredNotEvenFirst) {
    mMap->map(3, 3).setMark(GetParam());
    OpenAt(3, 3);
    // The mines are laid by the first uncovering, so a refused one must leave the board without
    // mines and the clock at 0.
    EXPECT_FALSE(mMapInitialized);
    EXPECT_EQ(GetElapsedSeconds(), 0);
    EXPECT_EQ(mGameStartTicks, 0u);
    EXPECT_EQ(mMap->map(3, 3).getState(), FIELD_STATE_CLOSED);
    EXPECT_EQ(mMap->getStateValue(FIELD_VALUE_BOMB, -1), 0);
}

INSTANTIATE_TEST_SUITE_P(Marks, MarkedCellTest,
                         ::testing::Values(FIELD_MARK_FLAG, FIELD_MARK_QUESTION));

TEST_F(GameTest, MarksSetBeforeTheFirstUncoveringVanish) {
    for (const int x : {0, 2, 8}) {
        ToggleMarkAt(x, 0);
    }
    ASSERT_EQ(mMap->getMarks(), 3);
    OpenAt(4, 6);
    EXPECT_TRUE(mMapInitialized);
    EXPECT_EQ(mMap->getMarks(), 0);
}

TEST_F(GameTest, MarkCycleFollowsTheQuestionMarkOption) {
    const struct {
        bool questionMarks;
        int marks[3];
    } cases[] = {
        {true, {FIELD_MARK_FLAG, FIELD_MARK_QUESTION, FIELD_MARK_NONE}},
        {false, {FIELD_MARK_FLAG, FIELD_MARK_NONE, FIELD_MARK_FLAG}},
    };
    for (const auto& c : cases) {
        mQuestionMarks = c.questionMarks;
        // The case without question marks ends on a flag, so the cell is cleared to make a case
        // start from no mark whatever ran before it.
        mMap->map(1, 1).setMark(FIELD_MARK_NONE);
        for (const int expected : c.marks) {
            ToggleMarkAt(1, 1);
            EXPECT_EQ(mMap->map(1, 1).getMark(), expected) << c.questionMarks;
        }
    }
    // An opened cell takes no mark, so the toggle must leave it as it is.
    mMap->map(2, 2).setState(FIELD_STATE_OPEN);
    ToggleMarkAt(2, 2);
    EXPECT_EQ(mMap->map(2, 2).getMark(), FIELD_MARK_NONE);
}

TEST_F(GameTest, ChordWithAWrongFlagLoses) {
    const Cells mines = {{0, 0}, {8, 8}, {8, 0}};
    BuildBoard(mines);
    mMap->map(1, 1).setState(FIELD_STATE_OPEN); // shows 1: the mine at (0, 0)
    mMap->map(2, 2).setMark(FIELD_MARK_FLAG);   // wrong: no mine there
    // One flag beside a 1 satisfies the number, so the chord opens the other neighbours, and (0,
    // 0) among them is a mine.
    OpenAt(1, 1);
    EXPECT_TRUE(mGameOver);
    EXPECT_TRUE(mGameLost);
    EXPECT_FALSE(mGameWon);
    EXPECT_NE(mGameEndTicks, 0u);
    // The loss uncovers the far mines at (8, 8) and (8, 0) too, not just the one that was hit.
    for (const auto& [x, y] : mines) {
        EXPECT_EQ(mMap->map(x, y).getState(), FIELD_STATE_OPEN);
    }
}

TEST_F(GameTest, ChordWithTooFewFlagsDoesNothing) {
    BuildBoard({{0, 0}, {8, 8}});
    mMap->map(1, 1).setState(FIELD_STATE_OPEN);
    // The cell shows 1 and has no flag beside it, so the chord must not open anything: the one
    // open cell stays the only one.
    OpenAt(1, 1);
    EXPECT_FALSE(mGameOver);
    EXPECT_EQ(mMap->getStateValue(-1, FIELD_STATE_OPEN), 1);
}

// Beginner's ten mines: the bottom row and the cell above its right end.
void OpenAllSafeCellsBut(int lastX, int lastY) {
    for (int y = 0; y < MapHeight(); ++y) {
        for (int x = 0; x < MapWidth(); ++x) {
            // Writes the state straight into the cell, which passes by the win check, so the game
            // is still running when the test opens the cell left out.
            if (mMap->map(x, y).getValue() != FIELD_VALUE_BOMB && (x != lastX || y != lastY)) {
                mMap->map(x, y).setState(FIELD_STATE_OPEN);
            }
        }
    }
}

TEST_F(GameTest, TheLastSafeCellWinsWithoutFlags) {
    BuildBoard(BEGINNER_MINES);
    OpenAllSafeCellsBut(0, 7);
    // This cell touches the mines at (0, 8) and (1, 8), so it is a numbered cell and the win comes
    // from opening it alone.
    OpenAt(0, 7);
    EXPECT_TRUE(mGameOver);
    EXPECT_TRUE(mGameWon);
    EXPECT_FALSE(mGameLost);
    EXPECT_EQ(mMap->getMarks(), 0);
    // Winning opens the ten mines as well, although none was flagged.
    EXPECT_EQ(mMap->getStateValue(FIELD_VALUE_BOMB, FIELD_STATE_OPEN), 10);
}

TEST_F(GameTest, CheckWinOnAFreshGameChangesNothing) {
    // No mines are laid yet, so there is nothing to win, and the check must not take the fresh
    // board for a finished one.
    CheckWin();
    EXPECT_FALSE(mGameOver);
    EXPECT_EQ(mMap->getStateValue(-1, FIELD_STATE_OPEN), 0);
}

struct BestTime {
    int stored;
    // The real clock moves on a little between setting the start and the winning click, so the
    // values keep a distance from the next full second: 42300 leaves 700 ms, 900 leaves 100 ms.
    Uint32 playedMs;
    int expected;
    bool saved;
};

std::ostream& operator<<(std::ostream& out, const BestTime& c) {
    return out << "best " << c.stored << " played " << c.playedMs << " ms";
}

class BestTimeTest : public GameTest, public ::testing::WithParamInterface<BestTime> {};

TEST_P(BestTimeTest, OnlyAStrictlyBetterTimeIsARecord) {
    const BestTime c = GetParam();
    BuildBoard(BEGINNER_MINES);
    OpenAllSafeCellsBut(0, 0);
    mBestTimes[0] = c.stored;
    // With the file gone before the winning click, its presence afterwards shows whether that
    // click saved a record.
    RemoveSettingsFile();
    // Unsigned ticks: a start before tick 0 wraps and still gives the right difference.
    mGameStartTicks = SDL_GetTicks() - c.playedMs;
    OpenAt(0, 0);
    ASSERT_TRUE(mGameWon);
    EXPECT_EQ(mBestTimes[0], c.expected);
    EXPECT_EQ(SettingsFileExists(), c.saved);
    // The seconds counter shows the time played, also when the record counts it as 1 s.
    EXPECT_EQ(GetElapsedSeconds(), static_cast<int>(c.playedMs / 1000));
}

// A win under one second counts as 1 s, because 0 means no record.
INSTANTIATE_TEST_SUITE_P(Table, BestTimeTest,
                         ::testing::Values(BestTime{42, 42300, 42, false},
                                           BestTime{43, 42300, 42, true},
                                           BestTime{0, 42300, 42, true}, BestTime{0, 300, 1, true},
                                           BestTime{0, 0, 1, true}, BestTime{1, 900, 1, false},
                                           BestTime{2, 900, 1, true},
                                           BestTime{41, 42300, 41, false}));

// Ticks are milliseconds and seconds are cut, not rounded: 1000 to 1999 gives 0. From 1500 ticks
// before the wrap to 2500 after it is 4000 ms, so 4. The last case spans 2147487743 ms, more than
// a signed 32-bit number holds, so a signed difference would come out negative.
struct Clock {
    bool initialized;
    Uint32 start;
    Uint32 end;
    int seconds;
};

std::ostream& operator<<(std::ostream& out, const Clock& c) {
    return out << (c.initialized ? "" : "fresh ") << c.start << " to " << c.end;
}

class ClockTest : public GameTest, public ::testing::WithParamInterface<Clock> {};

TEST_P(ClockTest, ElapsedSecondsUseUnsignedTicks) {
    const Clock c = GetParam();
    mMapInitialized = c.initialized;
    mGameStartTicks = c.start;
    mGameEndTicks = c.end;
    EXPECT_EQ(GetElapsedSeconds(), c.seconds);
}

INSTANTIATE_TEST_SUITE_P(Table, ClockTest,
                         ::testing::Values(Clock{false, 1000, 90000, 0}, Clock{true, 1000, 1999, 0},
                                           Clock{true, 1000, 2000, 1},
                                           Clock{true, 0xFFFFFFFFu - 1499u, 2500, 4},
                                           Clock{true, 0xFFFFF000u, 0x7FFFFFFFu, 2147487}));

struct DenseBoard {
    int width;
    int height;
    int bombs;
    int x;
    int y;
};

std::ostream& operator<<(std::ostream& out, const DenseBoard& c) {
    return out << c.width << "x" << c.height << "/" << c.bombs << " at " << c.x << "," << c.y;
}

class DenseNoGuessTest : public GameTest, public ::testing::WithParamInterface<DenseBoard> {};

// Boards where the search for a layout that logic alone clears gives up: the first click still
// starts a game, on a repaired layout, and the log says so once. The search does succeed about
// once in a hundred games on 30x16/130, so the seed is fixed to one where it gives up on both.
TEST_P(DenseNoGuessTest, FirstClickOpensCellsAndStartsTheClock) {
    const DenseBoard c = GetParam();
    std::srand(1);
    // The custom entry has to be filled in first, because selecting it builds the board from these
    // numbers.
    mDifficulties[DIFFICULTY_CUSTOM] = {"Custom", c.width, c.height, c.bombs};
    SelectDifficulty(DIFFICULTY_CUSTOM);
    mNoGuess = true;
    // Created after the difficulty is selected, so the capture covers just the first click and
    // what it sets off.
    const LogCapture log;
    const Uint32 before = SDL_GetTicks();
    OpenAt(c.x, c.y);
    ASSERT_TRUE(mMapInitialized);
    EXPECT_FALSE(mGenerating);
    EXPECT_FALSE(mGameOver);
    EXPECT_GE(mGameStartTicks, before);
    EXPECT_EQ(mMap->getStateValue(FIELD_VALUE_BOMB, -1), c.bombs);
    EXPECT_EQ(mMap->map(c.x, c.y).getState(), FIELD_STATE_OPEN);
    EXPECT_GE(mMap->getStateValue(-1, FIELD_STATE_OPEN), 4); // the safe zone at least
    // The repaired layout must itself be solvable without a guess from the clicked cell, with its
    // full number of mines.
    EXPECT_TRUE(checkSolvable(*mMap, c.x, c.y, c.bombs));
    // The repair runs only after the search has given up, and it is the one line logged.
    const std::pair<SDL_LogPriority, std::string> expected = {
        SDL_LOG_PRIORITY_INFO, "Repaired a layout that needed a guess"};
    EXPECT_EQ(log.lines(), (std::vector<std::pair<SDL_LogPriority, std::string>>{expected}));
}

// 20 x 5 with 91 mines from a corner: five safe cells among 96, which random layouts leave
// beyond the reach of logic.
INSTANTIATE_TEST_SUITE_P(Boards, DenseNoGuessTest,
                         ::testing::Values(DenseBoard{20, 5, 91, 0, 0},
                                           DenseBoard{30, 16, 130, 15, 8}));

TEST_F(GameTest, SelectDifficultyBuildsAFreshBoardAndSizesTheView) {
    SelectDifficulty(2);
    OpenAt(10, 10);
    mCursorX = 7;
    mFlagMode = true;
    RemoveSettingsFile();
    // Choosing the preset already in use still starts afresh: the running game and the cursor
    // position go, while flag mode stays and the settings are written again.
    SelectDifficulty(2);
    EXPECT_EQ(MapWidth(), 30);
    EXPECT_EQ(MapHeight(), 16);
    EXPECT_FALSE(mMapInitialized);
    EXPECT_EQ(mCursorX, 0);
    EXPECT_TRUE(mFlagMode);
    EXPECT_TRUE(SettingsFileExists());
    int w = 0;
    int h = 0;
    SDL_GetWindowSize(globalWindow, &w, &h);
    EXPECT_EQ(w, 600);
    EXPECT_EQ(h, 420);
    SDL_RenderGetLogicalSize(globalRenderer, &w, &h);
    EXPECT_EQ(w, 600);
    EXPECT_EQ(h, 420);
}

TEST_F(GameTest, SelectDifficultyIgnoresUnknownPresets) {
    OpenAt(4, 4);
    // Kept to compare addresses: an ignored preset must leave the very same map object in place,
    // with its running game.
    const FieldMap* board = mMap;
    RemoveSettingsFile();
    for (const int preset : {-1, 4}) {
        SelectDifficulty(preset);
    }
    EXPECT_EQ(mMap, board);
    EXPECT_EQ(mDifficulty, 0);
    EXPECT_TRUE(mMapInitialized);
    EXPECT_FALSE(SettingsFileExists());
}

TEST_F(GameTest, ResetAfterALossKeepsModeAndCursor) {
    BuildBoard({{0, 0}});
    mFlagMode = true;
    mCursorX = 3;
    mCursorY = 2;
    // Set by hand to stand for a press still under way, which a reset must drop; flag mode and the
    // cursor position must survive it.
    mFacePressed = true;
    mTouchPending = true;
    OpenAt(0, 0);
    ASSERT_TRUE(mGameLost);
    ResetGame();
    EXPECT_FALSE(mGameOver || mGameLost || mGameWon || mMapInitialized || mFacePressed ||
                 mTouchPending);
    EXPECT_EQ(mGameStartTicks, 0u);
    EXPECT_EQ(mGameEndTicks, 0u);
    EXPECT_EQ(GetElapsedSeconds(), 0);
    EXPECT_EQ(mMap->getStateValue(-1, FIELD_STATE_OPEN), 0);
    EXPECT_EQ(mMap->getStateValue(FIELD_VALUE_BOMB, -1), 0);
    EXPECT_TRUE(mFlagMode);
    EXPECT_EQ(mCursorX, 3);
    EXPECT_EQ(mCursorY, 2);
    EXPECT_EQ(BombCount(), 10);
}

// A left click on a board cell pushed now and handled by a frame 40 ms later; the tick counts
// just before and after the push bound the click's time stamp.
struct PushedClick {
    Uint32 before;
    Uint32 after;
};

PushedClick ClickThenFrameLater(int column, int row) {
    SDL_Event event = {};
    // The 5 moves the point off the cell's corner to a place inside it, and the header's height is
    // added because the board starts below it.
    event.button.x = column * CELL_SIZE + 5;
    event.button.y = HEADER_HEIGHT + row * CELL_SIZE + 5;
    event.button.button = SDL_BUTTON_LEFT;
    const Uint32 before = SDL_GetTicks();
    for (const Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
        event.type = type;
        // SDL copies the event and stamps it with the current tick on pushing, so one struct
        // serves for both the press and the release.
        SDL_PushEvent(&event);
    }
    const Uint32 after = SDL_GetTicks();
    // Puts the frame at least 40 ms after the push, so a clock that read the time in the frame
    // would land beyond the upper bound.
    SDL_Delay(40);
    LoopFrame();
    return {before, after};
}

std::pair<int, int> FirstMine() {
    for (int y = 0; y < MapHeight(); ++y) {
        for (int x = 0; x < MapWidth(); ++x) {
            if (mMap->map(x, y).getValue() == FIELD_VALUE_BOMB) {
                return {x, y};
            }
        }
    }
    return {-1, -1};
}

TEST_F(GameTest, TheClockRunsFromTheClickToTheClickNotFromTheFrames) {
    // Events left in the queue would be handled in the first frame along with the click, and could
    // change the game under test.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    const PushedClick first = ClickThenFrameLater(4, 4);
    ASSERT_TRUE(mMapInitialized);
    EXPECT_GE(mGameStartTicks, first.before);
    EXPECT_LE(mGameStartTicks, first.after);
    // Looked up after the first click, since that click lays the mines; before it the search would
    // return (-1, -1).
    const std::pair<int, int> mine = FirstMine();
    const PushedClick last = ClickThenFrameLater(mine.first, mine.second);
    ASSERT_TRUE(mGameLost);
    EXPECT_GE(mGameEndTicks, last.before);
    EXPECT_LE(mGameEndTicks, last.after);
}

} // namespace

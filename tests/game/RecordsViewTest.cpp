#include "Frames.h"
#include "Headless.h"

#include "Actions.h"
#include "FieldMap.h"
#include "GameRecords.h"
#include "GameState.h"
#include "Input.h"
#include "RecordsView.h"

#include <SDL.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

namespace {

// Beginner, 180 x 280: the seconds counter spans x 106 to 167 and y 9 to 47 (the face reaches
// to x 108); cell (4, 4) lies around (90, 146); the flag button around (108, 258).
constexpr int COUNTER_X = 140;
constexpr int COUNTER_Y = 28;

void Key(SDL_Keycode key, Uint8 repeat = 0) {
    ProcessKey(KeyPress(key, KMOD_NONE, repeat));
}

// A running game: mines at (0, 0) and (8, 8), the 1 at (1, 1) uncovered, a flag on (0, 0),
// the keyboard cursor on (4, 4).
void RunningGame() {
    BuildBoard({{0, 0}, {8, 8}});
    mMap->map(1, 1).setState(FIELD_STATE_OPEN);
    mMap->map(0, 0).setMark(FIELD_MARK_FLAG);
    mKeyboardActive = true;
    mCursorX = 4;
    mCursorY = 4;
}

// Everything the view must leave alone.
auto GameSnapshot() {
    std::vector<int> cells;
    for (int cell = 0; cell < MapWidth() * MapHeight(); ++cell) {
        cells.push_back((*mMap)[cell].getState() * 10 + (*mMap)[cell].getMark());
    }
    return std::make_tuple(cells, mDifficulty, mMapInitialized, mGameOver, mFlagMode, mFacePressed,
                           mKeyboardActive, mFingers.size());
}

void LoadJournal(const std::string& text) {
    std::ofstream(mRecordsPath) << text;
    LoadRecords();
}

// Wins on Beginner without no-guess, the fastest first.
std::string BeginnerWins(int count) {
    std::string text;
    for (int n = 0; n < count; ++n) {
        char line[100];
        std::snprintf(line, sizeof line, "won %016x 2026-12-%02d Beginner 9 9 10 off %d %d\n",
                      n + 1, n + 10, 99000 + n, 71 - n);
        text += line;
    }
    return text;
}

class RecordsViewTest : public DrawingTest {
  protected:
    void SetUp() override {
        DrawingTest::SetUp();
        std::filesystem::remove(mRecordsPath);
        LoadRecords();
    }
    void TearDown() override {
        CloseRecordsView();
        DrawingTest::TearDown();
    }
};

struct Way {
    const char* name;
    std::function<void()> act;
};

const Way kOpenings[] = {
    {"T", [] { Key(SDLK_t); }},
    {"a click on the seconds counter", [] { Click(COUNTER_X, COUNTER_Y); }},
    {"a tap on the seconds counter", [] { Tap(COUNTER_X, COUNTER_Y); }},
};

const Way kClosings[] = {
    {"T", [] { Key(SDLK_t); }},
    {"a click on a cell", [] { Click(90, 146); }},
    {"a right click on a cell", [] { Click(90, 146, SDL_BUTTON_RIGHT); }},
    {"a middle click on a cell", [] { Click(90, 146, SDL_BUTTON_MIDDLE); }},
    {"a click on the face", [] { Click(90, 28); }},
    {"a click on the flag button", [] { Click(108, 258); }},
    {"a click on the seconds counter", [] { Click(COUNTER_X, COUNTER_Y); }},
    {"a tap on a cell", [] { Tap(90, 146); }},
    {"a tap on the face", [] { Tap(90, 28); }},
    {"a tap on the flag button", [] { Tap(108, 258); }},
};

// Opening and closing change nothing else: the board, the game and the modes stay as they were.
TEST_F(RecordsViewTest, OpensByKeyClickOrTapAndClosesByKeyClickOrTapAnywhere) {
    for (const Way& opening : kOpenings) {
        for (const Way& closing : kClosings) {
            SCOPED_TRACE(std::string(opening.name) + ", then " + closing.name);
            ResetToDefaults();
            RunningGame();
            const auto before = GameSnapshot();
            opening.act();
            ASSERT_TRUE(RecordsViewOpen());
            closing.act();
            EXPECT_FALSE(RecordsViewOpen());
            EXPECT_EQ(GameSnapshot(), before);
        }
    }
}

TEST_F(RecordsViewTest, OnlyALeftClickOnTheCounterOpensIt) {
    RunningGame();
    for (const auto& [x, y, button] : {std::make_tuple(COUNTER_X, COUNTER_Y, SDL_BUTTON_RIGHT),
                                       std::make_tuple(COUNTER_X, COUNTER_Y, SDL_BUTTON_MIDDLE),
                                       std::make_tuple(40, 28, SDL_BUTTON_LEFT),
                                       std::make_tuple(COUNTER_X, 50, SDL_BUTTON_LEFT)}) {
        Click(x, y, button);
        EXPECT_FALSE(RecordsViewOpen()) << x << "," << y << " button " << int(button);
    }
}

TEST_F(RecordsViewTest, WhileOpenPressesAndFingersTouchNothing) {
    RunningGame();
    Key(SDLK_t);
    const auto before = GameSnapshot();
    SDL_MouseButtonEvent press = {};
    press.type = SDL_MOUSEBUTTONDOWN;
    press.button = SDL_BUTTON_LEFT;
    press.x = 90;
    press.y = 146;
    ProcessMouseButton(press);
    ProcessTouch(FingerEvent(SDL_FINGERDOWN, 2, 90, 146));
    ProcessTouch(FingerEvent(SDL_FINGERMOTION, 2, 95, 150));
    EXPECT_EQ(GameSnapshot(), before);
    EXPECT_TRUE(RecordsViewOpen());
}

// A finger down before T opened the view lifts: it closes the view and taps nothing.
TEST_F(RecordsViewTest, AFingerDownBeforeTheViewOpenedOnlyClosesIt) {
    RunningGame();
    const auto before = GameSnapshot();
    ProcessTouch(FingerEvent(SDL_FINGERDOWN, 3, 90, 146));
    Key(SDLK_t);
    ProcessTouch(FingerEvent(SDL_FINGERUP, 3, 90, 146));
    EXPECT_FALSE(RecordsViewOpen());
    EXPECT_EQ(GameSnapshot(), before);
}

TEST_F(RecordsViewTest, QAndEscapeStillQuit) {
    for (const SDL_Keycode key : {SDLK_q, SDLK_ESCAPE}) {
        Key(SDLK_t);
        EXPECT_TRUE(ProcessKey(KeyPress(key))) << key;
    }
}

struct OtherKey {
    SDL_Keycode key;
    std::function<bool()> didItsWork;
};

const OtherKey kOtherKeys[] = {
    {SDLK_2, [] { return mDifficulty == 1; }},
    {SDLK_SPACE, [] { return mMap->map(4, 4).getState() == FIELD_STATE_OPEN; }},
    {SDLK_f, [] { return mMap->map(4, 4).getMark() == FIELD_MARK_FLAG; }},
    {SDLK_RIGHT, [] { return mCursorX == 5; }},
    {SDLK_r, [] { return !mMapInitialized; }},
};

TEST_F(RecordsViewTest, AnyOtherKeyClosesItAndThenDoesItsWork) {
    for (const OtherKey& other : kOtherKeys) {
        SCOPED_TRACE(SDL_GetKeyName(other.key));
        ResetToDefaults();
        RunningGame();
        Key(SDLK_t);
        EXPECT_FALSE(ProcessKey(KeyPress(other.key)));
        EXPECT_FALSE(RecordsViewOpen());
        EXPECT_TRUE(other.didItsWork());
    }
}

TEST_F(RecordsViewTest, AHeldTDoesNotFlicker) {
    Key(SDLK_t);
    Key(SDLK_t, 1);
    Key(SDLK_t, 1);
    EXPECT_TRUE(RecordsViewOpen());
}

TEST_F(RecordsViewTest, TheClockStandsStillWhileItIsOpen) {
    RunningGame();
    mGameStartTicks = SDL_GetTicks() - 5000;
    Key(SDLK_t);
    const Uint32 shown = GetElapsedMs();
    EXPECT_GE(shown, 5000u);
    SDL_Delay(30);
    EXPECT_EQ(GetElapsedMs(), shown);
    Key(SDLK_t);
    // The 30 ms with the view open are not time played.
    EXPECT_GE(GetElapsedMs(), shown);
    EXPECT_GE((SDL_GetTicks() - mGameStartTicks) - GetElapsedMs(), 30u);
}

// Another pause (the window hidden, say) holds the clock also after the view has closed.
TEST_F(RecordsViewTest, PausesNest) {
    RunningGame();
    PauseClock(SDL_GetTicks());
    Key(SDLK_t);
    Key(SDLK_t);
    const Uint32 shown = GetElapsedMs();
    SDL_Delay(20);
    EXPECT_EQ(GetElapsedMs(), shown);
    ResumeClock(SDL_GetTicks());
    SDL_Delay(20);
    EXPECT_GT(GetElapsedMs(), shown);
}

struct Scene {
    const char* name;
    std::function<void()> arrange;
};

const Scene kScenes[] = {
    {"a fresh Beginner game", [] {}},
    {"a running Beginner game", RunningGame},
    {"a lost Beginner game",
     [] {
         RunningGame();
         OpenAt(8, 8);
     }},
    {"a running Expert game",
     [] {
         SelectDifficulty(2);
         RunningGame();
     }},
    {"the smallest Custom board",
     [] {
         mDifficulties[DIFFICULTY_CUSTOM] = {"Custom", 5, 5, 16};
         SelectDifficulty(DIFFICULTY_CUSTOM);
     }},
};

TEST_F(RecordsViewTest, ClosingBringsBackThePicturePixelForPixel) {
    for (const Scene& scene : kScenes) {
        SCOPED_TRACE(scene.name);
        ResetToDefaults();
        LoadJournal(BeginnerWins(3));
        scene.arrange();
        // As when the window is hidden: no second may tick over between the frames.
        PauseClock(SDL_GetTicks());
        const Frame before = Draw(mGameOver);
        Click(ViewWidth() - 40, COUNTER_Y);
        ASSERT_TRUE(RecordsViewOpen());
        EXPECT_FALSE(Draw(mGameOver) == before);
        Tap(ViewWidth() / 2, ViewHeight() / 2);
        EXPECT_TRUE(Draw(mGameOver) == before);
        ResumeClock(SDL_GetTicks());
    }
}

// --- how it looks ------------------------------------------------------------------------

constexpr Rgb TABLE = UNCOVERED;
constexpr int LINE = 12;

// The sunken table of wins inside the view: its column names, then one line per win.
SDL_Rect TableRect() {
    const SDL_Rect view = GetRecordsRect();
    return {view.x + 4, view.y + 58, view.w - 8, 11 * LINE + 8};
}

bool Ink(const Frame& frame, int x, int y) {
    return frame.at(x, y) != TABLE;
}

// Whether line n of the table (0: the column names) shows anything.
bool LineHasInk(const Frame& frame, int n) {
    const SDL_Rect table = TableRect();
    for (int y = table.y + 4 + n * LINE; y < table.y + 4 + (n + 1) * LINE; ++y) {
        for (int x = table.x + 1; x < table.x + table.w - 1; ++x) {
            if (Ink(frame, x, y)) {
                return true;
            }
        }
    }
    return false;
}

// The runs of columns that hold ink in any line of the table, apart by at least `gap` blank
// columns: the table's columns as the eye finds them.
std::vector<std::pair<int, int>> InkColumns(const Frame& frame, int gap) {
    const SDL_Rect table = TableRect();
    std::vector<std::pair<int, int>> runs;
    for (int x = table.x + 1; x < table.x + table.w - 1; ++x) {
        bool ink = false;
        for (int y = table.y + 1; y < table.y + table.h - 1 && !ink; ++y) {
            ink = Ink(frame, x, y);
        }
        if (!ink) {
            continue;
        }
        if (runs.empty() || x - runs.back().second > gap) {
            runs.emplace_back(x, x);
        }
        runs.back().second = x;
    }
    return runs;
}

TEST_F(RecordsViewTest, TenWinsFitTheSmallestWindowInFourColumnsWithinTheirTable) {
    LoadJournal(BeginnerWins(12));
    Key(SDLK_t);
    const Frame frame = Draw(false);
    const SDL_Rect view = GetRecordsRect();
    EXPECT_EQ(view.w, 180);
    EXPECT_EQ(view.x, 0);
    EXPECT_GE(view.y, HEADER_HEIGHT);
    EXPECT_LE(view.y + view.h, ViewHeight());
    for (int n = 0; n <= 10; ++n) {
        EXPECT_TRUE(LineHasInk(frame, n)) << "line " << n;
    }
    EXPECT_EQ(InkColumns(frame, 4).size(), 4u);
    // Nothing crosses the table's sunken frame: dark at the top and left, light elsewhere.
    const SDL_Rect table = TableRect();
    for (int x = table.x; x < table.x + table.w - 1; ++x) {
        EXPECT_EQ(frame.at(x, table.y), DARK) << x;
        EXPECT_EQ(frame.at(x + 1, table.y + table.h - 1), LIGHT) << x;
    }
    for (int y = table.y; y < table.y + table.h - 1; ++y) {
        EXPECT_EQ(frame.at(table.x, y), DARK) << y;
        EXPECT_EQ(frame.at(table.x + table.w - 1, y + 1), LIGHT) << y;
    }
    // The view's own raised edge, in the game's greys.
    EXPECT_EQ(frame.at(view.x, view.y + 20), LIGHT);
    EXPECT_EQ(frame.at(view.x + view.w - 1, view.y + 20), DARK);
    EXPECT_EQ(frame.at(view.x + 2, view.y + 2), GREY);
}

TEST_F(RecordsViewTest, ShowsTheRecordsOfTheBoardAndModeBeingPlayed) {
    LoadJournal(BeginnerWins(3) + "won 0000000000000099 2026-12-16 Beginner 9 9 10 on 900 9\n");
    const struct {
        int preset;
        bool noGuess;
        int lines; // of the table below its column names
    } boards[] = {{0, false, 3}, {0, true, 1}, {1, false, 1}};
    std::vector<Frame> frames;
    for (const auto& board : boards) {
        SelectDifficulty(board.preset);
        mNoGuess = board.noGuess;
        Key(SDLK_t);
        frames.push_back(Draw(false));
        for (int n = 1; n <= 10; ++n) {
            EXPECT_EQ(LineHasInk(frames.back(), n), n <= board.lines) << "line " << n;
        }
        Key(SDLK_t);
    }
    // Beginner with no-guess on has one win; Intermediate none: it says so on its first line.
    EXPECT_FALSE(frames[1] == frames[2]);
}

TEST_F(RecordsViewTest, LiesOverTheBoardOrCoversTheWholeSmallestWindow) {
    const struct {
        int preset;
        int width, height;
        SDL_Rect expected;
    } boards[] = {
        {0, 9, 9, {0, 68, 180, 200}},
        {2, 30, 16, {210, 138, 180, 200}},
        {3, 5, 5, {0, 0, 180, 200}},
        {3, 40, 7, {310, 40, 180, 200}},
    };
    for (const auto& board : boards) {
        mDifficulties[DIFFICULTY_CUSTOM] = {"Custom", board.width, board.height, 10};
        SelectDifficulty(board.preset);
        const SDL_Rect view = GetRecordsRect();
        EXPECT_TRUE(SDL_RectEquals(&view, &board.expected))
            << board.width << "x" << board.height << ": " << view.x << "," << view.y;
    }
}

} // namespace

/*
 * Checks what stops and restarts the clock of a running game, and what the first input does while
 * the board is covered. The earlier tests call PauseOnWindowEvent, PauseGame and ResumeGame
 * directly with chosen tick stamps; the later ones mostly push SDL events and let LoopFrame
 * deliver them. StartGame puts the game's begin 100 s back, so a stamp such as start + 65000 is
 * still in the past and exact times can be expected without sleeping. The state lives in the
 * game's globals, so StartGame has to run before a pause.
 */
#include "Headless.h"

#include "Actions.h"
#include "FieldMap.h"
#include "Frame.h"
#include "GameState.h"
#include "Input.h"
#include "Pause.h"
#include "Window.h"

#include <functional>
#include <ostream>
#include <vector>

namespace {

// Cell (4, 4) of Beginner spans x 80 to 99 and y 136 to 155.
constexpr int CELL_X = 4;
constexpr int CELL_Y = 4;
constexpr int PIXEL_X = 85;
constexpr int PIXEL_Y = 141;

// A running game begun 100 s ago, with the keyboard cursor on the closed cell above.
Uint32 StartGame() {
    BuildBoard(BEGINNER_MINES);
    mMap->map(0, 0).setState(FIELD_STATE_OPEN);
    // Uint32 arithmetic wraps, so this holds even when the process is younger than 100 s: at tick
    // 2000 the start becomes 4294869296, and now minus start is still 100000.
    mGameStartTicks = SDL_GetTicks() - 100000;
    mCursorX = CELL_X;
    mCursorY = CELL_Y;
    return mGameStartTicks;
}

SDL_WindowEvent StampedWindowEvent(Uint8 event, Uint32 ticks) {
    SDL_WindowEvent window = {};
    window.type = SDL_WINDOWEVENT;
    window.event = event;
    window.timestamp = ticks;
    return window;
}

struct WindowChange {
    const char* name;
    Uint8 event;
    bool pauses;
};

std::ostream& operator<<(std::ostream& out, const WindowChange& w) {
    return out << w.name;
}

class WindowEventTest : public GameTest, public ::testing::WithParamInterface<WindowChange> {};

TEST_P(WindowEventTest, OnlyHidingPausesTheGame) {
    const WindowChange& w = GetParam();
    const Uint32 start = StartGame();
    // The event is stamped 5 s into a game that is already 100 s old when it is handled. An
    // elapsed time of exactly 5000 shows that the pause counts from the stamp, not from the moment
    // of handling.
    PauseOnWindowEvent(StampedWindowEvent(w.event, start + 5000));
    EXPECT_EQ(mGamePaused, w.pauses);
    if (w.pauses) {
        EXPECT_EQ(GetElapsedMs(), 5000u);
    } else {
        EXPECT_GE(GetElapsedMs(), 100000u);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Events, WindowEventTest,
    ::testing::Values(WindowChange{"hidden", SDL_WINDOWEVENT_HIDDEN, true},
                      WindowChange{"minimised", SDL_WINDOWEVENT_MINIMIZED, true},
                      WindowChange{"focus lost", SDL_WINDOWEVENT_FOCUS_LOST, false},
                      WindowChange{"shown", SDL_WINDOWEVENT_SHOWN, false},
                      WindowChange{"restored", SDL_WINDOWEVENT_RESTORED, false},
                      WindowChange{"exposed", SDL_WINDOWEVENT_EXPOSED, false},
                      WindowChange{"moved", SDL_WINDOWEVENT_MOVED, false}));

struct Stage {
    const char* name;
    void (*arrange)();
};

std::ostream& operator<<(std::ostream& out, const Stage& s) {
    return out << s.name;
}

class StageTest : public GameTest, public ::testing::WithParamInterface<Stage> {};

TEST_P(StageTest, OnlyAGameInProgressPauses) {
    GetParam().arrange();
    // Read before the event, so that the expectation rests on the arranged stage and not on
    // anything the pause changes.
    const bool running = mMapInitialized && !mGameOver;
    const int seconds = GetElapsedSeconds();
    PauseOnWindowEvent(StampedWindowEvent(SDL_WINDOWEVENT_HIDDEN, SDL_GetTicks()));
    EXPECT_EQ(mGamePaused, running);
    EXPECT_EQ(mClockPauses > 0, running);
    EXPECT_EQ(GetElapsedSeconds(), seconds);
}

INSTANTIATE_TEST_SUITE_P(Games, StageTest,
                         ::testing::Values(Stage{"not started", [] {}},
                                           Stage{"in progress", [] { StartGame(); }},
                                           Stage{"won",
                                                 [] {
                                                     StartGame();
                                                     OpenAt(1, 0);
                                                 }},
                                           Stage{"lost", [] {
                                                     StartGame();
                                                     OpenAt(0, 8);
                                                 }}));

TEST_F(GameTest, TheClockCountsOnlyTimePlayed) {
    const Uint32 start = StartGame();
    PauseGame(start + 5000);
    EXPECT_EQ(GetElapsedMs(), 5000u);
    // A second pause, or a window hidden twice, keeps the first moment.
    PauseGame(start + 8000);
    EXPECT_EQ(GetElapsedMs(), 5000u);
    // The pause lasted from 5 s to 65 s, so 60 s drop out of the 100 s since the start. That
    // leaves 40000 ms plus the test's own run time, for which the upper bound allows 5 s.
    ResumeGame(start + 65000);
    EXPECT_FALSE(mGamePaused);
    const Uint32 played = GetElapsedMs();
    EXPECT_GE(played, 40000u);
    EXPECT_LT(played, 45000u);
    // 70 s after the start less the 60 s paused before gives 10 s: an earlier pause stays
    // subtracted while a new one is open.
    PauseGame(start + 70000);
    EXPECT_EQ(GetElapsedMs(), 10000u);
}

// The same frame may hold the first uncovering and, after it, the hiding of the window.
TEST_F(GameTest, APauseStampedBeforeTheGameBeganCountsFromItsStart) {
    StartGame();
    mGameStartTicks = SDL_GetTicks();
    // A plain unsigned difference would turn the 3 s before the start into 4294964296 ms; the
    // clock has to show 0.
    PauseGame(mGameStartTicks - 3000);
    EXPECT_EQ(GetElapsedMs(), 0u);
    // The whole pause, from 3 s to 1 s before the start, lies outside the game, so none of its
    // 2000 ms may be subtracted later.
    ResumeGame(mGameStartTicks - 1000);
    EXPECT_EQ(mPausedTicks, 0u);
}

TEST_F(GameTest, AWinCountsOnlyTimePlayed) {
    StartGame();
    // 100300 ms since the start less the pause from 5000 to 95000 leaves 10300 ms played, hence 10
    // s. The extra 300 ms keep the value off the exact second, with 700 ms to spare before 11.
    mGameStartTicks = SDL_GetTicks() - 100300;
    PauseGame(mGameStartTicks + 5000);
    ResumeGame(mGameStartTicks + 95000);
    OpenAt(1, 0);
    ASSERT_TRUE(mGameWon);
    EXPECT_EQ(mBestTimes[0], 10);
    EXPECT_EQ(GetElapsedSeconds(), 10);
}

TEST_F(GameTest, PausingForgetsTheFingersOnTheScreen) {
    StartGame();
    SDL_TouchFingerEvent down = {};
    down.type = SDL_FINGERDOWN;
    down.fingerId = 1;
    // Touch positions are fractions of the view: half of 180 x 280 is pixel (90, 140), which lies
    // on the closed cell (4, 4).
    down.x = 0.5f;
    down.y = 0.5f;
    ProcessTouch(down);
    ASSERT_TRUE(mTouchPending);
    PauseGame(SDL_GetTicks());
    EXPECT_FALSE(mTouchPending);
    EXPECT_FALSE(mFacePressed);
    EXPECT_TRUE(mFingers.empty());
}

TEST_F(GameTest, ANewGameIsNotPaused) {
    StartGame();
    PauseGame(SDL_GetTicks());
    // The pause is still open here, with no ResumeGame in between, so the reset has to clear the
    // pause state by itself.
    ResetGame();
    EXPECT_FALSE(mGamePaused);
    EXPECT_FALSE(mClockPauses > 0);
    EXPECT_EQ(mPausedTicks, 0u);
}

// Events through the real frame loop, as SDL delivers them.
SDL_Event Pushed(Uint32 type) {
    SDL_Event event = {};
    event.type = type;
    return event;
}
SDL_Event WindowEvent(Uint8 id) {
    SDL_Event event = Pushed(SDL_WINDOWEVENT);
    event.window.event = id;
    return event;
}
SDL_Event Button(Uint32 type, Uint8 button) {
    SDL_Event event = Pushed(type);
    event.button.button = button;
    event.button.x = PIXEL_X;
    event.button.y = PIXEL_Y;
    return event;
}
SDL_Event Key(SDL_Keycode key) {
    SDL_Event event = Pushed(SDL_KEYDOWN);
    event.key.keysym.sym = key;
    return event;
}
SDL_Event Finger(Uint32 type) {
    SDL_Event event = Pushed(type);
    event.tfinger.fingerId = 1;
    // The half pixel makes scaling back and cutting to an integer give 85 and 141 despite float
    // rounding; a bare 85 / 180 could come back as 84.
    event.tfinger.x = (PIXEL_X + 0.5f) / 180.0f;
    event.tfinger.y = (PIXEL_Y + 0.5f) / 280.0f;
    return event;
}

// One frame after pushing the events; true when it asked to quit.
bool RunFrame(std::vector<SDL_Event> events) {
    for (SDL_Event& event : events) {
        // SDL copies the event into its queue and stamps it with the current tick count, which is
        // why the builders above leave the timestamp at 0.
        SDL_PushEvent(&event);
    }
    return LoopFrame();
}

struct Uncover {
    const char* name;
    std::vector<SDL_Event> events;
    bool uncovers;
};

std::ostream& operator<<(std::ostream& out, const Uncover& u) {
    return out << u.name;
}

class PausedGameTest : public GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        // Events left in the queue from before would otherwise be handled in the first frame and
        // could disturb the paused game.
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        StartGame();
        ASSERT_FALSE(RunFrame({WindowEvent(SDL_WINDOWEVENT_HIDDEN)}));
        ASSERT_TRUE(mGamePaused);
    }
};

class PausedViewTest : public PausedGameTest, public ::testing::WithParamInterface<Uncover> {};

TEST_P(PausedViewTest, TheFirstInputOnlyUncoversTheBoard) {
    const Uncover& u = GetParam();
    // False is expected even for Escape: over the cover it uncovers and does not quit.
    EXPECT_FALSE(RunFrame(u.events));
    // A finger still down could otherwise act as a long press.
    CheckLongPress(SDL_GetTicks() + 1000);
    EXPECT_EQ(mGamePaused, !u.uncovers);
    EXPECT_EQ(mClockPauses > 0, !u.uncovers);
    const Field& cell = mMap->map(CELL_X, CELL_Y);
    EXPECT_EQ(cell.getState(), FIELD_STATE_CLOSED);
    EXPECT_EQ(cell.getMark(), FIELD_MARK_NONE);
    EXPECT_FALSE(mFacePressed);
    // Then the board plays again.
    if (u.uncovers) {
        RunFrame({Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT),
                  Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT)});
        EXPECT_EQ(cell.getMark(), FIELD_MARK_FLAG);
    }
}

// A key uncovers as soon as it goes down, a mouse button or finger when it is released, so the
// cases that stop halfway expect the cover to stay. Window events are no input: showing the window
// again leaves the game paused too.
INSTANTIATE_TEST_SUITE_P(
    Inputs, PausedViewTest,
    ::testing::Values(
        Uncover{"click",
                {Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT),
                 Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT)},
                true},
        Uncover{"right click",
                {Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT),
                 Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT)},
                true},
        Uncover{"tap", {Finger(SDL_FINGERDOWN), Finger(SDL_FINGERUP)}, true},
        Uncover{"uncover key", {Key(SDLK_SPACE)}, true}, Uncover{"mark key", {Key(SDLK_f)}, true},
        Uncover{"quit key", {Key(SDLK_ESCAPE)}, true},
        Uncover{"button still down", {Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT)}, false},
        Uncover{"finger held", {Finger(SDL_FINGERDOWN), Finger(SDL_FINGERMOTION)}, false},
        Uncover{"window shown again",
                {WindowEvent(SDL_WINDOWEVENT_SHOWN), WindowEvent(SDL_WINDOWEVENT_RESTORED),
                 WindowEvent(SDL_WINDOWEVENT_EXPOSED), WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED)},
                false}));

SDL_Event KeyRepeat(SDL_Keycode key) {
    SDL_Event event = Key(key);
    event.key.repeat = 1;
    return event;
}
SDL_Event KeyRelease(SDL_Keycode key) {
    SDL_Event event = Key(key);
    event.type = SDL_KEYUP;
    return event;
}

TEST_F(PausedGameTest, AKeyHeldOverTheCoverOnlyUncovers) {
    const Field& cell = mMap->map(CELL_X, CELL_Y);
    RunFrame({Key(SDLK_f), KeyRepeat(SDLK_f)});
    EXPECT_FALSE(mGamePaused);
    EXPECT_EQ(cell.getMark(), FIELD_MARK_NONE);
    // The cover is already gone in this frame, so the repeat has to be ignored because its key is
    // still held, not because the game is paused.
    RunFrame({KeyRepeat(SDLK_f)});
    EXPECT_EQ(cell.getMark(), FIELD_MARK_NONE);
    // Released and pressed again, the key plays.
    RunFrame({KeyRelease(SDLK_f), Key(SDLK_f)});
    EXPECT_EQ(cell.getMark(), FIELD_MARK_FLAG);
}

TEST_F(PausedGameTest, OtherKeysPlayWhileTheUncoveringKeyIsHeld) {
    // The first repeat arrives before F has marked the cell, so a space that was let through would
    // open it. F is a fresh press and has to play although space is still down.
    RunFrame({Key(SDLK_SPACE), KeyRepeat(SDLK_SPACE), Key(SDLK_f), KeyRepeat(SDLK_SPACE)});
    EXPECT_EQ(mMap->map(CELL_X, CELL_Y).getMark(), FIELD_MARK_FLAG);
    EXPECT_EQ(mMap->map(CELL_X, CELL_Y).getState(), FIELD_STATE_CLOSED);
}

TEST_F(GameTest, TheLoopWaitsForEventsWhilePausedOrHidden) {
    StartGame();
    EXPECT_FALSE(WaitsForEvents());
    PauseGame(SDL_GetTicks());
    EXPECT_TRUE(WaitsForEvents());
    ResumeGame(SDL_GetTicks());
    EXPECT_FALSE(WaitsForEvents());
    SDL_HideWindow(globalWindow);
    EXPECT_TRUE(WaitsForEvents());
    SDL_ShowWindow(globalWindow);
    EXPECT_FALSE(WaitsForEvents());
    // Hiding and showing the real window queues window events, which must not reach a later test
    // that runs a frame.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
}

TEST_F(GameTest, LosingTheFocusDoesNotPause) {
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    StartGame();
    RunFrame({WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST)});
    EXPECT_FALSE(mGamePaused);
    EXPECT_FALSE(mClockPauses > 0);
    EXPECT_GE(GetElapsedMs(), 100000u);
}

TEST_F(GameTest, MinimisingPausesThroughTheFrameLoop) {
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    StartGame();
    RunFrame({WindowEvent(SDL_WINDOWEVENT_MINIMIZED)});
    EXPECT_TRUE(mGamePaused);
    // A paused clock gives the same value on each read, so any difference after the next frame
    // means that restoring the window resumed the game.
    const Uint32 played = GetElapsedMs();
    RunFrame({WindowEvent(SDL_WINDOWEVENT_RESTORED)});
    EXPECT_EQ(GetElapsedMs(), played);
}

} // namespace

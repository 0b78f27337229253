/*
 * Feeds mouse clicks, finger events and long press checks to the input handlers and compares the
 * game before and after. In the table tests an arrange function sets up a board, Take makes a
 * snapshot, a Change edits that snapshot into the expected one, the input is sent, and a second
 * snapshot has to equal it. Whatever a Change does not mention must therefore stay as it was.
 * Finger input passes through Send, which also stands in for the frame loop's own calls. The
 * narrow board tests look for flags on the whole board instead, to catch errors in the horizontal
 * offset.
 */
#include "Headless.h"

#include "Actions.h"
#include "Drawing.h"
#include "FieldMap.h"
#include "GameState.h"
#include "Input.h"

#include <SDL_mixer.h>

#include <climits>
#include <cmath>
#include <functional>
#include <ostream>
#include <tuple>
#include <vector>

namespace {

// Beginner, 180 x 280: board from y = 56, touch bar buttons at (56, 242) and (92, 242), face at
// (71, 9) 38 x 38. Cell (4, 4) spans x 80 to 99 and y 136 to 155.
struct Target {
    int x, y;
};
// Chording the open 1 at (1, 1) uncovers its unflagged neighbours, and (2, 2) is one of them. The
// tests click pixel (25, 81) for it: 25 / 20 = 1 and (81 - 56) / 20 = 1.
constexpr Target CELL = {4, 4};
constexpr Target CHORDED = {2, 2};

struct Outcome {
    bool flagMode, running, over, keyboardActive, facePressed;
    int state, mark;
    std::size_t fingers;

    // Equality goes through this list, so a field missing here is never compared, however the
    // tables set it.
    auto tie() const {
        return std::tie(flagMode, running, over, keyboardActive, facePressed, state, mark, fingers);
    }
    bool operator==(const Outcome& other) const { return tie() == other.tie(); }
};

std::ostream& operator<<(std::ostream& out, const Outcome& o) {
    return out << "flagMode " << o.flagMode << " running " << o.running << " over " << o.over
               << " keyboard " << o.keyboardActive << " face " << o.facePressed << " cell "
               << o.state << "/" << o.mark << " fingers " << o.fingers;
}

Outcome Take(Target cell) {
    const Field& f = mMap->map(cell.x, cell.y);
    // Filled by position, so the order has to match the declaration of Outcome; two swapped bools
    // would still compile.
    return {mFlagMode,    mMapInitialized, mGameOver,   mKeyboardActive,
            mFacePressed, f.getState(),    f.getMark(), mFingers.size()};
}

// A running game: mines at (0, 0) and (8, 8), the 1 at (1, 1) uncovered, keyboard cursor shown.
void Board() {
    BuildBoard({{0, 0}, {8, 8}});
    mMap->map(1, 1).setState(FIELD_STATE_OPEN);
    mKeyboardActive = true;
}
void FlagMode() {
    Board();
    mFlagMode = true;
}
void Over() {
    Board();
    FinishLoss();
}
// The flag on the mine satisfies the 1 at (1, 1), which is what lets a click on that number chord.
// FlagBesideNumber arranges the same outside flag mode.
void FlagOnMine() {
    FlagMode();
    mMap->map(0, 0).setMark(FIELD_MARK_FLAG);
}
void FlagBesideNumber() {
    Board();
    mMap->map(0, 0).setMark(FIELD_MARK_FLAG);
}
void FlagOnCell() {
    Board();
    mMap->map(CELL.x, CELL.y).setMark(FIELD_MARK_FLAG);
}
void NoQuestionMarks() {
    FlagOnCell();
    // With question marks off, the mark that follows a flag is none, so the same input that gives
    // a question mark on FlagOnCell clears the cell here.
    mQuestionMarks = false;
}

using Change = std::function<void(Outcome&)>;

// The expected outcome is the first snapshot itself, including a keyboard cursor that stays shown.
void Nothing(Outcome&) {}
void Hidden(Outcome& o) {
    o.keyboardActive = false;
}
void Opened(Outcome& o) {
    o.keyboardActive = false;
    o.state = FIELD_STATE_OPEN;
}
Change Marked(int mark) {
    // Captured by value, because the returned function is stored in a table and runs long after
    // this call has ended.
    return [=](Outcome& o) {
        o.keyboardActive = false;
        o.mark = mark;
    };
}
Change Mode(bool flag) {
    // The keyboard cursor is left alone: switching the mode does not hide it, while acting on a
    // cell does.
    return [=](Outcome& o) { o.flagMode = flag; };
}
// A new game is neither running nor over until its first uncovering. Flag mode and the keyboard
// cursor carry over from the old game, so they are not touched here.
void Fresh(Outcome& o) {
    o.running = false;
    o.over = false;
    o.state = FIELD_STATE_CLOSED;
    o.mark = FIELD_MARK_NONE;
}

// Position in logical pixels; target is the cell to compare, which need not be the one clicked.
struct Click {
    const char* name;
    void (*arrange)();
    int x, y, button;
    Target target;
    Change change;
};

std::ostream& operator<<(std::ostream& out, const Click& c) {
    return out << c.name;
}

// Pixel (85, 141) is cell (4, 4): 85 / 20 = 4 and (141 - 56) / 20 = 4, and (99, 155) is the last
// pixel that still gives 4 and 4. The misses differ on purpose: in the header a click changes
// nothing, below it a click beside the buttons still hides the keyboard cursor, and after a loss
// not even that. The buttons and the face keep working after a loss.
const Click CLICKS[] = {
    {"uncover button", FlagMode, 60, 250, SDL_BUTTON_LEFT, CELL, Mode(false)},
    {"flag button after a loss", Over, 123, 273, SDL_BUTTON_LEFT, CELL, Mode(true)},
    {"flag button, right click", Board, 100, 250, SDL_BUTTON_RIGHT, CELL, Hidden},
    {"face after a loss", Over, 90, 28, SDL_BUTTON_LEFT, CELL, Fresh},
    {"face, right click", Board, 90, 28, SDL_BUTTON_RIGHT, CELL, Nothing},
    {"header beside the face", Board, 20, 20, SDL_BUTTON_LEFT, CELL, Nothing},
    {"touch bar beside the buttons", Board, 10, 250, SDL_BUTTON_LEFT, CELL, Hidden},
    {"touch bar after a loss", Over, 10, 250, SDL_BUTTON_LEFT, CELL, Nothing},
    {"left of the view", Board, -1, 100, SDL_BUTTON_LEFT, CELL, Nothing},
    {"closed cell", Board, 85, 141, SDL_BUTTON_LEFT, CELL, Opened},
    {"closed cell, last pixel", Board, 99, 155, SDL_BUTTON_LEFT, CELL, Opened},
    {"closed cell in flag mode", FlagMode, 85, 141, SDL_BUTTON_LEFT, CELL, Marked(FIELD_MARK_FLAG)},
    {"open number in flag mode chords", FlagOnMine, 25, 81, SDL_BUTTON_LEFT, CHORDED, Opened},
    {"right button", Board, 85, 141, SDL_BUTTON_RIGHT, CELL, Marked(FIELD_MARK_FLAG)},
    {"middle button on a flag", FlagOnCell, 85, 141, SDL_BUTTON_MIDDLE, CELL,
     Marked(FIELD_MARK_QUESTION)},
    {"middle button, question marks off", NoQuestionMarks, 85, 141, SDL_BUTTON_MIDDLE, CELL,
     Hidden},
    {"another button", Board, 85, 141, SDL_BUTTON_X1, CELL, Hidden},
    {"cell after a loss", Over, 85, 141, SDL_BUTTON_LEFT, CELL, Nothing},
};

class ClickTest : public GameTest, public ::testing::WithParamInterface<Click> {};

TEST_P(ClickTest, ActsOnWhatIsUnderThePointer) {
    const Click& c = GetParam();
    c.arrange();
    // Taken after the arrangement and before the click, so it holds the state the click starts
    // from.
    Outcome expected = Take(c.target);
    c.change(expected);
    ProcessMouseClick(c.x, c.y, c.button);
    EXPECT_EQ(Take(c.target), expected);
}

INSTANTIATE_TEST_SUITE_P(Mouse, ClickTest, ::testing::ValuesIn(CLICKS));

TEST_F(GameTest, MiddleButtonTogglesQuestionMarksSilently) {
    Board();
    mMap->map(CELL.x, CELL.y).setMark(FIELD_MARK_QUESTION);
    ProcessMouseClick(85, 141, SDL_BUTTON_MIDDLE);
    EXPECT_EQ(mMap->map(CELL.x, CELL.y).getMark(), FIELD_MARK_NONE);
    // Channel -1 makes SDL_mixer count the playing channels, so 0 means that no sound was started.
    EXPECT_EQ(Mix_Playing(-1), 0);
}

// SDL can also report a touch as a mouse event whose which is SDL_TOUCH_MOUSEID. The finger event
// already covers that touch, so acting on the mouse copy as well would play it twice.
struct Button {
    const char* name;
    Uint32 type;
    Uint32 which;
    Uint8 button;
    bool pressedBefore;
    bool pressedAfter;
    bool opens;
};

std::ostream& operator<<(std::ostream& out, const Button& b) {
    return out << b.name;
}

class ButtonTest : public GameTest, public ::testing::WithParamInterface<Button> {};

TEST_P(ButtonTest, PressesTheFaceAndActsOnRelease) {
    const Button& b = GetParam();
    Board();
    // Set by hand so that a release can be tested without its press. The ignored touch-made
    // release shows in this value staying true.
    mFacePressed = b.pressedBefore;
    SDL_MouseButtonEvent event = {};
    event.type = b.type;
    event.which = b.which;
    event.button = b.button;
    event.x = 85;
    event.y = 141;
    ProcessMouseButton(event);
    EXPECT_EQ(mFacePressed, b.pressedAfter);
    EXPECT_EQ(mMap->map(CELL.x, CELL.y).getState() == FIELD_STATE_OPEN, b.opens);
}

INSTANTIATE_TEST_SUITE_P(
    Mouse, ButtonTest,
    ::testing::Values(
        Button{"left press", SDL_MOUSEBUTTONDOWN, 0, SDL_BUTTON_LEFT, false, true, false},
        Button{"right press", SDL_MOUSEBUTTONDOWN, 0, SDL_BUTTON_RIGHT, false, false, false},
        Button{"left release", SDL_MOUSEBUTTONUP, 0, SDL_BUTTON_LEFT, true, false, true},
        Button{"touch-made press", SDL_MOUSEBUTTONDOWN, SDL_TOUCH_MOUSEID, SDL_BUTTON_LEFT, false,
               false, false},
        Button{"touch-made release", SDL_MOUSEBUTTONUP, SDL_TOUCH_MOUSEID, SDL_BUTTON_LEFT, true,
               true, false}));

// One finger event in logical pixels at a tick count; FOCUS_LOST stands for the frame loop's
// ResetTouch, FRAME for its long press check at that tick count.
constexpr Uint32 FOCUS_LOST = 0;
// These two share the type field with SDL's event types, whose finger events have far higher
// values, so they cannot be mistaken for one.
constexpr Uint32 FRAME = 1;
struct Finger {
    Uint32 type;
    SDL_FingerID finger;
    int x, y;
    Uint32 ticks = 0;
};

void Send(const Finger& f) {
    if (f.type == FOCUS_LOST) {
        ResetTouch();
        return;
    }
    if (f.type == FRAME) {
        CheckLongPress(f.ticks);
        return;
    }
    SDL_TouchFingerEvent event = {};
    event.type = f.type;
    event.timestamp = f.ticks;
    // The same device for each finger; the fingers differ by fingerId alone.
    event.touchId = 7;
    event.fingerId = f.finger;
    // The middle of the logical pixel, as a fraction of the view.
    event.x = (static_cast<float>(f.x) + 0.5f) / static_cast<float>(ViewWidth());
    event.y = (static_cast<float>(f.y) + 0.5f) / static_cast<float>(ViewHeight());
    ProcessTouch(event);
}

Finger Down(int x, int y, SDL_FingerID finger = 1, Uint32 ticks = 0) {
    return {SDL_FINGERDOWN, finger, x, y, ticks};
}
Finger Move(int x, int y, SDL_FingerID finger = 1) {
    return {SDL_FINGERMOTION, finger, x, y};
}
Finger Up(int x, int y, SDL_FingerID finger = 1) {
    return {SDL_FINGERUP, finger, x, y};
}
Finger Frame(Uint32 ticks) {
    return {FRAME, 0, 0, 0, ticks};
}
const Finger FOCUS_LOSS = {FOCUS_LOST, 0, 0, 0};

struct Touch {
    const char* name;
    void (*arrange)();
    std::vector<Finger> events;
    Change change;
};

std::ostream& operator<<(std::ostream& out, const Touch& t) {
    return out << t.name;
}

// A finger that is merely down has pressed the face and is being tracked, but has not hidden the
// keyboard cursor yet.
void Held(Outcome& o) {
    o.facePressed = true;
    o.fingers = 1;
}

// A tap may drift 8 pixels on each axis, as (81, 137) to (89, 145) does, but not 9, and it must
// stay on its cell: 98 to 101 is 3 pixels, yet crosses from column 4 to 5. Once a finger has
// strayed, coming back does not make it a tap again. The face is more lenient: it ends at x = 108,
// and a lift at 110 still counts because the drift is 5.
const Touch TOUCHES[] = {
    {"tap", Board, {Down(85, 141), Up(85, 141)}, Opened},
    {"8 px within the cell", Board, {Down(81, 137), Move(89, 145), Up(89, 145)}, Opened},
    {"9 px within the cell", Board, {Down(81, 137), Up(90, 137)}, Nothing},
    {"9 px down within the cell", Board, {Down(81, 137), Move(81, 146), Up(81, 140)}, Nothing},
    {"3 px across the cell border", Board, {Down(98, 141), Up(101, 141)}, Nothing},
    {"away and back", Board, {Down(85, 141), Move(95, 141), Move(85, 141), Up(85, 141)}, Nothing},
    {"finger held", Board, {Down(85, 141)}, Held},
    {"two fingers", Board, {Down(85, 141), Down(25, 141, 2), Up(85, 141), Up(25, 141, 2)}, Nothing},
    {"focus lost before the lift", Board, {Down(85, 141), FOCUS_LOSS, Up(85, 141)}, Nothing},
    {"lift of an unknown finger", Board, {Up(85, 141)}, Nothing},
    {"in flag mode", FlagMode, {Down(85, 141), Up(85, 141)}, Marked(FIELD_MARK_FLAG)},
    {"cell after a loss", Over, {Down(85, 141), Up(85, 141)}, Nothing},
    {"face, drifting 5 px off it", Over, {Down(105, 28), Move(110, 28), Up(110, 28)}, Fresh},
    {"flag button", Board, {Down(100, 250), Move(93, 257), Up(93, 257)}, Mode(true)},
    {"touch bar beside the buttons", Board, {Down(10, 250), Up(10, 250)}, Hidden},
};

class TouchTest : public GameTest, public ::testing::WithParamInterface<Touch> {};

TEST_P(TouchTest, ActsOnASingleSteadyTap) {
    const Touch& t = GetParam();
    t.arrange();
    Outcome expected = Take(CELL);
    t.change(expected);
    // Sent one by one in table order, since the handlers keep the finger's state between events.
    for (const Finger& f : t.events) {
        Send(f);
    }
    EXPECT_EQ(Take(CELL), expected);
}

INSTANTIATE_TEST_SUITE_P(Fingers, TouchTest, ::testing::ValuesIn(TOUCHES));

// One finger down on CELL at tick 1000 (or just before the tick count wraps), and its lift.
constexpr Uint32 T = 1000;
// 256 ticks before the 32 bit count wraps: WRAP + 400 is 144, and the unsigned difference from
// WRAP is 400 again.
constexpr Uint32 WRAP = 0xFFFFFF00u;
Finger Press(int x, int y, Uint32 ticks = T) {
    return Down(x, y, 1, ticks);
}
const Finger PRESS = Press(85, 141);
// Stamped with tick 0, before the press at 1000. The plain tap row expects this to count as a
// short touch and not as a wrapped, enormous hold; rows where the length matters use LiftAt.
const Finger LIFT = Up(85, 141);
const Finger AT_400 = Frame(T + 400);
// The lift of that finger, stamped with its own tick count.
Finger LiftAt(Uint32 ticks, int x = 85, int y = 141) {
    return {SDL_FINGERUP, 1, x, y, ticks};
}

// The touch is cancelled while the finger is still down: it stays tracked, but the face is
// released and the keyboard cursor stays.
void FingerStays(Outcome& o) {
    o.fingers = 1;
}
void TwoFingers(Outcome& o) {
    o.fingers = 2;
}
// The long press acted while the finger is still down; the face is released.
Change StillHeld(Change change) {
    return [=](Outcome& o) {
        // The inner change runs first and describes the cell; the finger count is added on top of
        // it.
        change(o);
        o.fingers = 1;
    };
}
const Change FLAGGED = Marked(FIELD_MARK_FLAG);
const Change QUESTIONED = Marked(FIELD_MARK_QUESTION);
const Change UNMARKED = Marked(FIELD_MARK_NONE);

// Most rows look at the pressed cell, so target has a default, and the chording rows name CHORDED
// instead.
struct Hold {
    const char* name;
    void (*arrange)();
    std::vector<Finger> events;
    Change change;
    Target target = CELL;
};

std::ostream& operator<<(std::ostream& out, const Hold& h) {
    return out << h.name;
}

// A hold of 400 ms acts and one of 399 does not. It does the opposite of a tap: it flags in
// uncover mode and uncovers in flag mode, while an open number chords in both. A press at 1000
// lifted at 1399 is a tap although the next frame runs at 1430; lifted at 1420 it is a long press
// although no frame ran in between. The face and the buttons have no long press and act on the
// lift, however late.
const Hold HOLDS[] = {
    {"400 ms in uncover mode flags", Board, {PRESS, AT_400}, StillHeld(FLAGGED)},
    {"the lift after it does nothing more", Board, {PRESS, AT_400, LIFT}, FLAGGED},
    {"later frames do nothing more", Board, {PRESS, AT_400, Frame(T + 900), LIFT}, FLAGGED},
    {"399 ms is a tap in waiting", Board, {PRESS, Frame(T + 399)}, Held},
    {"300 ms is a plain tap", Board, {PRESS, Frame(T + 50), Frame(T + 300), LIFT}, Opened},
    // The lift's own stamp decides, whatever the frame that handles it.
    {"lifted at 420 ms, handled at 430 ms", Board, {PRESS, LiftAt(T + 420), Frame(T + 430)},
     FLAGGED},
    {"lifted at 400 ms", Board, {PRESS, Frame(T + 350), LiftAt(T + 400)}, FLAGGED},
    {"lifted at 399 ms, handled at 430 ms", Board, {PRESS, LiftAt(T + 399), Frame(T + 430)},
     Opened},
    {"lifted late in flag mode", FlagMode, {PRESS, LiftAt(T + 420)}, Opened},
    {"moved off, lifted late", Board, {PRESS, Move(95, 141), LiftAt(T + 450, 95)}, Nothing},
    {"the face, lifted late", Over, {Press(90, 28), LiftAt(T + 450, 90, 28)}, Fresh},
    {"400 ms in flag mode uncovers", FlagMode, {PRESS, AT_400}, StillHeld(Opened)},
    {"on a flag, question marks on", FlagOnCell, {PRESS, AT_400}, StillHeld(QUESTIONED)},
    {"on a flag, question marks off", NoQuestionMarks, {PRESS, AT_400}, StillHeld(UNMARKED)},
    {"on an open number chords",
     FlagBesideNumber,
     {Press(25, 81), AT_400},
     StillHeld(Opened),
     CHORDED},
    {"in flag mode too", FlagOnMine, {Press(25, 81), AT_400}, StillHeld(Opened), CHORDED},
    {"8 px within the cell", Board, {Press(81, 137), Move(89, 145), AT_400}, StillHeld(FLAGGED)},
    {"moving off cancels", Board, {PRESS, Move(95, 141), AT_400, Up(95, 141)}, Nothing},
    {"across the cell border", Board, {Press(98, 141), Move(101, 141), AT_400}, FingerStays},
    {"a second finger", Board, {PRESS, Down(25, 141, 2, T + 100), AT_400}, TwoFingers},
    {"focus lost before it", Board, {PRESS, FOCUS_LOSS, AT_400}, Nothing},
    {"across the tick wrap",
     Board,
     {Press(85, 141, WRAP), Frame(WRAP + 399), Frame(WRAP + 400)},
     StillHeld(FLAGGED)},
    {"cell after a loss", Over, {PRESS, AT_400, LIFT}, Nothing},
    {"the face acts on its lift", Over, {Press(90, 28), AT_400, Up(90, 28)}, Fresh},
    {"the flag button too", Board, {Press(100, 250), AT_400, Up(100, 250)}, Mode(true)},
};

class LongPressTest : public GameTest, public ::testing::WithParamInterface<Hold> {};

TEST_P(LongPressTest, ActsOnceTheFingerWasHeldStill) {
    const Hold& h = GetParam();
    h.arrange();
    Outcome expected = Take(h.target);
    h.change(expected);
    for (const Finger& f : h.events) {
        Send(f);
    }
    EXPECT_EQ(Take(h.target), expected);
}

INSTANTIATE_TEST_SUITE_P(Fingers, LongPressTest, ::testing::ValuesIn(HOLDS));

// Boards narrower than nine columns sit centred under the Beginner's header (180 pixels).
class NarrowTest : public GameTest, public ::testing::WithParamInterface<int> {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        columns = GetParam();
        mDifficulties[DIFFICULTY_CUSTOM] = {"Custom", columns, 6, 10};
        // The preset has to hold the new width before it is selected, and the board is built after
        // that to take its size.
        SelectDifficulty(DIFFICULTY_CUSTOM);
        BuildBoard({{0, 0}});
        // Half of the width that the cells leave free: 5 columns give (180 - 100) / 2 = 40, 8
        // columns give 10.
        left = (180 - columns * CELL_SIZE) / 2;
    }
    // The cells that carry a flag, row by row.
    static std::vector<std::pair<int, int>> Flags() {
        // The whole board is searched, so a flag on a neighbouring cell or a second flag fails the
        // comparison too.
        std::vector<std::pair<int, int>> flags;
        for (int y = 0; y < mMap->getHeight(); ++y) {
            for (int x = 0; x < mMap->getWidth(); ++x) {
                if (mMap->map(x, y).getMark() == FIELD_MARK_FLAG) {
                    flags.emplace_back(x, y);
                }
            }
        }
        return flags;
    }
    int columns = 0;
    int left = 0;
};

TEST_P(NarrowTest, ClicksAndTapsReachTheCellUnderThem) {
    // The offset computed in SetUp assumes this width.
    ASSERT_EQ(ViewWidth(), 180);
    const int row = 3;
    const int y = HEADER_HEIGHT + row * CELL_SIZE;
    for (int column = 0; column < columns; ++column) {
        SCOPED_TRACE(column);
        const int x = left + column * CELL_SIZE;
        // The first and the last pixel of the cell, where an offset that is wrong by one would hit
        // the neighbour.
        for (const int dx : {0, 19}) {
            // Clears the mark from the pass before; a second right click on a flagged cell would
            // not leave a flag.
            mMap->randomizeFieldsValue(0);
            ProcessMouseClick(x + dx, y + dx, SDL_BUTTON_RIGHT);
            EXPECT_EQ(Flags(), (std::vector<std::pair<int, int>>{{column, row}})) << "click";
            mMap->randomizeFieldsValue(0);
            // In flag mode a tap sets a flag, so both kinds of input can be checked with the same
            // list.
            mFlagMode = true;
            Send(Down(x + dx, y + 10));
            Send(Up(x + dx, y + 10));
            mFlagMode = false;
            EXPECT_EQ(Flags(), (std::vector<std::pair<int, int>>{{column, row}})) << "tap";
        }
    }
}

TEST_P(NarrowTest, BesideTheBoardNothingHappensButTheCursorHides) {
    const int right = left + columns * CELL_SIZE;
    // The view's edges and the two pixels next to the board: for 5 columns 0, 39, 140 and 179.
    for (const int x : {0, left - 1, right, 179}) {
        SCOPED_TRACE(x);
        // Shown again on each pass, because the click of the pass before has hidden it.
        mKeyboardActive = true;
        ProcessMouseClick(x, HEADER_HEIGHT + 30, SDL_BUTTON_RIGHT);
        EXPECT_FALSE(mKeyboardActive);
        mFlagMode = true;
        Send(Down(x, HEADER_HEIGHT + 30));
        Send(Up(x, HEADER_HEIGHT + 30));
        mFlagMode = false;
        EXPECT_EQ(Flags(), (std::vector<std::pair<int, int>>{}));
    }
    // A tap on the last column that drifts 3 pixels off the board is no tap.
    mFlagMode = true;
    // Three pixels are within the allowed drift, so it is leaving the board that cancels the tap.
    Send(Down(right - 2, HEADER_HEIGHT + 30));
    Send(Up(right + 1, HEADER_HEIGHT + 30));
    EXPECT_EQ(Flags(), (std::vector<std::pair<int, int>>{}));
}

TEST_P(NarrowTest, TheFaceStartsANewGame) {
    FinishLoss();
    ProcessMouseClick(90, 28, SDL_BUTTON_LEFT);
    EXPECT_FALSE(mGameOver);
    EXPECT_FALSE(mMapInitialized);
    EXPECT_EQ(mMap->getStateValue(-1, FIELD_STATE_OPEN), 0);
    // The click has already started a new game, so a lost one is set up again for the tap, one
    // pixel inside the face's corner at (71, 9).
    BuildBoard({{0, 0}});
    FinishLoss();
    Send(Down(72, 10));
    Send(Up(72, 10));
    EXPECT_FALSE(mGameOver);
    EXPECT_FALSE(mMapInitialized);
}

INSTANTIATE_TEST_SUITE_P(Columns, NarrowTest, ::testing::Values(5, 6, 7, 8));

TEST_F(GameTest, PositionsFarOutsideTheViewDoNothing) {
    Board();
    Outcome expected = Take(CELL);
    // Board shows the keyboard cursor, and at least one of these inputs hides it; nothing else may
    // change.
    expected.keyboardActive = false;
    // At the ends of the int range, a subtraction of the header or the board's offset could
    // overflow if it came before the range check.
    const int extremes[] = {INT_MIN, -1, INT_MAX};
    for (const int x : extremes) {
        for (const int y : extremes) {
            for (const int button : {0, 1, 2, 3, 255}) {
                ProcessMouseClick(x, y, button);
            }
        }
    }
    // Converting NaN, an infinity or 1e30 to int is undefined in C++, so such fractions have to be
    // caught before they become pixels.
    const float odd[] = {NAN, INFINITY, -INFINITY, 1e30f, -1e30f};
    for (const float v : odd) {
        // Down, motion and lift use the same finger, so no finger is left behind for the final
        // comparison.
        for (const Uint32 type : {SDL_FINGERDOWN, SDL_FINGERMOTION, SDL_FINGERUP}) {
            SDL_TouchFingerEvent event = {};
            event.type = type;
            event.fingerId = 3;
            event.x = v;
            event.y = 0.5f;
            ProcessTouch(event);
            event.x = 0.5f;
            event.y = v;
            ProcessTouch(event);
        }
    }
    EXPECT_EQ(Take(CELL), expected);
    // The one open cell is (1, 1), which Board uncovered.
    EXPECT_EQ(mMap->getStateValue(-1, FIELD_STATE_OPEN), 1);
}

TEST(ContainsTest, HalfOpenRectangle) {
    const SDL_Rect rect = {10, 20, 5, 6};
    // Width 5 from x = 10 covers 10 to 14 and height 6 from y = 20 covers 20 to 25, so (14, 25) is
    // the last point inside, and 15 and 26 are already outside.
    const struct {
        int x, y;
        bool inside;
    } cases[] = {{10, 20, true},  {14, 25, true}, {15, 20, false},
                 {10, 26, false}, {9, 22, false}, {12, 19, false}};
    for (const auto& c : cases) {
        EXPECT_EQ(Contains(rect, c.x, c.y), c.inside) << c.x << "," << c.y;
    }
}

} // namespace

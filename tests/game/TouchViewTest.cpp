#include "Headless.h"

#include "Actions.h"
#include "FieldMap.h"
#include "GameState.h"
#include "Input.h"
#include "TouchView.h"

#include <ostream>

namespace {

// A phone held upright at device scale 3 with Expert: the header and the bar at six screen
// pixels per game pixel (the header 195 game pixels wide, 336 screen pixels tall), the bar from
// y = 1506, the board's area between them 1170 x 1170, Expert's cells 100 screen pixels (zoom 5)
// from the area's top left; a pinch reaches zoom 10 and the whole board at zoom 1.
constexpr int SCREEN_WIDTH = 1170;
constexpr int SCREEN_HEIGHT = 1770;
constexpr int MIN_CELL = 96;
constexpr int AREA_TOP = 336;
constexpr int AREA_MIDDLE_X = 585;
constexpr int AREA_MIDDLE_Y = AREA_TOP + 585;

struct Point {
    int x, y;
};

SDL_TouchFingerEvent ScreenFinger(Uint32 type, SDL_FingerID finger, Point at, Uint32 ticks = 0) {
    SDL_TouchFingerEvent event = {};
    event.type = type;
    event.touchId = 7;
    event.fingerId = finger;
    event.timestamp = ticks;
    event.x = (static_cast<float>(at.x) + 0.5f) / SCREEN_WIDTH;
    event.y = (static_cast<float>(at.y) + 0.5f) / SCREEN_HEIGHT;
    return event;
}

void Slide(Point from, Point to) {
    ProcessTouch(ScreenFinger(SDL_FINGERDOWN, 1, from));
    for (int step = 1; step <= 4; ++step) {
        ProcessTouch(ScreenFinger(
            SDL_FINGERMOTION, 1,
            {from.x + (to.x - from.x) * step / 4, from.y + (to.y - from.y) * step / 4}));
    }
    ProcessTouch(ScreenFinger(SDL_FINGERUP, 1, to));
}

// Two fingers on a line across the area's middle, from one spread to another.
void Pinch(int fromSpread, int toSpread) {
    const auto fingers = [](int spread) {
        return std::make_pair(Point{AREA_MIDDLE_X - spread / 2, AREA_MIDDLE_Y},
                              Point{AREA_MIDDLE_X + spread / 2, AREA_MIDDLE_Y});
    };
    ProcessTouch(ScreenFinger(SDL_FINGERDOWN, 1, fingers(fromSpread).first));
    ProcessTouch(ScreenFinger(SDL_FINGERDOWN, 2, fingers(fromSpread).second));
    for (int step = 1; step <= 4; ++step) {
        const int spread = fromSpread + (toSpread - fromSpread) * step / 4;
        ProcessTouch(ScreenFinger(SDL_FINGERMOTION, 1, fingers(spread).first));
        ProcessTouch(ScreenFinger(SDL_FINGERMOTION, 2, fingers(spread).second));
    }
    ProcessTouch(ScreenFinger(SDL_FINGERUP, 1, fingers(toSpread).first));
    ProcessTouch(ScreenFinger(SDL_FINGERUP, 2, fingers(toSpread).second));
}

void TapScreen(Point at, Uint32 downTicks = 0, Uint32 upTicks = 0) {
    ProcessTouch(ScreenFinger(SDL_FINGERDOWN, 3, at, downTicks));
    ProcessTouch(ScreenFinger(SDL_FINGERUP, 3, at, upTicks));
}

class TouchViewTest : public GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        SelectDifficulty(2);
        mTouchView = true;
        mTouchLayout =
            LayOutTouchScreen(SCREEN_WIDTH, SCREEN_HEIGHT, MapWidth(), MapHeight(), MIN_CELL);
        ForgetTouchViewFingers();
    }
    void TearDown() override { mTouchView = false; }
};

// Fingers first move or pinch the board (a slide of 0 length and a pinch from 0 are none),
// then a tap lands on a screen point: the cell under it opens, and nothing before that did.
struct FingerCase {
    const char* name;
    int pinchFrom, pinchTo;
    Point slideFrom, slideTo;
    Point tap;
    int column, row;
};

std::ostream& operator<<(std::ostream& out, const FingerCase& c) {
    return out << c.name;
}

class TouchViewFingers : public TouchViewTest, public testing::WithParamInterface<FingerCase> {};

TEST_P(TouchViewFingers, TheTapOpensTheCellUnderTheFinger) {
    const FingerCase& c = GetParam();
    if (c.pinchFrom > 0) {
        Pinch(c.pinchFrom, c.pinchTo);
    }
    if (c.slideFrom.x != c.slideTo.x || c.slideFrom.y != c.slideTo.y) {
        Slide(c.slideFrom, c.slideTo);
    }
    ASSERT_FALSE(mMapInitialized) << "a slide or a pinch opened a cell";
    ASSERT_TRUE(mFingers.empty());
    TapScreen(c.tap);
    ASSERT_TRUE(mMapInitialized) << "the tap opened nothing";
    EXPECT_EQ(mMap->map(c.column, c.row).getState(), FIELD_STATE_OPEN);
}

constexpr Point NOWHERE = {600, 900};
constexpr Point TOP_LEFT = {50, AREA_TOP + 50};

INSTANTIATE_TEST_SUITE_P(
    Cases, TouchViewFingers,
    testing::Values(
        FingerCase{"at_the_start", 0, 0, NOWHERE, NOWHERE, TOP_LEFT, 0, 0},
        FingerCase{"slid_left", 0, 0, {600, 900}, {300, 900}, TOP_LEFT, 3, 0},
        FingerCase{"slid_up", 0, 0, {600, 900}, {600, 700}, TOP_LEFT, 0, 2},
        FingerCase{"slid_right_stops_at_the_edge", 0, 0, {300, 900}, {1100, 900}, TOP_LEFT, 0, 0},
        FingerCase{
            "slid_from_the_header_moves_nothing", 0, 0, {600, 100}, {100, 100}, TOP_LEFT, 0, 0},
        // Zoom 10 around the area's middle: board pixel 117 stays there, so the pan is -585.
        FingerCase{"pinched_larger", 100, 200, NOWHERE, NOWHERE, TOP_LEFT, 3, 3},
        FingerCase{"pinched_larger_then_slid_up", 100, 200, {600, 900}, {600, 500}, TOP_LEFT, 3, 5},
        // The whole board at zoom 1, centred: 285 pixels at each side, 425 above.
        FingerCase{
            "pinched_to_the_whole_board", 200, 20, NOWHERE, NOWHERE, {285, AREA_TOP + 425}, 0, 0},
        FingerCase{
            "whole_board_last_cell", 200, 20, NOWHERE, NOWHERE, {884, AREA_TOP + 744}, 29, 15}),
    [](const testing::TestParamInfo<FingerCase>& info) { return std::string(info.param.name); });

// A finger that moves less than a tap allows taps, and moves nothing.
TEST_F(TouchViewTest, AFingerMovedWithinATapTaps) {
    Slide(TOP_LEFT, {TOP_LEFT.x + 5, TOP_LEFT.y + 3});
    EXPECT_EQ(mMap->map(0, 0).getState(), FIELD_STATE_OPEN);
    EXPECT_EQ(mTouchLayout.board.panX, 0);
    EXPECT_EQ(mTouchLayout.board.panY, 0);
}

// A long press after a slide flags the cell under the finger, not the one the board had there.
TEST_F(TouchViewTest, LongPressAfterASlideFlagsTheCellUnderTheFinger) {
    BuildBoard({{0, 0}, {29, 15}});
    Slide({600, 900}, {300, 900});
    TapScreen(TOP_LEFT, 1000, 1450);
    EXPECT_EQ(mMap->map(3, 0).getMark(), FIELD_MARK_FLAG);
    EXPECT_EQ(mMap->map(0, 0).getMark(), FIELD_MARK_NONE);
}

// The header and the bar keep their own scale: the face in the header's middle starts a new
// game, the flag button in the bar switches the mode; a new game brings the default view back.
TEST_F(TouchViewTest, HeaderAndBarAnswerAtTheirScaleAndANewGameResetsTheView) {
    TapScreen(TOP_LEFT);
    ASSERT_TRUE(mMapInitialized);
    Slide({600, 900}, {300, 700});
    ASSERT_NE(mTouchLayout.board.panX, 0);
    TapScreen({AREA_MIDDLE_X, 168});
    EXPECT_FALSE(mMapInitialized);
    EXPECT_EQ(mTouchLayout.board.panX, 0);
    EXPECT_EQ(mTouchLayout.board.panY, 0);
    // The flag button spans game pixels 99 to 130 across and 382 to 413 down.
    TapScreen({115 * 6 + 3, 1506 + (398 - 376) * 6 + 3});
    EXPECT_TRUE(mFlagMode);
}

// Where the screen's parts lead in the game's own pixels.
TEST_F(TouchViewTest, ScreenPointsLeadToTheGamePixelTheyShow) {
    const struct {
        Point screen;
        Point game;
    } cases[] = {
        {{585, 168}, {97, 28}},                // the header's middle
        {{1169, 0}, {194, 0}},                 // the header's top right
        {TOP_LEFT, {10, 66}},                  // the board's first cell
        {{1169, AREA_TOP + 1169}, {233, 289}}, // the area's bottom right, a cell of row 11
        {{693, 1641}, {115, 398}},             // the flag button
    };
    for (const auto& c : cases) {
        int x = 0;
        int y = 0;
        TouchViewPoint(c.screen.x, c.screen.y, x, y);
        EXPECT_EQ(x, c.game.x) << c.screen.x << "," << c.screen.y;
        EXPECT_EQ(y, c.game.y) << c.screen.x << "," << c.screen.y;
    }
    Pinch(200, 20); // the whole board, with room beside it that no tap acts on
    int x = 0;
    int y = 0;
    TouchViewPoint(100, AREA_TOP + 500, x, y);
    EXPECT_LT(x, 0);
}

} // namespace

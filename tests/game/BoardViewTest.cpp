#include "BoardView.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

// A phone held upright at device scale 3: 390 CSS pixels across (1170 screen pixels), 600 CSS
// pixels for the board; a finger wants cells of at least 32 CSS pixels (96 screen pixels).
constexpr int AREA_WIDTH = 1170;
constexpr int AREA_HEIGHT = 1800;
constexpr int MIN_CELL = 96;
constexpr int CELL = 20;

// A view made the way a player makes it: a new board, then a drag, then a pinch (a spread of 0
// means no pinch), then a finger on the screen.
struct FingerCase {
    const char* name;
    int columns, rows;
    int dragX, dragY;
    double pinchFrom, pinchTo;
    int focusX, focusY;
    int fingerX, fingerY;
    bool onBoard;
    int column, row;
};

std::ostream& operator<<(std::ostream& out, const FingerCase& c) {
    return out << c.name;
}

class BoardViewFinger : public testing::TestWithParam<FingerCase> {};

TEST_P(BoardViewFinger, TheCellUnderTheFinger) {
    const FingerCase& c = GetParam();
    BoardView view = DefaultBoardView(c.columns, c.rows, CELL, AREA_WIDTH, AREA_HEIGHT, MIN_CELL);
    PanBoardView(view, c.dragX, c.dragY);
    if (c.pinchFrom > 0.0) {
        PinchBoardView(view, view.zoom, c.pinchFrom, c.pinchTo, c.focusX, c.focusY);
    }
    int column = -1;
    int row = -1;
    ASSERT_EQ(BoardViewCellAt(view, c.fingerX, c.fingerY, column, row), c.onBoard);
    if (c.onBoard) {
        EXPECT_EQ(column, c.column);
        EXPECT_EQ(row, c.row);
    }
}

// Expert (30 x 16) starts at zoom 5 (100-pixel cells), its top left in view, centred
// vertically (1600 of 1800 pixels: 100 above). Beginner (9 x 9) fits at zoom 6, centred
// (45 pixels at each side, 360 above).
INSTANTIATE_TEST_SUITE_P(
    Cases, BoardViewFinger,
    testing::Values(
        FingerCase{"expert_top_left_cell", 30, 16, 0, 0, 0, 0, 0, 0, 0, 100, true, 0, 0},
        FingerCase{"expert_cell_last_pixel", 30, 16, 0, 0, 0, 0, 0, 0, 99, 199, true, 0, 0},
        FingerCase{"expert_next_cell", 30, 16, 0, 0, 0, 0, 0, 0, 100, 200, true, 1, 1},
        FingerCase{"expert_above_board", 30, 16, 0, 0, 0, 0, 0, 0, 0, 99, false, 0, 0},
        FingerCase{"expert_below_board", 30, 16, 0, 0, 0, 0, 0, 0, 50, 1700, false, 0, 0},
        FingerCase{"expert_area_right_edge", 30, 16, 0, 0, 0, 0, 0, 0, 1169, 100, true, 11, 0},
        FingerCase{"expert_dragged_left", 30, 16, -500, 0, 0, 0, 0, 0, 0, 100, true, 5, 0},
        FingerCase{"expert_drag_stops_at_right_edge", 30, 16, -10000, 0, 0, 0, 0, 0, 1169, 100,
                   true, 29, 0},
        FingerCase{"expert_drag_stops_at_left_edge", 30, 16, 300, 0, 0, 0, 0, 0, 0, 100, true, 0,
                   0},
        FingerCase{"expert_fitting_axis_stays_centred", 30, 16, 0, -400, 0, 0, 0, 0, 0, 100, true,
                   0, 0},
        FingerCase{"expert_pinched_to_whole_board", 30, 16, 0, 0, 500, 50, 585, 900, 285, 740, true,
                   0, 0},
        FingerCase{"expert_whole_board_last_cell", 30, 16, 0, 0, 500, 50, 585, 900, 884, 1059, true,
                   29, 15},
        FingerCase{"expert_whole_board_left_of_it", 30, 16, 0, 0, 500, 50, 585, 900, 284, 740,
                   false, 0, 0},
        FingerCase{"expert_pinched_larger_keeps_focus_cell", 30, 16, 0, 0, 100, 200, 550, 500, 550,
                   500, true, 5, 4},
        FingerCase{"expert_pinched_larger_next_cell", 30, 16, 0, 0, 100, 200, 550, 500, 750, 500,
                   true, 6, 4},
        FingerCase{"expert_dragged_then_pinched", 30, 16, -1000, 0, 100, 200, 585, 900, 585, 900,
                   true, 15, 8},
        FingerCase{"beginner_fits_centred", 9, 9, 0, 0, 0, 0, 0, 0, 45, 360, true, 0, 0},
        FingerCase{"beginner_left_margin", 9, 9, 0, 0, 0, 0, 0, 0, 44, 360, false, 0, 0},
        FingerCase{"beginner_last_cell", 9, 9, 0, 0, 0, 0, 0, 0, 1124, 1439, true, 8, 8},
        FingerCase{"beginner_drag_does_nothing", 9, 9, -300, 200, 0, 0, 0, 0, 45, 360, true, 0, 0}),
    [](const testing::TestParamInfo<FingerCase>& info) { return std::string(info.param.name); });

TEST(BoardView, NewBoardCellsReachTheTouchSizeOrFillTheArea) {
    const BoardView expert = DefaultBoardView(30, 16, CELL, AREA_WIDTH, AREA_HEIGHT, MIN_CELL);
    EXPECT_EQ(expert.zoom, 5);
    EXPECT_EQ(expert.fitZoom, 1);
    const BoardView beginner = DefaultBoardView(9, 9, CELL, AREA_WIDTH, AREA_HEIGHT, MIN_CELL);
    EXPECT_EQ(beginner.zoom, 6);
    EXPECT_EQ(beginner.largeZoom, 10);
}

TEST(BoardView, PinchStaysBetweenWholeBoardAndLargeCells) {
    BoardView view = DefaultBoardView(30, 16, CELL, AREA_WIDTH, AREA_HEIGHT, MIN_CELL);
    PinchBoardView(view, view.zoom, 100.0, 1.0, 0, 0);
    EXPECT_EQ(view.zoom, view.fitZoom);
    PinchBoardView(view, view.zoom, 1.0, 1000.0, 0, 0);
    EXPECT_EQ(view.zoom, view.largeZoom);
    const BoardView before = view;
    PinchBoardView(view, view.zoom, 0.0, 50.0, 0, 0); // two fingers on one spot: no spread
    EXPECT_EQ(view.zoom, before.zoom);
    EXPECT_EQ(view.panX, before.panX);
}

// A screen not measured yet, or a board without cells: a whole zoom, and no cell anywhere on an
// empty board.
TEST(BoardView, EmptyAreaOrBoardKeepsAWholeZoom) {
    const BoardView unmeasured = DefaultBoardView(30, 16, CELL, 0, 0, MIN_CELL);
    EXPECT_EQ(unmeasured.zoom, 5);
    const BoardView empty = DefaultBoardView(0, 0, CELL, AREA_WIDTH, AREA_HEIGHT, MIN_CELL);
    EXPECT_GE(empty.zoom, 1);
    int column = 0;
    int row = 0;
    EXPECT_FALSE(BoardViewCellAt(empty, AREA_WIDTH / 2, AREA_HEIGHT / 2, column, row));
}

// The header and the bar grow by whole steps while the header's least width (180) fits across
// and both (100 tall) take at most two fifths of the height; a tiny screen still gets them.
TEST(TouchLayout, HeaderAndBarTakeAWholeScaleAndLeaveTheRestToTheBoard) {
    const struct {
        int width, height, scale, chromeWidth, areaTop, barTop;
    } screens[] = {
        {1122, 1521, 6, 187, 336, 1257}, // upright, three screen pixels to one
        {1470, 1098, 4, 367, 224, 922},  // on its side
        {1470, 948, 3, 490, 168, 816},   // on its side, an address bar
        {100, 100, 1, 180, 56, 56},      // smaller than the header
    };
    for (const auto& s : screens) {
        const TouchLayout layout = LayOutTouchScreen(s.width, s.height, 9, 9, MIN_CELL);
        EXPECT_EQ(layout.chromeScale, s.scale) << s.width << "x" << s.height;
        EXPECT_EQ(layout.chromeWidth, s.chromeWidth) << s.width << "x" << s.height;
        EXPECT_EQ(layout.areaTop, s.areaTop) << s.width << "x" << s.height;
        EXPECT_EQ(layout.barTop, s.barTop) << s.width << "x" << s.height;
    }
}

// A new screen size keeps the same board's zoom and pan where they still fit; another board
// starts anew.
TEST(TouchLayout, ANewScreenSizeKeepsTheViewOfTheSameBoard) {
    BoardView before = DefaultBoardView(30, 16, CELL, AREA_WIDTH, AREA_HEIGHT, MIN_CELL);
    PinchBoardView(before, before.zoom, 1.0, 1.4, 0, 0);
    PanBoardView(before, -700, 0);
    BoardView smaller = DefaultBoardView(30, 16, CELL, AREA_WIDTH, 900, MIN_CELL);
    KeepBoardView(smaller, before);
    EXPECT_EQ(smaller.zoom, 7);
    EXPECT_EQ(smaller.panX, -700);
    EXPECT_EQ(smaller.panY, 0);
    BoardView other = DefaultBoardView(9, 9, CELL, AREA_WIDTH, 900, MIN_CELL);
    KeepBoardView(other, before);
    EXPECT_EQ(other.zoom, DefaultBoardView(9, 9, CELL, AREA_WIDTH, 900, MIN_CELL).zoom);
}

} // namespace

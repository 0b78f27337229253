/*
 * Works out how a board is scaled and placed on a touch screen, and which cell lies under a
 * position. LayOutTouchScreen divides the screen's height and hands the middle part to
 * DefaultBoardView, which picks the zoom limits and the first zoom. Panning, pinching and carrying
 * over an earlier view then set zoom or pan freely and finish with ClampView, which depends on the
 * zoom and so has to run last. All state lives in the caller's BoardView.
 */
#include "BoardView.h"

#include "Drawing.h"

#include <algorithm>
#include <cmath>

namespace {

// Rounds down also for negative numbers, so that a position left of the board is never cell 0.
int FloorDiv(int value, int divisor) {
    // With divisor 20, -1 and -20 both give -1 and -21 gives -2; plain division would turn -1 into
    // 0.
    return value >= 0 ? value / divisor : -1 - (-1 - value) / divisor;
}

// One axis of the pan: centred where the board fits, else no gap at either edge.
int ClampPan(int pan, int content, int area) {
    if (content <= area) {
        return (area - content) / 2;
    }
    // A 500 pixel board in a 300 pixel area may pan from -200 (right edge flush) to 0 (left edge
    // flush).
    return std::min(0, std::max(area - content, pan));
}

void ClampView(BoardView& view) {
    view.panX = ClampPan(view.panX, view.boardWidth * view.zoom, view.areaWidth);
    view.panY = ClampPan(view.panY, view.boardHeight * view.zoom, view.areaHeight);
}

// The header and the touch bar grow by whole steps while the header's least width fits across
// and both together take at most two fifths of the height: the rest belongs to the board.
int ChromeScale(int screenWidth, int screenHeight) {
    const int across = screenWidth / MIN_VIEW_WIDTH;
    // The two heights add up to 100, so a screen 720 wide and 1000 high gives 4 across and 2000 /
    // 500 = 4 down.
    const int down = 2 * screenHeight / (5 * (HEADER_HEIGHT + TOUCH_BAR_HEIGHT));
    return std::max(1, std::min(across, down));
}

} // namespace

BoardView DefaultBoardView(int columns, int rows, int cellSize, int areaWidth, int areaHeight,
                           int minCell) {
    BoardView view;
    view.cellSize = std::max(1, cellSize);
    view.boardWidth = std::max(0, columns) * view.cellSize;
    view.boardHeight = std::max(0, rows) * view.cellSize;
    view.areaWidth = std::max(0, areaWidth);
    view.areaHeight = std::max(0, areaHeight);
    // An empty board would divide by zero, so that axis counts as zoom 1.
    const int across = view.boardWidth > 0 ? view.areaWidth / view.boardWidth : 1;
    const int down = view.boardHeight > 0 ? view.areaHeight / view.boardHeight : 1;
    view.fitZoom = std::max(1, std::min(across, down));
    // Rounded up so that cells never fall short of minCell: 44 with 20 pixel cells gives 63 / 20 =
    // 3, so 60 pixels.
    const int touchZoom = std::max(1, (minCell + view.cellSize - 1) / view.cellSize);
    view.zoom = std::max(view.fitZoom, touchZoom);
    view.largeZoom = std::max(view.zoom, 2 * touchZoom);
    ClampView(view);
    return view;
}

void PanBoardView(BoardView& view, int dx, int dy) {
    view.panX += dx;
    view.panY += dy;
    ClampView(view);
}

void PinchBoardView(BoardView& view, int startZoom, double startSpread, double spread, int focusX,
                    int focusY) {
    // Written as negated comparisons so that NaN is turned away too.
    if (!(startSpread > 0.0) || !(spread > 0.0)) {
        return;
    }
    // Scaled from startZoom, not the current zoom: 2 with the spread going from 100 to 160 is 3.2,
    // so 3.
    const double wanted = std::round(startZoom * spread / startSpread);
    const int zoom =
        static_cast<int>(std::min<double>(view.largeZoom, std::max<double>(view.fitZoom, wanted)));
    // The board's pixel under the focus, kept there across the change of zoom.
    const double boardX = static_cast<double>(focusX - view.panX) / view.zoom;
    const double boardY = static_cast<double>(focusY - view.panY) / view.zoom;
    view.zoom = zoom;
    view.panX = focusX - static_cast<int>(std::lround(boardX * zoom));
    view.panY = focusY - static_cast<int>(std::lround(boardY * zoom));
    ClampView(view);
}

bool BoardViewCellAt(const BoardView& view, int x, int y, int& column, int& row) {
    const int cellPixels = view.cellSize * view.zoom;
    // Both outputs are written even when the result is false, and may then be negative or past the
    // board.
    column = FloorDiv(x - view.panX, cellPixels);
    row = FloorDiv(y - view.panY, cellPixels);
    return column >= 0 && row >= 0 && column * view.cellSize < view.boardWidth &&
           row * view.cellSize < view.boardHeight;
}

void KeepBoardView(BoardView& view, const BoardView& before) {
    // A pan measured on a board of another size would point elsewhere, so the view keeps what it
    // has.
    if (view.boardWidth != before.boardWidth || view.boardHeight != before.boardHeight) {
        return;
    }
    view.zoom = std::min(view.largeZoom, std::max(view.fitZoom, before.zoom));
    view.panX = before.panX;
    view.panY = before.panY;
    ClampView(view);
}

TouchLayout LayOutTouchScreen(int screenWidth, int screenHeight, int columns, int rows,
                              int minCell) {
    TouchLayout layout;
    layout.screenWidth = std::max(0, screenWidth);
    layout.screenHeight = std::max(0, screenHeight);
    layout.chromeScale = ChromeScale(layout.screenWidth, layout.screenHeight);
    layout.chromeWidth = std::max(MIN_VIEW_WIDTH, layout.screenWidth / layout.chromeScale);
    layout.chromeLeft = (layout.screenWidth - layout.chromeWidth * layout.chromeScale) / 2;
    layout.areaTop = HEADER_HEIGHT * layout.chromeScale;
    layout.minCell = minCell;
    // On a very low screen the bar starts right below the header, which keeps the area's height
    // from going negative.
    layout.barTop =
        std::max(layout.areaTop, layout.screenHeight - TOUCH_BAR_HEIGHT * layout.chromeScale);
    layout.board = DefaultBoardView(columns, rows, CELL_SIZE, layout.screenWidth,
                                    layout.barTop - layout.areaTop, minCell);
    return layout;
}

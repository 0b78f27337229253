#include "BoardView.h"

#include <algorithm>
#include <cmath>

namespace {

// Rounds down also for negative numbers, so that a position left of the board is never cell 0.
int FloorDiv(int value, int divisor) {
    return value >= 0 ? value / divisor : -1 - (-1 - value) / divisor;
}

// One axis of the pan: centred where the board fits, else no gap at either edge.
int ClampPan(int pan, int content, int area) {
    if (content <= area) {
        return (area - content) / 2;
    }
    return std::min(0, std::max(area - content, pan));
}

void ClampView(BoardView& view) {
    view.panX = ClampPan(view.panX, view.boardWidth * view.zoom, view.areaWidth);
    view.panY = ClampPan(view.panY, view.boardHeight * view.zoom, view.areaHeight);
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
    const int across = view.boardWidth > 0 ? view.areaWidth / view.boardWidth : 1;
    const int down = view.boardHeight > 0 ? view.areaHeight / view.boardHeight : 1;
    view.fitZoom = std::max(1, std::min(across, down));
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
    if (!(startSpread > 0.0) || !(spread > 0.0)) {
        return;
    }
    const double wanted = std::round(startZoom * spread / startSpread);
    const int zoom = static_cast<int>(std::min<double>(view.largeZoom, std::max<double>(view.fitZoom, wanted)));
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
    column = FloorDiv(x - view.panX, cellPixels);
    row = FloorDiv(y - view.panY, cellPixels);
    return column >= 0 && row >= 0 && column * view.cellSize < view.boardWidth &&
           row * view.cellSize < view.boardHeight;
}

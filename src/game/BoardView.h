#pragma once

// What part of the board a small touch screen shows, and how large: the board's picture times a
// whole zoom (screen pixels per picture pixel, so every pixel stays crisp), moved by a pan
// within the area between the header and the touch bar. All positions are screen pixels with
// the area's top left at 0, 0.
struct BoardView {
    int boardWidth = 0; // the board's picture, in its own pixels
    int boardHeight = 0;
    int cellSize = 1;  // one cell in the board's picture
    int areaWidth = 0; // the screen's area for the board
    int areaHeight = 0;
    int fitZoom = 1;   // the whole board in view (never below 1)
    int largeZoom = 1; // the largest cells a pinch reaches
    int zoom = 1;
    int panX = 0; // where the board's top left lies in the area
    int panY = 0;
};

// The view a new board starts with: cells at least minCell screen pixels, or larger where the
// whole board fits at a larger whole zoom; a board that does not fit starts at its top left.
BoardView DefaultBoardView(int columns, int rows, int cellSize, int areaWidth, int areaHeight,
                           int minCell);

// Moves the board by a finger's travel; the board never leaves a gap at an edge it overhangs,
// and an axis it fits in stays centred.
void PanBoardView(BoardView& view, int dx, int dy);

// A pinch: the zoom the fingers' spread asks for (rounded to a whole zoom, between the whole
// board and large cells), keeping the board's point under (focusX, focusY) under it.
void PinchBoardView(BoardView& view, int startZoom, double startSpread, double spread, int focusX,
                    int focusY);

// The cell under a screen position; false off the board.
bool BoardViewCellAt(const BoardView& view, int x, int y, int& column, int& row);

// Keeps the zoom and the pan of the view the same board had on a screen of another size, within
// the limits of the new one.
void KeepBoardView(BoardView& view, const BoardView& before);

// How a small touch screen shows the game: the header at the top and the touch bar at the
// bottom, each at a whole scale big enough for a finger and always in view, and between them
// the board's area with its BoardView. Screen pixels, with the screen's top left at 0, 0.
struct TouchLayout {
    int screenWidth = 0;
    int screenHeight = 0;
    int chromeScale = 1; // screen pixels per game pixel of the header and the touch bar
    int chromeWidth = 0; // the header's and the bar's width in game pixels
    int chromeLeft = 0;  // where they start across the screen
    int areaTop = 0;     // the board's area: the whole width, from here down to barTop
    int barTop = 0;
    int minCell = 0; // the least cell a finger gets where the board does not fit
    BoardView board;
    // A part of the game's picture shown whole in the middle of the area over the board (the
    // records view, the paused word): its game pixels, and where and how large it shows.
    struct CentredPart {
        int x = 0, y = 0, width = 0, height = 0;
        int left = 0, top = 0, scale = 1;
    } centred;
};

// The layout for a new board of columns x rows on a screen of the given size, cells at least
// minCell screen pixels where the board does not fit at that size.
TouchLayout LayOutTouchScreen(int screenWidth, int screenHeight, int columns, int rows,
                              int minCell);

#pragma once

#include <SDL_rect.h>
#include <SDL_render.h>

// The logical view, top to bottom: header, board (one square per cell), touch bar.
constexpr int HEADER_HEIGHT = 56;
constexpr int CELL_SIZE = 20;
constexpr int TOUCH_BAR_HEIGHT = 44;
// The header needs the width of nine columns to show both counters and the face whole; a
// narrower board sits centred beneath it.
constexpr int MIN_VIEW_WIDTH = 9 * CELL_SIZE;

extern SDL_Texture* tNumbers[10];
extern SDL_Point tNumbers_rec[10];
extern SDL_Texture* tQuestion;
extern SDL_Texture* tPaused;

// Screen layout and primitives. The primitives draw in the renderer's current colour,
// which SetDrawColor sets (every colour of the game is opaque).
int ViewWidth();
int ViewHeight();
// The header's and the touch bar's width: the view's, unless a small touch screen gives them
// its own (TouchView.h).
int ChromeWidth();
int BoardLeft(); // x of the board's left edge: 0 unless the board is narrower than the view
void SetDrawColor(SDL_Color colour);
void DrawFilledRectColor(int x, int y, int width, int height);
void DrawRectColor(int x, int y, int width, int height);
void DrawLineColor(int x1, int y1, int x2, int y2);
void DrawBevel(int x, int y, int width, int height, bool raised);
void DrawLcdDigit(int x, int y, int digit);
void DrawLcdNumber(int x, int y, int value);
SDL_Rect GetSmileyRect();
SDL_Rect GetSecondsRect(); // the seconds counter with its bevel
void DrawSmiley();
void DrawHeader();

// Board, touch bar and glyphs.
SDL_Point getsize(SDL_Texture* texture);
void CreateTextureNumbers();
void DrawField(int x, int y, int state, int value);
SDL_Rect GetModeRect(bool mark);
SDL_Rect GetPausedWordRect(); // "paused", centred on the covered board
void DrawTouchBar();
// The header, the touch bar and the board (or the paused cover); true when the board shows,
// which the records view may then cover.
bool DrawScene(bool hint);
// The whole scene, the records view included.
void RefreshMap(bool hint);

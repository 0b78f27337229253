/*
 * Draws the header (two counters and the face) and supplies the sizes and drawing primitives it is
 * built from. DrawHeader paints the grey panel first and then the parts on top, reading the marks,
 * mines, time and win or loss flags afresh on each call. The primitives share the renderer's
 * current colour, so SetDrawColor must come before them, and a colour stays in force until the
 * next call. Horizontal positions follow ChromeWidth, so the header adapts to a touch layout
 * without changes here.
 */
#include "Drawing.h"

#include "FieldMap.h"
#include "GameState.h"
#include "Window.h"

#include <SDL.h>

namespace {

constexpr SDL_Color HEADER_GREY = {192, 192, 192, 255};
constexpr SDL_Color BEVEL_LIGHT = {255, 255, 255, 255};
constexpr SDL_Color BEVEL_DARK = {112, 112, 112, 255};
constexpr SDL_Color LCD_BACKGROUND = {18, 0, 0, 255};
constexpr SDL_Color SEGMENT_LIT = {255, 0, 0, 255};
constexpr SDL_Color SEGMENT_UNLIT = {53, 0, 0, 255};
constexpr SDL_Color FACE_DISC = {255, 221, 34, 255};
constexpr SDL_Color FACE_INK = {32, 32, 32, 255};

// Bit n of a digit's pattern lights segment n of the bars below.
constexpr Uint8 segments[10] = {63, 6, 91, 79, 102, 109, 125, 7, 127, 111};

// Three digits 16 pixels wide, starting at 4, 21 and 38, leave 4 pixels free at either side; a
// digit is 29 high, with 3 above and below.
constexpr int LCD_WIDTH = 58;
constexpr int LCD_HEIGHT = 35;
constexpr int FACE_SIZE = 38;
constexpr int FACE_TOP = 9;
constexpr int FACE_RADIUS = 13;

void DrawFaceDisc(int cx, int cy) {
    SetDrawColor(FACE_DISC);
    for (int dy = -FACE_RADIUS; dy <= FACE_RADIUS; ++dy) {
        int dx = 0;
        // Finds the half width of each row inside the circle: 13 in the middle row, 5 at dy = 12,
        // since 25 + 144 is exactly 169.
        while ((dx + 1) * (dx + 1) + dy * dy <= FACE_RADIUS * FACE_RADIUS) {
            ++dx;
        }
        DrawLineColor(cx - dx, cy + dy, cx + dx, cy + dy);
    }
}

void DrawFaceEyes(int cx, int cy) {
    // A won game shows dark glasses: two lenses, a bridge between them and an arm at each side. No
    // colour is set here; DrawSmiley has set the ink.
    if (mGameWon) {
        DrawFilledRectColor(cx - 8, cy - 6, 7, 5);
        DrawFilledRectColor(cx + 2, cy - 6, 7, 5);
        DrawLineColor(cx - 1, cy - 4, cx + 2, cy - 4);
        DrawLineColor(cx - 11, cy - 6, cx - 8, cy - 4);
        DrawLineColor(cx + 8, cy - 4, cx + 11, cy - 6);
    } else {
        DrawFilledRectColor(cx - 5, cy - 5, 2, 3);
        DrawFilledRectColor(cx + 4, cy - 5, 2, 3);
    }
}

void DrawFaceMouth(int cx, int cy) {
    // The open mouth shows only during play, so a press after the end leaves the result readable.
    if (mFacePressed && !mGameOver) {
        DrawRectColor(cx - 3, cy + 3, 6, 6);
    } else if (mGameLost) {
        // y grows downwards, so a middle point higher than the ends makes a frown; the other
        // branch turns it into a smile.
        DrawLineColor(cx - 5, cy + 7, cx, cy + 4);
        DrawLineColor(cx, cy + 4, cx + 5, cy + 7);
    } else {
        DrawLineColor(cx - 5, cy + 4, cx, cy + 7);
        DrawLineColor(cx, cy + 7, cx + 5, cy + 4);
    }
}

} // namespace

int ViewWidth() {
    return SDL_max(MapWidth() * CELL_SIZE, MIN_VIEW_WIDTH);
}

int ChromeWidth() {
    // The touch layout's width is in game pixels, before its scale is applied, so header code can
    // use either width alike.
    return mTouchView ? mTouchLayout.chromeWidth : ViewWidth();
}

int BoardLeft() {
    // Eight columns take 160 of the 180 pixels, which leaves 10 on each side.
    return (ViewWidth() - MapWidth() * CELL_SIZE) / 2;
}

int ViewHeight() {
    return MapHeight() * CELL_SIZE + HEADER_HEIGHT + TOUCH_BAR_HEIGHT;
}

void SetDrawColor(SDL_Color colour) {
    SDL_SetRenderDrawColor(globalRenderer, colour.r, colour.g, colour.b, colour.a);
}

void DrawFilledRectColor(int x, int y, int width, int height) {
    const SDL_Rect rect = {x, y, width, height};
    SDL_RenderFillRect(globalRenderer, &rect);
}

void DrawRectColor(int x, int y, int width, int height) {
    const SDL_Rect rect = {x, y, width, height};
    SDL_RenderDrawRect(globalRenderer, &rect);
}

void DrawLineColor(int x1, int y1, int x2, int y2) {
    SDL_RenderDrawLine(globalRenderer, x1, y1, x2, y2);
}

void DrawBevel(int x, int y, int width, int height, bool raised) {
    // Lines include their end points, so the last column and row are one less than x + width and y
    // + height.
    const int right = x + width - 1;
    const int bottom = y + height - 1;
    SetDrawColor(raised ? BEVEL_LIGHT : BEVEL_DARK);
    DrawLineColor(x, y, right, y);
    DrawLineColor(x, y, x, bottom);
    // Drawn last, so the top-right and bottom-left corners take this colour.
    SetDrawColor(raised ? BEVEL_DARK : BEVEL_LIGHT);
    DrawLineColor(right, y, right, bottom);
    DrawLineColor(x, bottom, right, bottom);
}

void DrawLcdDigit(int x, int y, int digit) {
    // Clockwise from the top, with the middle bar last. This order must match the bits in
    // segments: 7 sets bits 0 to 2, the top and both right bars.
    const SDL_Rect bars[7] = {
        {x + 3, y, 10, 3},  {x + 13, y + 3, 3, 10}, {x + 13, y + 16, 3, 10}, {x + 3, y + 26, 10, 3},
        {x, y + 16, 3, 10}, {x, y + 3, 3, 10},      {x + 3, y + 13, 10, 3},
    };
    for (int n = 0; n < 7; ++n) {
        // Unlit segments are drawn too, dimly, like a real display.
        SetDrawColor((segments[digit] >> n) & 1 ? SEGMENT_LIT : SEGMENT_UNLIT);
        SDL_RenderFillRect(globalRenderer, &bars[n]);
    }
}

void DrawLcdNumber(int x, int y, int value) {
    // More flags than mines would give a negative count, which shows as 000. The clamp also keeps
    // each digit within 0 to 9, as DrawLcdDigit indexes its table unchecked.
    value = SDL_clamp(value, 0, 999);
    SetDrawColor(LCD_BACKGROUND);
    DrawFilledRectColor(x, y, LCD_WIDTH, LCD_HEIGHT);
    DrawLcdDigit(x + 4, y + 3, value / 100);
    // For 472 the three digits are 4, then 47 % 10 = 7, then 2.
    DrawLcdDigit(x + 21, y + 3, (value / 10) % 10);
    DrawLcdDigit(x + 38, y + 3, value % 10);
    DrawBevel(x - 2, y - 2, LCD_WIDTH + 4, LCD_HEIGHT + 4, false);
}

SDL_Rect GetSecondsRect() {
    // Covers the bevel as well as the panel, which is why DrawHeader adds 2 to reach the panel's
    // own corner.
    return {ChromeWidth() - 74, 9, LCD_WIDTH + 4, LCD_HEIGHT + 4};
}

SDL_Rect GetSmileyRect() {
    return {(ChromeWidth() - FACE_SIZE) / 2, FACE_TOP, FACE_SIZE, FACE_SIZE};
}

void DrawSmiley() {
    const SDL_Rect button = GetSmileyRect();
    SetDrawColor(HEADER_GREY);
    DrawFilledRectColor(button.x, button.y, button.w, button.h);
    DrawBevel(button.x, button.y, button.w, button.h, !mFacePressed);
    const int cx = button.x + button.w / 2;
    const int cy = button.y + button.h / 2;
    DrawFaceDisc(cx, cy);
    // Stays current for the frame, the eyes and the mouth below.
    SetDrawColor(FACE_INK);
    DrawRectColor(cx - FACE_RADIUS, cy - FACE_RADIUS, 2 * FACE_RADIUS, 2 * FACE_RADIUS);
    DrawFaceEyes(cx, cy);
    DrawFaceMouth(cx, cy);
}

void DrawHeader() {
    const int width = ChromeWidth();
    SetDrawColor(HEADER_GREY);
    DrawFilledRectColor(0, 0, width, HEADER_HEIGHT);
    DrawBevel(4, 4, width - 8, HEADER_HEIGHT - 8, false);
    // At nine columns these overlap by a few pixels: left counter, then the face, then the
    // right counter. Narrower boards get this same header.
    const int flags = mMap != nullptr ? mMap->getMarks() : 0;
    // 10 mines with 3 flags show 007; without a map no flags are counted.
    DrawLcdNumber(14, 11, BombCount() - flags);
    DrawSmiley();
    const SDL_Rect seconds = GetSecondsRect();
    DrawLcdNumber(seconds.x + 2, seconds.y + 2, GetElapsedSeconds());
}

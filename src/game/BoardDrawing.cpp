/*
 * Paints the game view with the SDL renderer: the header first, then the touch bar, then the board
 * or the cover of a paused game. Digits and words are rendered to textures once, after the font is
 * open, and every later frame copies them. For a cell, its state, mark and value are reduced to
 * one kind, and that kind selects the drawing routine. After a loss a second pass lays flags and
 * crosses over the finished board, so the order of the passes matters. The layout functions derive
 * rectangles from the current view and board sizes at each call.
 */
#include "Drawing.h"

#include "Assets.h"
#include "FieldMap.h"
#include "GameState.h"
#include "RecordsView.h"
#include "Window.h"

#include <SDL.h>
#include <SDL_ttf.h>

// Indexed by digit; an entry stays null when its glyph could not be rendered. The release at
// shutdown walks this array in a loop bounded by SOUND_SLOTS, also 10, so the two sizes have to
// change together.
SDL_Texture* tNumbers[10] = {};
// Pixel sizes of the digit textures, not positions: x holds the width and y the height.
SDL_Point tNumbers_rec[10] = {};
SDL_Texture* tQuestion = nullptr;
SDL_Texture* tPaused = nullptr;

namespace {

constexpr SDL_Color CLOSED_GREY = {192, 192, 192, 255};
constexpr SDL_Color EDGE_RAISED = {255, 255, 255, 255};
constexpr SDL_Color EDGE_FLAT = {51, 51, 51, 255};
constexpr SDL_Color EDGE_SHADOW = {136, 136, 136, 255};
constexpr SDL_Color UNCOVERED = {238, 238, 238, 255};
constexpr SDL_Color REVEALED_MINE = {255, 68, 68, 255};
constexpr SDL_Color MODE_SELECTED = {255, 221, 128, 255};
constexpr SDL_Color CURSOR_FRAME = {255, 215, 0, 255};
constexpr SDL_Color QUESTION_INK = {32, 32, 32, 255};
constexpr SDL_Color PAUSED_COVER = {96, 96, 96, 255};
constexpr SDL_Color PAUSED_INK = {238, 238, 238, 255};

// The kinds DrawField accepts as its state argument. KindOf yields all but the wrong and right
// flag, which come from the loss overlay alone.
enum {
    KIND_CLOSED = 0,
    KIND_NUMBER = 1,
    KIND_FLAG = 2,
    KIND_MINE = 3,
    KIND_WRONG_FLAG = 4,
    KIND_RIGHT_FLAG = 5,
    KIND_QUESTION = 6,
};

constexpr int MODE_BUTTON_SIZE = 32;
constexpr int MODE_BUTTON_GAP = 4;
constexpr int MODE_ICON_SIZE = 24;

// Digits from 3 up share the dark red.
SDL_Color DigitColor(int digit) {
    if (digit == 0) {
        return {0, 0, 0, 255};
    }
    if (digit == 1) {
        return {0, 0, 150, 255};
    }
    if (digit == 2) {
        return {0, 150, 0, 255};
    }
    return {150, 0, 0, 255};
}

// Returns null when either the text or its texture fails. The texture holds its own copy of the
// pixels, so the surface is freed at once; the caller owns the texture.
SDL_Texture* RenderGlyph(const char* text, SDL_Color colour) {
    SDL_Surface* surface = TTF_RenderText_Blended(fh, text, colour);
    if (surface == nullptr) {
        return nullptr;
    }
    SDL_Texture* texture = SDL_CreateTextureFromSurface(globalRenderer, surface);
    SDL_FreeSurface(surface);
    return texture;
}

// Stretches the whole texture to the given size. SDL rejects a null texture with an error that is
// ignored here, so a missing image leaves the background as it was.
void CopyTexture(SDL_Texture* texture, int x, int y, int width, int height) {
    const SDL_Rect target = {x, y, width, height};
    SDL_RenderCopy(globalRenderer, texture, nullptr, &target);
}

// The shadow lines come second and therefore own the top right and bottom left corners, which both
// pairs of lines touch.
void DrawCellEdges(int px, int py, SDL_Color light) {
    const int last = CELL_SIZE - 1;
    SetDrawColor(light);
    DrawLineColor(px, py, px + last, py);
    DrawLineColor(px, py, px, py + last);
    SetDrawColor(EDGE_SHADOW);
    DrawLineColor(px + last, py, px + last, py + last);
    DrawLineColor(px, py + last, px + last, py + last);
}

void FillCell(int px, int py, SDL_Color colour) {
    SetDrawColor(colour);
    DrawFilledRectColor(px, py, CELL_SIZE, CELL_SIZE);
}

void DrawClosedCell(int px, int py) {
    FillCell(px, py, CLOSED_GREY);
    DrawCellEdges(px, py, EDGE_RAISED);
}

void DrawNumberCell(int px, int py, int value) {
    FillCell(px, py, UNCOVERED);
    // A zero leaves the cell blank, and the upper bound keeps the index inside the ten-entry
    // arrays.
    if (value > 0 && value < 10) {
        // Placed at a fixed offset, not centred.
        CopyTexture(tNumbers[value], px + 5, py + 2, tNumbers_rec[value].x, tNumbers_rec[value].y);
    }
    DrawCellEdges(px, py, EDGE_FLAT);
}

void DrawQuestionCell(int px, int py) {
    DrawClosedCell(px, py);
    if (tQuestion != nullptr) {
        const SDL_Point size = getsize(tQuestion);
        CopyTexture(tQuestion, px + (CELL_SIZE - size.x) / 2, py + (CELL_SIZE - size.y) / 2, size.x,
                    size.y);
    }
}

void DrawModeButton(bool mark) {
    const bool selected = mark == mFlagMode;
    const SDL_Rect button = GetModeRect(mark);
    SetDrawColor(selected ? MODE_SELECTED : CLOSED_GREY);
    DrawFilledRectColor(button.x, button.y, button.w, button.h);
    DrawBevel(button.x, button.y, button.w, button.h, !selected);
    // The selected button looks pushed in: its icon moves one pixel right and down.
    const int offset = selected ? 1 : 0;
    // The inset is (32 - 24) / 2 = 4 pixels, so the icon starts 4 pixels into a raised button and
    // 5 into the selected one.
    const int inset = (MODE_BUTTON_SIZE - MODE_ICON_SIZE) / 2;
    const SDL_Rect icon = {button.x + inset + offset, button.y + inset + offset, MODE_ICON_SIZE,
                           MODE_ICON_SIZE};
    if (mark) {
        CopyTexture(tFlag, icon.x, icon.y, icon.w, icon.h);
        return;
    }
    SetDrawColor(UNCOVERED);
    DrawFilledRectColor(icon.x, icon.y, icon.w, icon.h);
    SetDrawColor(EDGE_SHADOW);
    DrawRectColor(icon.x, icon.y, icon.w, icon.h);
    const SDL_Point size = tNumbers_rec[1];
    CopyTexture(tNumbers[1], icon.x + (MODE_ICON_SIZE - size.x) / 2,
                icon.y + (MODE_ICON_SIZE - size.y) / 2, size.x, size.y);
}

// The state is tested before the mark, so an opened mine counts as a mine even if it still carries
// a flag. That is why the loss overlay has to draw such flags again.
int KindOf(const Field& cell) {
    if (cell.getState() == FIELD_STATE_CLOSED) {
        if (cell.getMark() == FIELD_MARK_FLAG) {
            return KIND_FLAG;
        }
        return cell.getMark() == FIELD_MARK_QUESTION ? KIND_QUESTION : KIND_CLOSED;
    }
    return cell.getValue() == FIELD_VALUE_BOMB ? KIND_MINE : KIND_NUMBER;
}

// Beside a board narrower than the header, the view shows the header's grey; drawn after the
// board, so a flag in the last column does not spill its pixel onto it.
void DrawBoardMargins() {
    const int left = BoardLeft();
    if (left == 0) {
        return;
    }
    const int height = MapHeight() * CELL_SIZE;
    SetDrawColor(CLOSED_GREY);
    DrawFilledRectColor(0, HEADER_HEIGHT, left, height);
    const int right = left + MapWidth() * CELL_SIZE;
    // The right strip takes all that remains of the view instead of reusing the left width, so an
    // odd pixel left over by centring is covered too.
    DrawFilledRectColor(right, HEADER_HEIGHT, ViewWidth() - right, height);
}

void DrawBoard() {
    // Cells must go left to right within a row, because the flag and mine images spill one pixel
    // into the next cell, which then paints over it.
    for (int y = 0; y < mMap->getHeight(); ++y) {
        for (int x = 0; x < mMap->getWidth(); ++x) {
            const Field& cell = mMap->map(x, y);
            DrawField(x, y, KindOf(cell), cell.getValue());
        }
    }
}

// After a loss: flags on mines are drawn again over the mine, wrong flags get a cross.
void DrawLossOverlay() {
    for (int y = 0; y < mMap->getHeight(); ++y) {
        for (int x = 0; x < mMap->getWidth(); ++x) {
            const Field& cell = mMap->map(x, y);
            if (cell.getMark() == FIELD_MARK_FLAG) {
                const bool mine = cell.getValue() == FIELD_VALUE_BOMB;
                DrawField(x, y, mine ? KIND_RIGHT_FLAG : KIND_WRONG_FLAG, 0);
            }
        }
    }
}

// A paused game hides its board, margins included, behind one plain colour and the word.
void DrawPausedView() {
    SetDrawColor(PAUSED_COVER);
    DrawFilledRectColor(0, HEADER_HEIGHT, ViewWidth(), MapHeight() * CELL_SIZE);
    if (tPaused != nullptr) {
        const SDL_Rect word = GetPausedWordRect();
        CopyTexture(tPaused, word.x, word.y, word.w, word.h);
    }
}

} // namespace

// A null or invalid texture gives a size of zero, so callers can pass on a glyph that failed to
// render.
SDL_Point getsize(SDL_Texture* texture) {
    SDL_Point size = {0, 0};
    if (SDL_QueryTexture(texture, nullptr, nullptr, &size.x, &size.y) != 0) {
        return {0, 0};
    }
    return size;
}

// Needs the renderer and the open font, and is to run once per start, since it overwrites the
// texture pointers without destroying what they held.
void CreateTextureNumbers() {
    if (fh == nullptr) {
        return;
    }
    for (int d = 0; d < 10; ++d) {
        char tmp_buf[3];
        SDL_snprintf(tmp_buf, sizeof tmp_buf, "%d", d);
        const SDL_Color text_color = DigitColor(d);
        tNumbers[d] = RenderGlyph(tmp_buf, text_color);
        tNumbers_rec[d] = getsize(tNumbers[d]);
    }
    const SDL_Color question_color = QUESTION_INK;
    tQuestion = RenderGlyph("?", question_color);
    tPaused = RenderGlyph("paused", PAUSED_INK);
}

// Takes board cells, not pixels; value matters only for a number. An unlisted state draws nothing.
void DrawField(int x, int y, int state, int value) {
    const int px = BoardLeft() + x * CELL_SIZE;
    const int py = HEADER_HEIGHT + y * CELL_SIZE;
    switch (state) {
    case KIND_CLOSED:
        DrawClosedCell(px, py);
        break;
    case KIND_NUMBER:
        DrawNumberCell(px, py, value);
        break;
    case KIND_FLAG:
        DrawClosedCell(px, py);
        // The flag and mine images sit one pixel right of the cell; the next cell, drawn
        // later, covers their last column.
        CopyTexture(tFlag, px + 1, py, CELL_SIZE, CELL_SIZE);
        break;
    case KIND_MINE:
        FillCell(px, py, REVEALED_MINE);
        CopyTexture(tBomb, px + 1, py, CELL_SIZE, CELL_SIZE);
        // The edges come after the image here, so the shifted mine does not hide the right one.
        DrawCellEdges(px, py, EDGE_FLAT);
        break;
    // The two overlay kinds fill no background, since they are laid over a cell that DrawBoard has
    // already painted.
    case KIND_WRONG_FLAG:
        CopyTexture(tCross, px, py, CELL_SIZE, CELL_SIZE);
        break;
    case KIND_RIGHT_FLAG:
        CopyTexture(tFlag, px, py, CELL_SIZE, CELL_SIZE);
        break;
    case KIND_QUESTION:
        DrawQuestionCell(px, py);
        break;
    default:
        break;
    }
}

SDL_Rect GetPausedWordRect() {
    const SDL_Point size = tPaused != nullptr ? getsize(tPaused) : SDL_Point{0, 0};
    return {(ViewWidth() - size.x) / 2, HEADER_HEIGHT + (MapHeight() * CELL_SIZE - size.y) / 2,
            size.x, size.y};
}

SDL_Rect GetModeRect(bool mark) {
    // The pair is 2 * 32 + 4 = 68 pixels wide. With a width of 300 the left button starts at (300
    // - 68) / 2 = 116 and the flag button at 116 + 36 = 152.
    const int left = (ChromeWidth() - (2 * MODE_BUTTON_SIZE + MODE_BUTTON_GAP)) / 2;
    const int top = HEADER_HEIGHT + MapHeight() * CELL_SIZE + 6;
    const int x = mark ? left + MODE_BUTTON_SIZE + MODE_BUTTON_GAP : left;
    return {x, top, MODE_BUTTON_SIZE, MODE_BUTTON_SIZE};
}

void DrawTouchBar() {
    SetDrawColor(CLOSED_GREY);
    DrawFilledRectColor(0, HEADER_HEIGHT + MapHeight() * CELL_SIZE, ChromeWidth(),
                        TOUCH_BAR_HEIGHT);
    DrawModeButton(false);
    DrawModeButton(true);
}

// Returns true only when the board itself was drawn; with no map or a paused game, RefreshMap
// leaves out the records view.
bool DrawScene(bool hint) {
    DrawHeader();
    DrawTouchBar();
    if (mMap == nullptr) {
        return false;
    }
    if (mGamePaused) {
        DrawPausedView();
        return false;
    }
    DrawBoard();
    DrawBoardMargins();
    // A won game is over too, but has no wrong flags to show, so the overlay depends on the loss.
    if (hint && mGameLost) {
        DrawLossOverlay();
    }
    if (!mGameOver && mKeyboardActive) {
        SetDrawColor(CURSOR_FRAME);
        DrawRectColor(BoardLeft() + mCursorX * CELL_SIZE + 1,
                      HEADER_HEIGHT + mCursorY * CELL_SIZE + 1, 17, 17);
    }
    return true;
}

void RefreshMap(bool hint) {
    if (DrawScene(hint)) {
        DrawRecordsView();
    }
}

#include "Input.h"

#include "Actions.h"
#include "Drawing.h"
#include "FieldMap.h"
#include "GameState.h"
#include "Platform.h"
#include "RecordsView.h"
#include "TouchView.h"

#include <SDL.h>

#include <cmath>
#include <cstdlib>

namespace {

// A single finger held this long on a board cell acts before it lifts.
constexpr Uint32 LONG_PRESS_TICKS = 400;
// Far outside any view, yet safe to convert to int and to subtract.
constexpr float PIXEL_LIMIT = 1.0e6f;

// The left button and a tap share this rule (a long press follows it with the other mode): in
// flag mode a closed cell is marked; an open cell is chorded in both modes.
void PrimaryAction(int column, int row, bool flagMode) {
    if (flagMode && mMap->map(column, row).getState() == FIELD_STATE_CLOSED) {
        ToggleMarkAt(column, row);
    } else {
        OpenAt(column, row);
    }
}

void QuestionAction(int column, int row) {
    Field& cell = mMap->map(column, row);
    if (mQuestionMarks && cell.getState() == FIELD_STATE_CLOSED) {
        cell.setMark(cell.getMark() == FIELD_MARK_QUESTION ? FIELD_MARK_NONE : FIELD_MARK_QUESTION);
    }
}

void CellAction(int column, int row, int button) {
    if (button == SDL_BUTTON_LEFT) {
        PrimaryAction(column, row, mFlagMode);
    } else if (button == SDL_BUTTON_MIDDLE) {
        QuestionAction(column, row);
    } else if (button == SDL_BUTTON_RIGHT) {
        ToggleMarkAt(column, row);
    }
}

bool ModeButtonClick(int x, int y) {
    for (const bool mark : {false, true}) {
        if (Contains(GetModeRect(mark), x, y)) {
            mFlagMode = mark;
            return true;
        }
    }
    return false;
}

// Normalised finger position to a logical pixel, in single precision like SDL hands it.
int ToPixel(float normalised, int extent) {
    const float pixel = std::floor(normalised * static_cast<float>(extent));
    return static_cast<int>(std::fmin(std::fmax(pixel, -PIXEL_LIMIT), PIXEL_LIMIT));
}

bool OnBoardRow(int y) {
    return y >= HEADER_HEIGHT && y <= MapHeight() * CELL_SIZE + HEADER_HEIGHT - 1;
}

// The board column under a logical x, rounded down: left of the board it is negative, right
// of it the board's width or more. Touch positions are clamped and clicks left of the view
// stop earlier, so the subtraction cannot overflow.
int ColumnAt(int x) {
    const int px = x - BoardLeft();
    return px >= 0 ? px / CELL_SIZE : -1 - (-1 - px) / CELL_SIZE;
}

// The board row under a logical y at or below the header.
int RowAt(int y) {
    return (y - HEADER_HEIGHT) / CELL_SIZE;
}

struct CellPosition {
    int column;
    int row;
};

// The board cell under a logical position; false beside, above or below the board.
bool BoardCellAt(int x, int y, CellPosition& cell) {
    if (y < HEADER_HEIGHT) {
        return false;
    }
    cell = {ColumnAt(x), RowAt(y)};
    return cell.column >= 0 && cell.column < MapWidth() && cell.row < MapHeight();
}

// A tap survives small jitter, but on a board row it must also stay within its start cell.
bool TapCancelled(int x, int y) {
    if (std::abs(x - mTouchX) > TAP_TOLERANCE || std::abs(y - mTouchY) > TAP_TOLERANCE) {
        return true;
    }
    if (!OnBoardRow(mTouchY)) {
        return false;
    }
    return y < HEADER_HEIGHT || ColumnAt(x) != ColumnAt(mTouchX) || RowAt(y) != RowAt(mTouchY);
}

void FingerDown(const FingerId& id, int x, int y, Uint32 ticks) {
    mFingers.insert(id);
    // A second finger ends the tap in progress, and none starts while another is down.
    mTouchPending = mFingers.size() == 1;
    mTouchX = x;
    mTouchY = y;
    mTouchTicks = ticks;
    mFacePressed = mTouchPending;
}

void FingerMovedOrUp(const FingerId& id, int x, int y, bool up, Uint32 ticks, bool movedAway) {
    if (mFingers.count(id) == 0) {
        return;
    }
    if (mTouchPending && (movedAway || TapCancelled(x, y))) {
        mTouchPending = false;
        mFacePressed = false;
    }
    if (up) {
        // The finger's own times judge the press, not the frame that handles its lift: a lift
        // 400 ms after the finger went down is a long press even if no frame saw the threshold.
        CheckLongPress(ticks);
        if (mTouchPending) {
            ApplyTouch();
        }
        mFingers.erase(id);
    }
}

// On a small touch screen the finger also moves or pinches the board; true once it has gone
// further than a tap may.
bool FollowFingerOnScreen(const SDL_TouchFingerEvent& event, const FingerId& id, int x, int y) {
    if (event.type == SDL_FINGERDOWN) {
        TouchViewFingerDown(id, x, y);
        return false;
    }
    const bool movedAway = TouchViewFingerMoved(id, x, y, mTouchPending);
    if (event.type == SDL_FINGERUP) {
        TouchViewFingerUp(id);
    }
    return movedAway;
}

} // namespace

void ProcessMouseButton(const SDL_MouseButtonEvent& event) {
    if (event.which == SDL_TOUCH_MOUSEID) {
        return;
    }
    // The records view takes every button: a release anywhere closes it, and that is all.
    if (RecordsViewOpen()) {
        if (event.type == SDL_MOUSEBUTTONUP) {
            mFacePressed = false;
            CloseRecordsView();
        }
        return;
    }
    if (event.type == SDL_MOUSEBUTTONDOWN) {
        if (event.button == SDL_BUTTON_LEFT) {
            mFacePressed = true;
        }
    } else if (event.type == SDL_MOUSEBUTTONUP) {
        mFacePressed = false;
        int x = event.x;
        int y = event.y;
        if (mTouchView) {
            TouchViewPoint(event.x, event.y, x, y);
        }
        ProcessMouseClick(x, y, event.button);
    }
}

void ProcessMouseClick(int x, int y, int button) {
    if (button == SDL_BUTTON_LEFT && ModeButtonClick(x, y)) {
        return;
    }
    if (button == SDL_BUTTON_LEFT && Contains(GetSmileyRect(), x, y)) {
        ResetGame();
        RefreshMap(false);
        return;
    }
    if (button == SDL_BUTTON_LEFT && Contains(GetSecondsRect(), x, y)) {
        OpenRecordsView();
        return;
    }
    if (mGameOver || x < 0 || y < HEADER_HEIGHT) {
        return;
    }
    // Any click from the board's top edge down hides the keyboard cursor, even off the board.
    mKeyboardActive = false;
    CellPosition cell{};
    if (!BoardCellAt(x, y, cell)) {
        return;
    }
    CellAction(cell.column, cell.row, button);
    CheckWin();
    RefreshMap(mGameOver);
}

bool Contains(const SDL_Rect& rect, int x, int y) {
    return rect.x <= x && x < rect.x + rect.w && rect.y <= y && y < rect.y + rect.h;
}

void ProcessTouch(const SDL_TouchFingerEvent& event) {
    const FingerId id = {event.touchId, event.fingerId};
    // The records view takes every finger: one lifting anywhere closes it, and that is all.
    if (RecordsViewOpen()) {
        if (event.type == SDL_FINGERUP) {
            // A finger that went down before the view opened ends its tap here, unapplied.
            mFingers.erase(id);
            TouchViewFingerUp(id);
            mTouchPending = false;
            mFacePressed = false;
            CloseRecordsView();
        }
        return;
    }
    if (event.type != SDL_FINGERDOWN && event.type != SDL_FINGERMOTION &&
        event.type != SDL_FINGERUP) {
        return;
    }
    int x = ToPixel(event.x, ViewWidth());
    int y = ToPixel(event.y, ViewHeight());
    bool movedAway = false;
    if (mTouchView) {
        const int screenX = ToPixel(event.x, mTouchLayout.screenWidth);
        const int screenY = ToPixel(event.y, mTouchLayout.screenHeight);
        movedAway = FollowFingerOnScreen(event, id, screenX, screenY);
        TouchViewPoint(screenX, screenY, x, y);
    }
    if (event.type == SDL_FINGERDOWN) {
        FingerDown(id, x, y, event.timestamp);
    } else {
        FingerMovedOrUp(id, x, y, event.type == SDL_FINGERUP, event.timestamp, movedAway);
    }
}

void ApplyTouch() {
    mTouchPending = false;
    mFacePressed = false;
    CellPosition cell{};
    if (BoardCellAt(mTouchX, mTouchY, cell)) {
        if (mGameOver) {
            return;
        }
        mKeyboardActive = false;
        // The frame loop redraws; a tap does not.
        PrimaryAction(cell.column, cell.row, mFlagMode);
        return;
    }
    // Taps elsewhere (mode buttons, face) work exactly like left clicks.
    ProcessMouseClick(mTouchX, mTouchY, SDL_BUTTON_LEFT);
}

// The tap still pending has passed every motion through the cancel rule, so its finger is still
// over the cell where it went down. Once it acts, its lift finds no tap left to apply.
void CheckLongPress(Uint32 ticks) {
    CellPosition cell{};
    if (!mTouchPending || mGameOver || !SDL_TICKS_PASSED(ticks, mTouchTicks + LONG_PRESS_TICKS) ||
        !BoardCellAt(mTouchX, mTouchY, cell)) {
        return;
    }
    mTouchPending = false;
    mFacePressed = false;
    mKeyboardActive = false;
    PrimaryAction(cell.column, cell.row, !mFlagMode);
    ConfirmLongPress();
}

void ResetTouch() {
    mTouchPending = false;
    mFacePressed = false;
    mFingers.clear();
    ForgetTouchViewFingers();
}

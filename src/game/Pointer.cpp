#include "Input.h"

#include "Actions.h"
#include "Drawing.h"
#include "FieldMap.h"
#include "GameState.h"

#include <SDL.h>

#include <cmath>
#include <cstdlib>

namespace {

constexpr int TAP_TOLERANCE = 8;
// Far outside any view, yet safe to convert to int and to subtract.
constexpr float PIXEL_LIMIT = 1.0e6f;

// The left button and a tap share this rule: in flag mode a closed cell is marked; an
// open cell is chorded in both modes.
void PrimaryAction(int column, int row) {
    if (mFlagMode && mMap->map(column, row).getState() == FIELD_STATE_CLOSED) {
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
        PrimaryAction(column, row);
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

// A tap survives small jitter, but on the board it must also stay within its start cell.
bool TapCancelled(int x, int y) {
    if (std::abs(x - mTouchX) > TAP_TOLERANCE || std::abs(y - mTouchY) > TAP_TOLERANCE) {
        return true;
    }
    if (!OnBoardRow(mTouchY)) {
        return false;
    }
    return x < 0 || y < HEADER_HEIGHT || x / CELL_SIZE != mTouchX / CELL_SIZE ||
           (y - HEADER_HEIGHT) / CELL_SIZE != (mTouchY - HEADER_HEIGHT) / CELL_SIZE;
}

void FingerDown(const std::pair<Sint64, Sint64>& id, int x, int y) {
    mFingers.insert(id);
    // A second finger ends the tap in progress, and none starts while another is down.
    mTouchPending = mFingers.size() == 1;
    mTouchX = x;
    mTouchY = y;
    mFacePressed = mTouchPending;
}

void FingerMovedOrUp(const std::pair<Sint64, Sint64>& id, int x, int y, bool up) {
    if (mFingers.count(id) == 0) {
        return;
    }
    if (mTouchPending && TapCancelled(x, y)) {
        mTouchPending = false;
        mFacePressed = false;
    }
    if (up) {
        if (mTouchPending) {
            ApplyTouch();
        }
        mFingers.erase(id);
    }
}

} // namespace

void ProcessMouseButton(const SDL_MouseButtonEvent& event) {
    if (event.which == SDL_TOUCH_MOUSEID) {
        return;
    }
    if (event.type == SDL_MOUSEBUTTONDOWN) {
        if (event.button == SDL_BUTTON_LEFT) {
            mFacePressed = true;
        }
    } else if (event.type == SDL_MOUSEBUTTONUP) {
        mFacePressed = false;
        ProcessMouseClick(event.x, event.y, event.button);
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
    if (mGameOver || x < 0 || y < HEADER_HEIGHT) {
        return;
    }
    const int column = x / CELL_SIZE;
    const int row = (y - HEADER_HEIGHT) / CELL_SIZE;
    // Any click from the board's top edge down hides the keyboard cursor, even off the board.
    mKeyboardActive = false;
    if (column >= mMap->getWidth() || row >= mMap->getHeight()) {
        return;
    }
    CellAction(column, row, button);
    CheckWin();
    RefreshMap(mGameOver);
}

bool Contains(const SDL_Rect& rect, int x, int y) {
    return rect.x <= x && x < rect.x + rect.w && rect.y <= y && y < rect.y + rect.h;
}

void ProcessTouch(const SDL_TouchFingerEvent& event) {
    const std::pair<Sint64, Sint64> id = {event.touchId, event.fingerId};
    const int x = ToPixel(event.x, MapWidth() * CELL_SIZE);
    const int y = ToPixel(event.y, ViewHeight());
    if (event.type == SDL_FINGERDOWN) {
        FingerDown(id, x, y);
    } else if (event.type == SDL_FINGERMOTION || event.type == SDL_FINGERUP) {
        FingerMovedOrUp(id, x, y, event.type == SDL_FINGERUP);
    }
}

void ApplyTouch() {
    mTouchPending = false;
    mFacePressed = false;
    const int column = mTouchX / CELL_SIZE;
    const int row = (mTouchY - HEADER_HEIGHT) / CELL_SIZE;
    if (mTouchX >= 0 && mTouchY >= HEADER_HEIGHT && column < MapWidth() && row < MapHeight()) {
        if (mGameOver) {
            return;
        }
        mKeyboardActive = false;
        // The frame loop redraws; a tap does not.
        PrimaryAction(column, row);
        return;
    }
    // Taps elsewhere (mode buttons, face) work exactly like left clicks.
    ProcessMouseClick(mTouchX, mTouchY, SDL_BUTTON_LEFT);
}

void ResetTouch() {
    mTouchPending = false;
    mFacePressed = false;
    mFingers.clear();
}

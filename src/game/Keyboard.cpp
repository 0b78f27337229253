#include "Input.h"

#include "Actions.h"
#include "Commands.h"
#include "GameState.h"
#include "Platform.h"
#include "RecordsView.h"

#include <SDL.h>

namespace {

void ArrowKey(SDL_Keycode key, bool ctrl) {
    mKeyboardActive = true;
    const bool horizontal = key == SDLK_LEFT || key == SDLK_RIGHT;
    const int step = key == SDLK_LEFT || key == SDLK_UP ? -1 : 1;
    // With Ctrl held the arrows resize the Custom board; with another board they move the
    // cursor as without Ctrl.
    if (ctrl && (horizontal ? StepCustomWidth(step) : StepCustomHeight(step))) {
        return;
    }
    if (horizontal) {
        mCursorX = SDL_clamp(mCursorX + step, 0, MapWidth() - 1);
    } else {
        mCursorY = SDL_clamp(mCursorY + step, 0, MapHeight() - 1);
    }
}

void BoardKey(bool open) {
    mKeyboardActive = true;
    if (mGameOver) {
        return;
    }
    if (open) {
        OpenAt(mCursorX, mCursorY);
    } else {
        ToggleMarkAt(mCursorX, mCursorY);
    }
}

} // namespace

bool ProcessKey(const SDL_KeyboardEvent& event) {
    const SDL_Keycode key = event.keysym.sym;
    // T opens and closes the records view (held down, it does not flicker); every other key
    // closes it and then does its own work.
    if (key == SDLK_t) {
        if (event.repeat == 0) {
            ToggleRecordsView();
        }
        return false;
    }
    CloseRecordsView();
    switch (key) {
    case SDLK_r:
    case SDLK_F2:
        NewGame();
        break;
    case SDLK_1:
    case SDLK_2:
    case SDLK_3:
    case SDLK_4:
        ChooseBoard(key - SDLK_1);
        break;
    case SDLK_LEFT:
    case SDLK_RIGHT:
    case SDLK_UP:
    case SDLK_DOWN:
        ArrowKey(key, (event.keysym.mod & KMOD_CTRL) != 0);
        break;
    case SDLK_SPACE:
    case SDLK_RETURN:
        BoardKey(true);
        break;
    case SDLK_f:
        BoardKey(false);
        break;
    case SDLK_n:
        ToggleNoGuess();
        break;
    case SDLK_s:
        ToggleSound();
        break;
    case SDLK_m:
        ToggleMusic();
        break;
    case SDLK_SLASH:
        ToggleQuestionMarks();
        break;
    case SDLK_PLUS:
    case SDLK_EQUALS:
    case SDLK_KP_PLUS:
        StepCustomMines(1);
        break;
    case SDLK_MINUS:
    case SDLK_KP_MINUS:
        StepCustomMines(-1);
        break;
    case SDLK_q:
    case SDLK_ESCAPE:
        return CanQuit();
    default:
        break;
    }
    return false;
}

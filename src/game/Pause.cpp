#include "Pause.h"

#include "GameState.h"
#include "Input.h"

#include <SDL.h>

void PauseGame(Uint32 ticks) {
    if (!mMapInitialized || mGameOver || mGamePaused) {
        return;
    }
    mGamePaused = true;
    PauseClock(ticks);
    // A hidden window never hears of the fingers and buttons that were down.
    ResetTouch();
}

void ResumeGame(Uint32 ticks) {
    if (!mGamePaused) {
        return;
    }
    mGamePaused = false;
    ResumeClock(ticks);
}

void PauseOnWindowEvent(const SDL_WindowEvent& event) {
    if (event.event == SDL_WINDOWEVENT_HIDDEN || event.event == SDL_WINDOWEVENT_MINIMIZED) {
        PauseGame(event.timestamp);
    }
}

namespace {

// The key that took the cover away, while it is held: its repeats belong to the uncovering.
SDL_Keycode mUncoveringKey = SDLK_UNKNOWN;

bool UncoveringKeyTakes(const SDL_Event& event) {
    if (mUncoveringKey == SDLK_UNKNOWN || event.key.keysym.sym != mUncoveringKey) {
        return false;
    }
    // A fresh press means the release went unheard (the window was hidden meanwhile).
    if (event.type == SDL_KEYUP || event.key.repeat == 0) {
        mUncoveringKey = SDLK_UNKNOWN;
        return false;
    }
    return true;
}

} // namespace

bool PausedViewTakes(const SDL_Event& event) {
    if ((event.type == SDL_KEYDOWN || event.type == SDL_KEYUP) && UncoveringKeyTakes(event)) {
        return true;
    }
    if (!mGamePaused) {
        return false;
    }
    switch (event.type) {
    case SDL_KEYDOWN:
        mUncoveringKey = event.key.keysym.sym;
        ResumeGame(event.key.timestamp);
        return true;
    case SDL_MOUSEBUTTONUP:
        // A click ends with its release; one that SDL made from a touch is no click.
        if (event.button.which != SDL_TOUCH_MOUSEID) {
            ResumeGame(event.button.timestamp);
        }
        return true;
    case SDL_FINGERUP:
        ResumeGame(event.tfinger.timestamp);
        return true;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
        return true;
    default:
        return false;
    }
}

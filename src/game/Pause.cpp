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

bool PausedViewTakes(const SDL_Event& event) {
    if (!mGamePaused) {
        return false;
    }
    switch (event.type) {
    case SDL_KEYDOWN:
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

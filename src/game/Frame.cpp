#include "Frame.h"

#include "Assets.h"
#include "GameState.h"
#include "Input.h"
#include "Pause.h"
#include "Platform.h"
#include "RecordsView.h"
#include "SavedGame.h"
#include "TouchView.h"
#include "View.h"
#include "Window.h"

#include <SDL.h>

namespace {

// True when the frame should end the loop.
bool DispatchEvent(const SDL_Event& event) {
    const InputStamp stamp(event.common.timestamp);
    if (PausedViewTakes(event)) {
        return false;
    }
    switch (event.type) {
    case SDL_QUIT:
        return true;
    case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
            ResetTouch();
        }
        PauseOnWindowEvent(event.window);
        return false;
    case SDL_KEYDOWN:
        return ProcessKey(event.key);
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        ProcessMouseButton(event.button);
        return false;
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION:
        ProcessTouch(event.tfinger);
        return false;
    default:
        return false;
    }
}

void ShowChoices() {
    const Difficulty& custom = mDifficulties[DIFFICULTY_CUSTOM];
    ShowPageChoices({mDifficulty, custom.width, custom.height, custom.bombs, mNoGuess,
                     mQuestionMarks, mUseSound, mUseMusic, mAudioAvailable, RecordsViewOpen()});
}

} // namespace

bool LoopFrame() {
    bool quit = false;
    SDL_Event event;
    // A quit request does not stop the draining: the rest of the frame's events still count.
    while (SDL_PollEvent(&event)) {
        quit = DispatchEvent(event) || quit;
    }
    CheckLongPress(SDL_GetTicks());
    DropEndedSavedGame();
    if (FollowTouchScreen()) {
        SizeWindowToView();
    }
    PresentFrame(mGameOver);
    // The page remembers the game's size with the choices, so it learns of the layout first.
    ShowTouchLayout(mTouchView ? &mTouchLayout : nullptr);
    ShowChoices();
    return quit;
}

bool WaitsForEvents() {
    const Uint32 hidden = SDL_WINDOW_HIDDEN | SDL_WINDOW_MINIMIZED;
    return mGamePaused || (SDL_GetWindowFlags(globalWindow) & hidden) != 0;
}

int Loop() {
    while (!LoopFrame()) {
        if (WaitsForEvents()) {
            WaitForEvent();
        } else {
            WaitBetweenFrames(50);
        }
    }
    return 0;
}

#include "View.h"

#include "DeploymentRuntime.h"
#include "Drawing.h"
#include "GameState.h"
#include "Platform.h"
#include "Title.h"
#include "TouchView.h"
#include "Window.h"

#include <SDL.h>

void SizeWindowToView() {
    if (mTouchView) {
        // The screen's own pixels: the touch view scales each part itself.
        SDL_SetWindowSize(globalWindow, mTouchLayout.screenWidth, mTouchLayout.screenHeight);
        SDL_RenderSetLogicalSize(globalRenderer, 0, 0);
        return;
    }
    const int width = ViewWidth();
    const int height = ViewHeight();
    // The automatic scale depends on the view's size: a larger board may need a smaller one.
    mWindowScale = deploymentOptions.scale != 0 ? deploymentOptions.scale
                                                : DefaultWindowScale(globalWindow, width, height);
    SDL_SetWindowSize(globalWindow, width * mWindowScale, height * mWindowScale);
    SDL_RenderSetLogicalSize(globalRenderer, width, height);
}

void PresentFrame(bool hint) {
    if (mTouchView) {
        PresentTouchFrame(hint);
        return;
    }
    SDL_SetRenderDrawColor(globalRenderer, 0, 0, 0, 255);
    SDL_RenderClear(globalRenderer);
    RefreshMap(hint);
    SDL_RenderPresent(globalRenderer);
}

void FollowViewChange(ViewChange change) {
    switch (change) {
    case VIEW_SIZE:
        ResetTouchView();
        SizeWindowToView();
        break;
    case VIEW_NEW_GAME:
        ResetTouchView();
        break;
    case VIEW_TITLE:
        UpdateWindowTitle();
        break;
    case VIEW_FRAME_BEFORE_PLACEMENT:
        // Placement may take thousands of rounds on this thread; show the board and the
        // notice first.
        PresentFrame(false);
        ShowPresentedFrame();
        break;
    }
}

#include "TestTour.h"

#include "Assets.h"
#include "DeploymentRuntime.h"
#include "Frame.h"
#include "GameState.h"
#include "Log.h"
#include "Platform.h"
#include "Window.h"

#include <SDL.h>

namespace {

// The tour, in order: Beginner, first uncovering, cursor right, mark, new game, then every
// preset and back to Beginner.
const SDL_Keycode kTourKeys[9] = {SDLK_1, SDLK_SPACE, SDLK_RIGHT, SDLK_f, SDLK_F2,
                                  SDLK_2, SDLK_3,     SDLK_4,     SDLK_1};

// The glyph textures are drawn from the font at start-up and are not checked here.
bool Ready() {
    return globalRenderer && tBomb && tFlag && tCross && fh && mAudioAvailable;
}

// Pushes the key through the real event queue and runs frames for 350 / speed ms; false when
// a quit was requested meanwhile.
bool RunStep(SDL_Keycode key) {
    SDL_Event e;
    SDL_zero(e);
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = key;
    SDL_PushEvent(&e);
    const Uint32 start = SDL_GetTicks();
    do {
        if (LoopFrame()) {
            return false;
        }
        WaitBetweenFrames(20);
    } while (static_cast<double>(static_cast<Uint32>(SDL_GetTicks() - start)) <
             350.0 / deploymentOptions.speed);
    return true;
}

bool BoardMatchesPreset() {
    return mMap && MapWidth() == mDifficulties[mDifficulty].width;
}

} // namespace

bool RunTestTour() {
    bool passed = Ready();
    for (unsigned n = 0; n <= 8 && passed; ++n) {
        passed = RunStep(kTourKeys[n]) && BoardMatchesPreset();
        LogMessage(LOG_INFO, "Test tour step %u, difficulty %d", n + 1, mDifficulty);
    }
    LogMessage(LOG_INFO, "Test mode: %s", passed ? "passed" : "failed or interrupted");
    return passed;
}

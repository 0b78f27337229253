/*
 * Builds the window title from the game state and hands it to SDL: preset, board and switches
 * first, then the best time, the generating notice and the custom keys where they apply. Nothing
 * here watches that state, so a change shows only after another call.
 */
#include "Title.h"

#include "Assets.h"
#include "GameState.h"
#include "Window.h"

#include <SDL.h>

#include <locale>
#include <sstream>

namespace {

const char* OnOff(bool on) {
    return on ? "on" : "off";
}

// Without an audio device the switches still toggle, but the title says they do nothing.
const char* AudioSwitch(bool on) {
    return mAudioAvailable ? OnOff(on) : "unavailable";
}

} // namespace

void UpdateWindowTitle() {
    std::ostringstream title;
    // The classic locale never groups digits: a best time of 1234 shows as "1234s".
    title.imbue(std::locale::classic());
    title << "Tessark - " << mDifficulties[mDifficulty].name << ' ' << MapWidth() << 'x'
          << MapHeight() << '/' << BombCount()
          << "  [1-4 difficulty, F2 new, N no-guess: " << OnOff(mNoGuess)
          << ", S sound: " << AudioSwitch(mUseSound) << ", M music: " << AudioSwitch(mUseMusic)
          << ']';
    if (mBestTimes[mDifficulty] != 0) {
        title << "  Best: " << mBestTimes[mDifficulty] << 's';
    }
    if (mGenerating) {
        title << "  Generating solvable board...";
    }
    if (mDifficulty == DIFFICULTY_CUSTOM) {
        title << "  [Ctrl+arrows size, +/- mines]";
    }
    SDL_SetWindowTitle(globalWindow, title.str().c_str());
}

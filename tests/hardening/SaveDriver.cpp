// The real game saving its settings as fast as it can, to be killed at random moments.
//
//   tessark_save_driver [KEYS]
//
// Starts the game (its settings folder comes from XDG_DATA_HOME), writes "ready" to standard
// output, then presses / and n in turn through the event queue and the frame loop: each press
// toggles question marks or no-guess and saves. After the frame of press k it writes k, so a
// watcher knows the last save that certainly completed. Ends normally after KEYS presses
// (default: without end).

#include "App.h"
#include "Frame.h"

#include <SDL.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

void Report(const std::string& line) {
    const std::string text = line + "\n";
    // Unbuffered, so nothing is lost when the kill comes right after.
    if (write(STDOUT_FILENO, text.data(), text.size()) < 0) {
        std::exit(3);
    }
}

void PressKey(SDL_Keycode key) {
    SDL_Event event;
    SDL_zero(event);
    event.type = SDL_KEYDOWN;
    event.key.keysym.sym = key;
    SDL_PushEvent(&event);
    LoopFrame();
}

} // namespace

int main(int argc, char* argv[]) {
    const long keys = argc > 1 ? std::atol(argv[1]) : -1;
    if (Init() != 0) {
        End();
        return 1;
    }
    Report("ready");
    for (long k = 1; keys < 0 || k <= keys; ++k) {
        PressKey(k % 2 == 1 ? SDLK_SLASH : SDLK_n);
        Report(std::to_string(k));
    }
    End();
    return 0;
}

// The real game saving as fast as it can, to be killed at random moments.
//
//   tessark_save_driver [KEYS]
//   tessark_save_driver games
//
// Starts the game (its settings folder comes from XDG_DATA_HOME) and writes "ready" to
// standard output. With KEYS it then presses / and n in turn through the event queue and the
// frame loop: each press toggles question marks or no-guess and saves. After the frame of press
// k it writes k, so a watcher knows the last save that certainly completed. It ends normally
// after KEYS presses (default: without end).
//
// With "games" it plays Beginner games without end instead, won, lost and dropped in turn,
// each adding its start and its end to the records; after game k has ended it writes k.

#include "Actions.h"
#include "App.h"
#include "FieldMap.h"
#include "Frame.h"
#include "GameState.h"

#include <SDL.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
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

void PressKeys(long keys) {
    for (long k = 1; keys < 0 || k <= keys; ++k) {
        PressKey(k % 2 == 1 ? SDLK_SLASH : SDLK_n);
        Report(std::to_string(k));
    }
}

// Uncovers every mine-free cell (won), or the first mine (lost).
void Finish(bool win) {
    for (int cell = 0; cell < MapWidth() * MapHeight() && !mGameOver; ++cell) {
        const Field& field = (*mMap)[cell];
        if (field.getState() == FIELD_STATE_CLOSED &&
            (field.getValue() == FIELD_VALUE_BOMB) != win) {
            OpenAt(cell % MapWidth(), cell / MapWidth());
        }
    }
}

[[noreturn]] void PlayGames() {
    mNoGuess = false;
    SelectDifficulty(0);
    for (long game = 1;; ++game) {
        ResetGame();
        OpenAt(4, 4);
        if (game % 3 == 0) {
            ResetGame();
        } else {
            Finish(game % 3 == 1);
        }
        Report(std::to_string(game));
    }
}

} // namespace

int main(int argc, char* argv[]) {
    const bool games = argc > 1 && std::strcmp(argv[1], "games") == 0;
    const long keys = argc > 1 && !games ? std::atol(argv[1]) : -1;
    if (Init() != 0) {
        End();
        return 1;
    }
    Report("ready");
    if (games) {
        PlayGames();
    }
    PressKeys(keys);
    End();
    return 0;
}

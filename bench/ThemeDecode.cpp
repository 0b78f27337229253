// Times what the first play of the music costs: decoding the embedded music track into a
// mixer chunk, with the mixer opened as the game opens it, under the dummy audio driver.
// Prints the milliseconds (bench/figures).
#include "Resources.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cstdio>

int main(int, char**) {
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    if (SDL_Init(SDL_INIT_AUDIO) < 0 || Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 2048) != 0) {
        std::fprintf(stderr, "Unable to open audio: %s\n", SDL_GetError());
        return 1;
    }
    const Uint64 start = SDL_GetPerformanceCounter();
    Mix_Chunk* theme =
        Mix_LoadWAV_RW(SDL_RWFromConstMem(sound_theme, static_cast<int>(sound_theme_len)), 1);
    const Uint64 end = SDL_GetPerformanceCounter();
    if (!theme) {
        std::fprintf(stderr, "Unable to decode the music: %s\n", Mix_GetError());
        return 1;
    }
    std::printf("%.1f\n", 1000.0 * static_cast<double>(end - start) /
                              static_cast<double>(SDL_GetPerformanceFrequency()));
    Mix_FreeChunk(theme);
    Mix_CloseAudio();
    SDL_Quit();
    return 0;
}

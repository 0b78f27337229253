#pragma once

#include <SDL.h>

#include <cstdio>

// The command line: log redirection, the self-test tour and its speed, the window scale, the
// records printed instead of a game.
struct DeploymentOptions {
    bool testmode = false;
    bool records = false;
    bool windowed = false;
    bool smoke = false;
    double speed = 1.0;
    // Window pixels per view pixel, 1 to 4; 0 lets the display's DPI choose.
    int scale = 0;

    // 0 to go on, 2 to stop with that exit status.
    int parse(int argc, char* argv[], bool instrument);
    static FILE* reopen(const char* name, const char* mode, FILE* stream);
    static void log(void* userdata, int category, SDL_LogPriority priority, const char* message);
};

extern DeploymentOptions deploymentOptions;

#include "DeploymentRuntime.h"

#include "PlatformSystem.h"
#include "Version.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

DeploymentOptions deploymentOptions;

namespace {

bool Equals(const char* text, const char* word) {
    return std::strcmp(text, word) == 0;
}

// The first "--log" wins: the file is emptied once, then both streams append to it, so the
// lines of stdout, stderr and the library log interleave in the order they were written.
int RedirectLog(int argc, char* argv[]) {
    for (int i = 1; i < argc; ++i) {
        if (!Equals(argv[i], "--log")) {
            continue;
        }
        if (i + 1 >= argc) {
            return 2;
        }
        const char* name = argv[i + 1];
        if (!DeploymentOptions::reopen(name, "w", stdout) ||
            !DeploymentOptions::reopen(name, "a", stdout) ||
            !DeploymentOptions::reopen(name, "a", stderr)) {
            return 2;
        }
        std::setvbuf(stdout, nullptr, _IONBF, 0);
        std::setvbuf(stderr, nullptr, _IONBF, 0);
        SDL_LogSetOutputFunction(DeploymentOptions::log, nullptr);
        return 0;
    }
    return 0;
}

// The whole text must be a finite number from 0.1 to 100; an empty text reads as 0.
bool ParseSpeed(const char* text, double& speed) {
    char* end = nullptr;
    speed = std::strtod(text, &end);
    return *end == '\0' && std::isfinite(speed) && speed >= 0.1 && speed <= 100.0;
}

// Exactly one digit from 1 to 4: a scale is a whole number of window pixels per view pixel.
bool ParseScale(const char* text, int& scale) {
    if (text[0] < '1' || text[0] > '4' || text[1] != '\0') {
        return false;
    }
    scale = text[0] - '0';
    return true;
}

} // namespace

int DeploymentOptions::parse(int argc, char* argv[], bool instrument) {
    if (RedirectLog(argc, argv) != 0) {
        return 2;
    }
    bool logged = false;
    bool speedSet = false;
    bool scaleSet = false;
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (Equals(arg, "--testmode") && !testmode) {
            testmode = true;
        } else if (Equals(arg, "--records") && !records) {
            records = true;
        } else if (Equals(arg, "--windowed") && instrument && !windowed) {
            windowed = true;
        } else if (Equals(arg, "--smoke-test") && instrument && !smoke) {
            smoke = true;
        } else if (Equals(arg, "--log") && !logged && hasValue) {
            logged = true;
            ++i;
        } else if (Equals(arg, "--demo-speed") && !speedSet && hasValue) {
            speedSet = true;
            if (!ParseSpeed(argv[++i], speed)) {
                return 2;
            }
        } else if (Equals(arg, "--scale") && !scaleSet && hasValue) {
            scaleSet = true;
            if (!ParseScale(argv[++i], scale)) {
                return 2;
            }
        } else {
            SDL_Log("Unknown or incomplete option: %s", arg);
            return 2;
        }
    }
    // The records are printed without a window: the tour and a scale make no sense with them.
    if ((speedSet && !testmode) || (testmode && smoke) || (records && (testmode || scaleSet))) {
        return 2;
    }
    SDL_Log("Version %s (%s)", TESSARK_VERSION_TEXT, TESSARK_BUILD_TYPE_TEXT);
    return 0;
}

FILE* DeploymentOptions::reopen(const char* name, const char* mode, FILE* stream) {
    // A name the system rejects (on Windows also one that is not valid UTF-8) fails the reopen.
    return ReopenStream(name, mode[0] == 'w' ? "w" : "a", stream);
}

void DeploymentOptions::log(void* /*userdata*/, int /*category*/, SDL_LogPriority /*priority*/,
                            const char* message) {
    std::fprintf(stderr, "[%u] %s\n", SDL_GetTicks(), message);
    std::fflush(stderr);
}

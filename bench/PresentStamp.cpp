// Preloaded into the game by bench/figures (LD_PRELOAD), never linked into it: logs, in the
// game's own log, when the first frame has been presented and how long after the process was
// started (TESSARK_BENCH_EXEC_NS, the wall clock in nanoseconds just before the start), so that
// start-up is timed to the first picture on screen rather than to the last start-up line.
#include <SDL.h>

#include <dlfcn.h>

#include <cstdlib>
#include <ctime>

namespace {

long long NowNs() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return now.tv_sec * 1000000000LL + now.tv_nsec;
}

} // namespace

extern "C" void SDL_RenderPresent(SDL_Renderer* renderer) {
    using Present = void (*)(SDL_Renderer*);
    static const auto present = reinterpret_cast<Present>(dlsym(RTLD_NEXT, "SDL_RenderPresent"));
    static bool first = true;
    present(renderer);
    if (!first) {
        return;
    }
    first = false;
    const char* started = std::getenv("TESSARK_BENCH_EXEC_NS");
    const long long sinceExec = started ? NowNs() - std::atoll(started) : -1;
    SDL_Log("First frame presented, %lld ms after exec", sinceExec / 1000000);
}

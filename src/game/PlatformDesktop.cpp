#include "DisplayQueries.h"
#include "Platform.h"
#include "PlatformSystem.h"

#include <SDL.h>

#include <algorithm>

DisplayQueries displayQueries = {SDL_GetDisplayDPI, SDL_GetDisplayUsableBounds,
                                 SDL_GetWindowBordersSize};

namespace {

// The desktop's ordinary pixel density; the window scale counts multiples of it.
constexpr float REFERENCE_DPI = 96.0f;
constexpr int MAX_WINDOW_SCALE = 4;

// A whole factor keeps every view pixel a crisp square; ordinary screens (up to 143 DPI) get 1,
// and so does a display that reports no density.
int DensityScale(int display) {
    float dpi = 0.0f;
    if (displayQueries.density(display, nullptr, &dpi, nullptr) != 0 || !(dpi > REFERENCE_DPI)) {
        return 1;
    }
    return static_cast<int>(std::min(dpi / REFERENCE_DPI + 0.5f, float(MAX_WINDOW_SCALE)));
}

// The room for the window's inside: the display without its panels and docks, less the
// window's own frame where the window manager reports one.
bool UsableRoom(SDL_Window* window, int display, int& width, int& height) {
    SDL_Rect usable;
    if (displayQueries.usableBounds(display, &usable) != 0) {
        return false;
    }
    int top = 0;
    int left = 0;
    int bottom = 0;
    int right = 0;
    if (displayQueries.bordersSize(window, &top, &left, &bottom, &right) != 0) {
        top = left = bottom = right = 0;
    }
    width = usable.w - left - right;
    height = usable.h - top - bottom;
    return true;
}

} // namespace

bool FlushStoredFile(int fd) {
    return SyncToDisk(fd);
}

// The desktop's file system and window need no help: a renamed file is on disk, and a
// presented frame is on the screen.

void PersistReplacedFile(const std::string& /*path*/, const std::string& /*text*/) {}

void PersistAppendedLines(const std::string& /*path*/, const std::string& /*lines*/) {}

void PersistWithdrawnFile(const std::string& /*path*/, const std::string& /*text*/) {}

void PersistLoadedState(const std::string& /*path*/, const std::string& /*text*/) {}

void WaitBetweenFrames(unsigned milliseconds) {
    SDL_Delay(milliseconds);
}

void WaitForEvent() {
    SDL_WaitEvent(nullptr);
}

void ShowPresentedFrame() {}

void ConfirmLongPress() {}

bool OpensAudioAfterFirstFrame() {
    return false;
}

bool ResumesUnfinishedGame() {
    return false;
}

void SetPageHiddenHandler(void (* /*handler*/)()) {}

int DefaultWindowScale(SDL_Window* window, int viewWidth, int viewHeight) {
    const int display = SDL_GetWindowDisplayIndex(window);
    if (display < 0) {
        return 1;
    }
    int scale = DensityScale(display);
    int width = 0;
    int height = 0;
    if (UsableRoom(window, display, width, height)) {
        while (scale > 1 && (viewWidth * scale > width || viewHeight * scale > height)) {
            --scale;
        }
    }
    return scale;
}

bool CanQuit() {
    return true;
}

void ShowPageChoices(const PageChoices& /*choices*/) {}

bool TouchScreenSize(int& /*width*/, int& /*height*/, int& /*minCell*/) {
    return false;
}

void ShowTouchLayout(const TouchLayout* /*layout*/) {}

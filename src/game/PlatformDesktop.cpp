#include "Platform.h"

#include <SDL.h>
#include <unistd.h>

#include <algorithm>

namespace {

// The desktop's ordinary pixel density; the window scale counts multiples of it.
constexpr float REFERENCE_DPI = 96.0f;
constexpr int MAX_WINDOW_SCALE = 4;

} // namespace

bool FlushStoredFile(int fd) {
    return fsync(fd) == 0;
}

// The desktop's file system and window need no help: a renamed file is on disk, and a
// presented frame is on the screen.

void PersistReplacedFile(const std::string& /*path*/, const std::string& /*text*/) {}

void PersistAppendedLines(const std::string& /*path*/, const std::string& /*lines*/) {}

void PersistRemovedFile(const std::string& /*path*/) {}

void ShowPresentedFrame() {}

void ConfirmLongPress() {}

bool ResumesUnfinishedGame() {
    return false;
}

void SetPageHiddenHandler(void (* /*handler*/)()) {}

// A whole factor keeps every view pixel a crisp square; ordinary screens (up to 143 DPI) get 1,
// and so does a display that reports no density.
int DefaultWindowScale(SDL_Window* window) {
    float dpi = 0.0f;
    const int display = SDL_GetWindowDisplayIndex(window);
    if (display < 0 || SDL_GetDisplayDPI(display, nullptr, &dpi, nullptr) != 0 ||
        !(dpi > REFERENCE_DPI)) {
        return 1;
    }
    return static_cast<int>(std::min(dpi / REFERENCE_DPI + 0.5f, float(MAX_WINDOW_SCALE)));
}

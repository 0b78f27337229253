#include "Platform.h"

#include <emscripten.h>

// clang-format off
// Copies the preference folder (/libsdl, where SDL_GetPrefPath points), which web/storage.js
// mounted on IndexedDB before start-up, from memory out to the browser's storage.
EM_JS(void, TessarkSyncPreferenceFolder, (), {
    FS.syncfs(false, function(error) {
        if (error) {
            console.warn("Tessark: settings not stored in the browser: " + error);
        }
    });
});

// Resolves after the browser's next repaint: an animation frame callback runs just before it,
// and a zero timeout set there fires once it is done. A hidden page gets no animation frames,
// so a plain timeout ends the wait there.
EM_ASYNC_JS(void, TessarkWaitForRepaint, (), {
    await new Promise(function(resolve) {
        requestAnimationFrame(function() { setTimeout(resolve, 0); });
        setTimeout(resolve, 100);
    });
});

// A short buzz where the device can vibrate; elsewhere the call is missing or does nothing.
EM_JS(void, TessarkVibrate, (), {
    if (typeof navigator.vibrate === "function") {
        navigator.vibrate(30);
    }
});
// clang-format on

namespace {

void (*pageHiddenHandler)() = nullptr;

} // namespace

// web/page-hidden.js calls this when the page is hidden or closed.
extern "C" EMSCRIPTEN_KEEPALIVE void TessarkPageHidden() {
    if (pageHiddenHandler) {
        pageHiddenHandler();
    }
}

void SetPageHiddenHandler(void (*handler)()) {
    pageHiddenHandler = handler;
}

bool FlushStoredFile(int /*fd*/) {
    return true;
}

void PersistReplacedFile(const std::string& /*path*/, const std::string& /*text*/) {
    TessarkSyncPreferenceFolder();
}

void PersistAppendedLines(const std::string& /*path*/, const std::string& /*lines*/) {
    TessarkSyncPreferenceFolder();
}

void PersistRemovedFile(const std::string& /*path*/) {
    TessarkSyncPreferenceFolder();
}

void ShowPresentedFrame() {
    TessarkWaitForRepaint();
}

int DefaultWindowScale(SDL_Window* /*window*/, int /*viewWidth*/, int /*viewHeight*/) {
    return 1;
}

void ConfirmLongPress() {
    TessarkVibrate();
}

bool ResumesUnfinishedGame() {
    return true;
}

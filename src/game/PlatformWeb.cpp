#include "Platform.h"

#include "BoardView.h"
#include "Commands.h"
#include "Drawing.h"
#include "GameState.h"

#include <emscripten.h>

// clang-format off
// Tells web/storage.js, which keeps the preference folder in the browser's storage, of one
// file: kind is "replace" (the whole file), "append" (lines added), "withdraw" (removed if it
// still holds the text given), or "loaded" (the game's state from it, as a save would write it).
EM_JS(void, TessarkStoredFile, (const char* path, const char* kind, const char* data, int size), {
    Module["tessarkStoredFile"](UTF8ToString(path), UTF8ToString(kind), HEAPU8.slice(data, data + size));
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

// Resolves once one of the player's inputs, or a change of the page's visibility or size, has
// been dispatched: SDL queues it in its own handlers of the same event, so the wait ends in a
// task of its own after them, and the next frame finds the event.
EM_ASYNC_JS(void, TessarkWaitForEvent, (), {
    await new Promise(function(resolve) {
        var kinds = ["keydown", "keyup", "mousedown", "mouseup", "touchstart", "touchend",
                     "touchcancel", "visibilitychange", "focus", "blur", "pageshow", "resize"];
        function woken() {
            kinds.forEach(function(kind) { window.removeEventListener(kind, woken, true); });
            setTimeout(resolve, 0);
        }
        kinds.forEach(function(kind) { window.addEventListener(kind, woken, true); });
    });
});

// A short buzz where the device can vibrate; elsewhere the call is missing or does nothing.
EM_JS(void, TessarkVibrate, (), {
    if (typeof navigator.vibrate === "function") {
        navigator.vibrate(30);
    }
});
// Hands the page's controls (web/index.html) what they show.
EM_JS(void, TessarkShowChoices, (int board, int width, int height, int mines, int switches), {
    Module["tessarkShowChoices"](board, width, height, mines, switches);
});
// The page's answer (web/index.html), or 0 where the page shows the game as on a desktop.
EM_JS(int, TessarkTouchScreen, (int* size), {
    var screen = Module["tessarkTouchScreen"]();
    if (!screen) {
        return 0;
    }
    HEAP32.set(screen, size >> 2);
    return 1;
});
// Hands the page where the touch view shows the game's parts (count numbers; none without it).
EM_JS(void, TessarkShowTouchLayout, (const int* values, int count), {
    Module["tessarkShowTouchLayout"](Array.from(HEAP32.subarray(values >> 2, (values >> 2) + count)));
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

// The page's controls call this with a command's name and value (Commands.h); false when the
// game refused it.
extern "C" EMSCRIPTEN_KEEPALIVE int TessarkPageCommand(const char* name, int value) {
    return RunPageCommand(name, value) ? 1 : 0;
}

void SetPageHiddenHandler(void (*handler)()) {
    pageHiddenHandler = handler;
}

bool FlushStoredFile(int /*fd*/) {
    return true;
}

void PersistReplacedFile(const std::string& path, const std::string& text) {
    TessarkStoredFile(path.c_str(), "replace", text.data(), static_cast<int>(text.size()));
}

void PersistAppendedLines(const std::string& path, const std::string& lines) {
    TessarkStoredFile(path.c_str(), "append", lines.data(), static_cast<int>(lines.size()));
}

void PersistWithdrawnFile(const std::string& path, const std::string& text) {
    TessarkStoredFile(path.c_str(), "withdraw", text.data(), static_cast<int>(text.size()));
}

void PersistLoadedState(const std::string& path, const std::string& text) {
    TessarkStoredFile(path.c_str(), "loaded", text.data(), static_cast<int>(text.size()));
}

void WaitBetweenFrames(unsigned milliseconds) {
    emscripten_sleep(milliseconds);
}

void WaitForEvent() {
    TessarkWaitForEvent();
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

bool OpensAudioAfterFirstFrame() {
    return true;
}

bool ResumesUnfinishedGame() {
    return true;
}

bool CanQuit() {
    return false;
}

// The switches travel as bits, in the order the page reads them.
void ShowPageChoices(const PageChoices& choices) {
    const bool switches[] = {choices.noGuess, choices.questionMarks, choices.sound,
                             choices.music,   choices.audioAvailable, choices.records};
    int bits = 0;
    for (int i = 0; i < 6; ++i) {
        bits |= switches[i] ? 1 << i : 0;
    }
    TessarkShowChoices(choices.board, choices.customWidth, choices.customHeight,
                       choices.customMines, bits);
}

bool TouchScreenSize(int& width, int& height, int& minCell) {
    int size[3] = {0, 0, 0};
    if (TessarkTouchScreen(size) == 0) {
        return false;
    }
    width = size[0];
    height = size[1];
    minCell = size[2];
    return true;
}

// In the order the page reads them: the game's own view; the header's and the bar's scale,
// place and width, and the board's area; the board's left column and first and last rows of
// game pixels; the board's zoom and pan; the part shown in the middle.
void ShowTouchLayout(const TouchLayout* layout) {
    if (layout == nullptr) {
        TessarkShowTouchLayout(nullptr, 0);
        return;
    }
    const BoardView& board = layout->board;
    const TouchLayout::CentredPart& part = layout->centred;
    // clang-format off
    const int values[] = {
        ViewWidth(), ViewHeight(),
        layout->chromeScale, layout->chromeLeft, layout->chromeWidth, layout->areaTop, layout->barTop,
        BoardLeft(), HEADER_HEIGHT, HEADER_HEIGHT + board.boardHeight,
        board.zoom, board.panX, board.panY,
        part.x, part.y, part.width, part.height, part.left, part.top, part.scale};
    // clang-format on
    TessarkShowTouchLayout(values, static_cast<int>(sizeof values / sizeof values[0]));
}

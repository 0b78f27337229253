#pragma once

#include <string>

struct TouchLayout;

struct SDL_Window;

// What the desktop and the browser do differently. CMake builds one unit per platform
// (PlatformDesktop.cpp or PlatformWeb.cpp); the rest of the game calls only these.

// Makes a file of the game's that was just written durable before it counts as saved: on the
// desktop it reaches the disk (SyncToDisk). The browser's files live in memory until the Persist
// calls below keep them, and there Emscripten's fsync would even sleep (Asyncify), which code
// called by the page while the game sleeps must never do.
bool FlushStoredFile(int fd);

// After one of the game's stored files (StoredFiles.h) was replaced, appended to or removed:
// in the browser the files live in memory until each change is copied to the browser's
// storage, so a reload would otherwise lose it.
void PersistReplacedFile(const std::string& path, const std::string& text);
void PersistAppendedLines(const std::string& path, const std::string& lines);
// A file removed because it still held `text`: the browser's storage, which other tabs share,
// drops it only if it still holds that text there too.
void PersistWithdrawnFile(const std::string& path, const std::string& text);

// After the game took its state from a stored file: text is what a save of that state would
// write. In the browser several tabs share one storage, and a later save of this run keeps
// only what differs from this, so that it never puts back what another tab saved meanwhile.
void PersistLoadedState(const std::string& path, const std::string& text);

// Waits between two frames. In the browser this hands control back to the page (Asyncify): the
// game sleeps only here and in ShowPresentedFrame, since SDL is told never to sleep itself
// (App.cpp), so that Asyncify can leave the libraries alone.
void WaitBetweenFrames(unsigned milliseconds);

// Sleeps until an event arrives (it stays queued for the next frame): a hidden or paused game
// draws nothing new, so it costs nothing meanwhile. In the browser this hands control back to
// the page (Asyncify) until one of the player's inputs or a change of the page's visibility
// has been dispatched.
void WaitForEvent();

// After a frame has been presented in the middle of handling an event: in the browser nothing
// reaches the screen until the program hands control back, so this waits for one repaint.
void ShowPresentedFrame();

// Window pixels per view pixel when the player chose none, for a view of the given size. On the
// desktop the largest whole factor, up to the one the display's density asks for, that keeps
// the window inside the display's usable area, and never below 1; in the browser 1, since the
// page scales the canvas to fit itself.
int DefaultWindowScale(SDL_Window* window, int viewWidth, int viewHeight);

// After a long press acted (the finger is still down): the browser confirms it with a short
// vibration where the device has one; the desktop has nothing to add.
void ConfirmLongPress();

// The browser opens the audio device only once the first frame is on screen: creating a page's
// audio context takes longer than all the rest of the start-up, and no sound can play before
// the player's first click or key anyway. The desktop opens it during start-up.
bool OpensAudioAfterFirstFrame();

// The browser keeps an unfinished game for the next visit of the page (SavedGame.h); the
// desktop starts every run on a fresh board.
bool ResumesUnfinishedGame();

// The browser calls the handler the moment its page is hidden or closed, while the game sleeps
// between frames, so the handler must not sleep. The desktop learns of a hidden window from
// SDL's window events alone and never calls it.
void SetPageHiddenHandler(void (*handler)());

// The desktop's Q and Escape end the program; a page has nothing to quit to, so there no key
// and no address ends the game.
bool CanQuit();

// What the page's controls show: the board chosen, the Custom board, and the switches.
struct PageChoices {
    int board;
    int customWidth;
    int customHeight;
    int customMines;
    bool noGuess;
    bool questionMarks;
    bool sound;
    bool music;
    bool audioAvailable;
    bool records;
};

// Called once a frame, so that the page's controls follow every change, keys included; the
// desktop has no page.
void ShowPageChoices(const PageChoices& choices);

// A small touch screen wants the touch view (TouchView.h): its size for the game in screen
// pixels and the least cell a finger hits there. False on the desktop, and in a page on a
// screen with a mouse or room enough.
bool TouchScreenSize(int& width, int& height, int& minCell);

// Called once a frame with where the touch view shows the game's parts, or nullptr without
// it: the page keeps it for tools that read the screen (the browser cases do).
void ShowTouchLayout(const TouchLayout* layout);

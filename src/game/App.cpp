#include "App.h"

#include "Assets.h"
#include "DeploymentRuntime.h"
#include "Drawing.h"
#include "FieldMap.h"
#include "Frame.h"
#include "GameRecords.h"
#include "GameState.h"
#include "Log.h"
#include "Platform.h"
#include "RecordsView.h"
#include "SavedGame.h"
#include "Settings.h"
#include "TestTour.h"
#include "Title.h"
#include "TouchView.h"
#include "View.h"
#include "Window.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <initializer_list>

namespace {

bool StartVideo() {
    // Touches and clicks are handled apart; SDL must not translate one into the other.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // In the browser SDL would sleep inside SDL_Delay and the buffer swap; the game sleeps
    // only where Platform.h says, and the libraries need no Asyncify.
    SDL_SetHint(SDL_HINT_EMSCRIPTEN_ASYNCIFY, "0");
    if (SDL_Init(SDL_INIT_VIDEO) < 0) {
        std::fprintf(stderr, "Unable to initialize SDL: %s\n", SDL_GetError());
        return false;
    }
    LogMessage(LOG_INFO, "Creating window");
    globalWindow =
        SDL_CreateWindow("Tessark", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 600, 656, 0);
    return globalWindow != nullptr;
}

void LoadOptions() {
    mSavedSound = true;
    mUseSound = true;
    mUseMusic = false;
    mNoGuess = true;
    mQuestionMarks = true;
    LoadSettings();
    LoadRecords();
    // Every run starts silent, whatever was saved; only the music key starts the track.
    mUseMusic = false;
}

bool CreateRenderer() {
    LogMessage(LOG_INFO, "Creating global display");
    LogMessage(LOG_INFO, "Creating global renderer");
    globalRenderer = SDL_CreateRenderer(globalWindow, -1, SDL_RENDERER_ACCELERATED);
    if (!globalRenderer) {
        // No OpenGL (an X server without GLX) or no WebGL in the browser: SDL's software
        // renderer draws the same picture into the same window.
        LogMessage(LOG_INFO, "No accelerated renderer (%s): using the software renderer",
                   SDL_GetError());
        globalRenderer = SDL_CreateRenderer(globalWindow, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!globalRenderer) {
        std::fprintf(stderr, "Unable to create renderer: %s\n", SDL_GetError());
        return false;
    }
    return true;
}

void StartAudio() {
    StartAudioSubsystem();
    mGameOver = false;
    mGameStartTicks = 0;
    mGameEndTicks = 0;
    if (OpensAudioAfterFirstFrame()) {
        // Until the device opens, sound counts as there while SDL's audio subsystem is.
        mAudioAvailable = SDL_WasInit(SDL_INIT_AUDIO) != 0;
    } else {
        OpenMixerAndLoadSounds();
    }
}

// The first frame reaches the screen before the audio device opens (Platform.h); the title
// follows should the device turn out unavailable.
void ShowFirstFrameThenOpenAudio() {
    PresentFrame(mGameOver);
    ShowPresentedFrame();
    OpenMixerAndLoadSounds();
    UpdateWindowTitle();
}

bool LoadGraphics() {
    if (!LoadImages() || !OpenFont()) {
        return false;
    }
    CreateTextureNumbers();
    return true;
}

void CreateFirstBoard() {
    std::srand(static_cast<unsigned>(std::time(nullptr)));
    const Difficulty& preset = mDifficulties[mDifficulty];
    mMap = new FieldMap(preset.width, preset.height);
    mGameLost = false;
    mMapInitialized = false;
}

// True when the middle of the window's top edge, where its title bar is grabbed, would lie on
// one of the displays with the window's top-left corner at (x, y).
bool TitleOnADisplay(int x, int y) {
    int width = 0;
    SDL_GetWindowSize(globalWindow, &width, nullptr);
    const SDL_Point grip = {x + width / 2, y};
    for (int display = 0; display < SDL_GetNumVideoDisplays(); ++display) {
        SDL_Rect bounds;
        if (SDL_GetDisplayBounds(display, &bounds) == 0 && SDL_PointInRect(&grip, &bounds)) {
            return true;
        }
    }
    return false;
}

// A saved position off every display (a monitor unplugged, a hand edit) is ignored: the system
// places the window, and the next save stores where it really is.
void PlaceWindowAtSavedPosition() {
    if (mWindowX != SDL_WINDOWPOS_UNDEFINED && mWindowY != SDL_WINDOWPOS_UNDEFINED &&
        TitleOnADisplay(mWindowX, mWindowY)) {
        SDL_SetWindowPosition(globalWindow, mWindowX, mWindowY);
    }
}

void FitWindowToBoard() {
    // A phone's page asks for the touch view before the first frame; the window follows either way.
    FollowTouchScreen();
    SizeWindowToView();
    PlaceWindowAtSavedPosition();
    LogMessage(LOG_INFO, "Resizing map to %d/%d", ViewWidth(), ViewHeight());
}

void ReleaseGraphicsAndSounds() {
    for (int i = 0; i < SOUND_SLOTS; ++i) {
        if (tNumbers[i]) {
            SDL_DestroyTexture(tNumbers[i]);
            tNumbers[i] = nullptr;
        }
        Mix_FreeChunk(mSoundNum[i]);
        mSoundNum[i] = nullptr;
    }
    for (SDL_Texture** texture : {&tBomb, &tFlag, &tCross, &tQuestion, &tPaused}) {
        if (*texture) {
            SDL_DestroyTexture(*texture);
            *texture = nullptr;
        }
    }
    for (TTF_Font** font : {&fh, &fhSmall}) {
        if (*font) {
            TTF_CloseFont(*font);
            *font = nullptr;
        }
    }
    TTF_Quit();
}

} // namespace

int Init() {
    SetViewObserver(FollowViewChange);
    SetPageHiddenHandler(PauseAndSaveGame);
    if (!StartVideo()) {
        return 1;
    }
    LoadOptions();
    if (!CreateRenderer()) {
        return 1;
    }
    StartAudio();
    if (!LoadGraphics()) {
        return 1;
    }
    CreateFirstBoard();
    if (ResumesUnfinishedGame()) {
        LoadSavedGame();
    }
    FitWindowToBoard();
    RefreshMap(false);
    UpdateWindowTitle();
    if (OpensAudioAfterFirstFrame()) {
        ShowFirstFrameThenOpenAudio();
    }
    return 0;
}

int End() {
    QuitGameInProgress();
    CloseRecordsView();
    SaveSettings();
    delete mMap;
    mMap = nullptr;
    ReleaseGraphicsAndSounds();
    Mix_CloseAudio();
    if (globalRenderer) {
        SDL_DestroyRenderer(globalRenderer);
        globalRenderer = nullptr;
    }
    if (globalWindow) {
        SDL_DestroyWindow(globalWindow);
        globalWindow = nullptr;
    }
    SDL_Quit();
    return 0;
}

int SDL_main(int argc, char* argv[]) {
    if (deploymentOptions.parse(argc, argv, false) != 0) {
        return 2;
    }
    // A page has nothing to quit to: there the records go to the console and the game starts.
    if (deploymentOptions.records) {
        const int status = PrintRecords();
        if (CanQuit()) {
            return status;
        }
    }
    LogMessage(LOG_INFO, "Starting tessark");
    if (Init() != 0) {
        End();
        return 1;
    }
    bool passed = true;
    if (deploymentOptions.testmode) {
        passed = RunTestTour();
    }
    // The page plays on after its tour, whose verdict is in the log.
    if (!deploymentOptions.testmode || !CanQuit()) {
        Loop();
    }
    End();
    return passed ? 0 : 1;
}

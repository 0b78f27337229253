#include "Actions.h"
#include "App.h"
#include "Assets.h"
#include "DeploymentRuntime.h"
#include "DisplayQueries.h"
#include "Drawing.h"
#include "FieldMap.h"
#include "Frame.h"
#include "GameState.h"
#include "LogCapture.h"
#include "TempDir.h"
#include "Window.h"

#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Start-up in this process, headless, with a preference folder of its own.
class Startup : public ::testing::Test {
  protected:
    void SetUp() override { setenv("XDG_DATA_HOME", home.path().c_str(), 1); }
    std::string SettingsFile() const { return home / "olvendor/tessark/settings.ini"; }

    TempDir home;
};

void Push(SDL_EventType type, SDL_Keycode key = SDLK_UNKNOWN) {
    SDL_Event event{};
    event.type = type;
    event.key.keysym.sym = key;
    SDL_PushEvent(&event);
}

TEST_F(Startup, QuitEndsTheLoopAndEndReleasesEverything) {
    ASSERT_EQ(Init(), 0);
    Push(SDL_QUIT);
    EXPECT_EQ(Loop(), 0);
    EXPECT_EQ(End(), 0);
    EXPECT_EQ(globalWindow, nullptr);
    EXPECT_EQ(globalRenderer, nullptr);
    EXPECT_EQ(mMap, nullptr);
    EXPECT_EQ(fh, nullptr);
    EXPECT_EQ(tBomb, nullptr);
    EXPECT_EQ(mSoundNum[SOUND_THEME], nullptr);
    EXPECT_EQ(SDL_WasInit(SDL_INIT_EVERYTHING), 0u);
}

TEST_F(Startup, EventsAfterAQuitInTheSameFrameAreStillHandled) {
    ASSERT_EQ(Init(), 0);
    Push(SDL_QUIT);
    Push(SDL_KEYDOWN, SDLK_2);
    EXPECT_TRUE(LoopFrame());
    EXPECT_EQ(mDifficulty, 1);
    EXPECT_EQ(MapWidth(), 16);
    End();
}

// Q, Escape and closing the window all end the frame loop; the game in progress is then one
// played and not won.
TEST_F(Startup, QuittingInTheMiddleOfAGameRecordsItAsNotWon) {
    const std::string journal = home / "olvendor/tessark/records.txt";
    for (const SDL_Keycode key : {SDLK_q, SDLK_ESCAPE, SDLK_UNKNOWN}) {
        ASSERT_EQ(Init(), 0);
        OpenAt(4, 4);
        ASSERT_TRUE(mMapInitialized);
        Push(key == SDLK_UNKNOWN ? SDL_QUIT : SDL_KEYDOWN, key);
        EXPECT_EQ(Loop(), 0);
        End();
    }
    std::istringstream lines(ReadFile(journal));
    std::vector<std::string> kinds;
    for (std::string line; std::getline(lines, line);) {
        kinds.push_back(line.substr(0, line.find(' ')));
    }
    EXPECT_EQ(kinds, (std::vector<std::string>{"start", "left", "start", "left", "start", "left"}));
}

// Start-up decodes the effects at their volume (38 of 128); the music waits until it is first
// played, and then plays at its own (25).
TEST_F(Startup, DecodesTheMusicOnlyWhenItIsFirstPlayed) {
    ASSERT_EQ(Init(), 0);
    ASSERT_TRUE(mAudioAvailable);
    for (int slot : {SOUND_CLICK, SOUND_BOMB, SOUND_FLAG}) {
        ASSERT_NE(mSoundNum[slot], nullptr) << "slot " << slot;
        EXPECT_EQ(Mix_VolumeChunk(mSoundNum[slot], -1), 38) << "slot " << slot;
    }
    EXPECT_EQ(mSoundNum[SOUND_THEME], nullptr);
    Push(SDL_KEYDOWN, SDLK_m);
    LoopFrame();
    ASSERT_NE(mSoundNum[SOUND_THEME], nullptr);
    EXPECT_EQ(Mix_VolumeChunk(mSoundNum[SOUND_THEME], -1), 25);
    EXPECT_NE(Mix_Playing(0), 0);
    End();
}

struct AudioCase {
    const char* driver;
    bool available;
    const char* titleEnd;
};

TEST_F(Startup, StartsWithOrWithoutAudioAndSaysSoInTheTitle) {
    const AudioCase cases[] = {
        {"dummy", true, "S sound: on, M music: off]"},
        {"bogus", false, "S sound: unavailable, M music: unavailable]"},
    };
    for (const AudioCase& audio : cases) {
        SCOPED_TRACE(audio.driver);
        setenv("SDL_AUDIODRIVER", audio.driver, 1);
        ASSERT_EQ(Init(), 0);
        EXPECT_EQ(mAudioAvailable, audio.available);
        const std::string title = SDL_GetWindowTitle(globalWindow);
        const std::string end = audio.titleEnd;
        EXPECT_EQ(title.substr(title.size() - std::min(title.size(), end.size())), end);
        End();
    }
}

// The value of one key in the saved settings file, "" when it is missing.
std::string SavedValue(const std::string& text, const std::string& key) {
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        if (line.compare(0, key.size() + 1, key + " ") == 0) {
            return line.substr(key.size() + 1);
        }
    }
    return "";
}

struct SoundCase {
    const char* driver;
    const char* stored;
    int presses; // of S during the run
    const char* saved;
};

std::ostream& operator<<(std::ostream& out, const SoundCase& c) {
    return out << c.driver << ", sound " << c.stored << ", S pressed " << c.presses << "x";
}

// A run without audio switches the sound off for itself only; the player's own choice, as
// loaded or as set with S in that run, is what the file keeps.
TEST_F(Startup, ARunWithoutAudioKeepsTheSavedSoundChoice) {
    const SoundCase cases[] = {
        {"dummy", "1", 0, "1"}, {"dummy", "1", 1, "0"}, {"dummy", "0", 0, "0"},
        {"dummy", "0", 1, "1"}, {"bogus", "1", 0, "1"}, {"bogus", "0", 0, "0"},
        {"bogus", "1", 1, "1"}, {"bogus", "1", 2, "0"}, {"bogus", "0", 1, "1"},
    };
    std::filesystem::create_directories(home / "olvendor/tessark");
    for (const SoundCase& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c));
        setenv("SDL_AUDIODRIVER", c.driver, 1);
        WriteFile(SettingsFile(), std::string("sound ") + c.stored + "\n");
        ASSERT_EQ(Init(), 0);
        for (int i = 0; i < c.presses; ++i) {
            Push(SDL_KEYDOWN, SDLK_s);
        }
        LoopFrame();
        const bool audio = std::string(c.driver) == "dummy";
        if (!audio) {
            EXPECT_FALSE(mAudioAvailable);
            const std::string title = SDL_GetWindowTitle(globalWindow);
            EXPECT_NE(title.find("S sound: unavailable"), std::string::npos) << title;
        }
        End();
        EXPECT_EQ(SavedValue(ReadFile(SettingsFile()), "sound"), c.saved);
    }
    setenv("SDL_AUDIODRIVER", "dummy", 1);
}

// Where the window stood after start-up, and the position the save at the end stored.
struct Placement {
    SDL_Point window;
    std::string saved;
};

TEST_F(Startup, ASavedWindowPositionOffEveryDisplayIsIgnored) {
    std::filesystem::create_directories(home / "olvendor/tessark");
    const auto start = [&](const std::string& line) {
        WriteFile(SettingsFile(), line + "\n");
        EXPECT_EQ(Init(), 0);
        Placement placed;
        SDL_GetWindowPosition(globalWindow, &placed.window.x, &placed.window.y);
        End();
        placed.saved = SavedValue(ReadFile(SettingsFile()), "window");
        return placed;
    };
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0);
    ASSERT_EQ(SDL_GetNumVideoDisplays(), 1);
    SDL_Rect display;
    ASSERT_EQ(SDL_GetDisplayBounds(0, &display), 0);
    SDL_Quit();
    ASSERT_GT(display.w, 400);
    ASSERT_GT(display.h, 300);
    const Placement system = start("difficulty 0");
    // The Beginner window is 180 pixels wide: its title's middle is 90 pixels in.
    const int right = display.x + display.w;
    const int bottom = display.y + display.h;
    const struct {
        int x, y;
        bool moved;
    } cases[] = {
        {display.x + 40, display.y + 50, true},
        {5000, 5000, false},
        {-30000, -30000, false},
        {display.x - 90, display.y + 10, true},
        {display.x - 91, display.y + 10, false},
        {right - 91, display.y + 10, true},
        {right - 90, display.y + 10, false},
        {display.x + 10, bottom - 1, true},
        {display.x + 10, bottom, false},
        {display.x + 10, display.y - 1, false},
    };
    for (const auto& c : cases) {
        const std::string position = std::to_string(c.x) + " " + std::to_string(c.y);
        SCOPED_TRACE(position);
        const Placement placed = start("window " + position);
        const SDL_Point expected = c.moved ? SDL_Point{c.x, c.y} : system.window;
        EXPECT_EQ(placed.window.x, expected.x);
        EXPECT_EQ(placed.window.y, expected.y);
        EXPECT_EQ(placed.saved, std::to_string(expected.x) + " " + std::to_string(expected.y));
    }
}

TEST_F(Startup, SavedSettingsShapeTheStartButTheMusicStaysOff) {
    std::filesystem::create_directories(home / "olvendor/tessark");
    WriteFile(SettingsFile(), "music 1\nwindow 40 50\ndifficulty 2\nbest2 75\n");
    ASSERT_EQ(Init(), 0);
    EXPECT_FALSE(mUseMusic);
    EXPECT_EQ(MapWidth(), 30);
    int x = 0;
    int y = 0;
    SDL_GetWindowPosition(globalWindow, &x, &y);
    EXPECT_EQ(x, 40);
    EXPECT_EQ(y, 50);
    End();
    EXPECT_EQ(ReadFile(SettingsFile()), "difficulty 2\nsound 1\nmusic 0\nno_guess 1\n"
                                        "question_marks 1\nwindow 40 50\ncustom 20 20 60\n"
                                        "best0 0\nbest1 0\nbest2 75\nbest3 0\n");
}

std::vector<Uint32> ReadFrame(int width, int height) {
    SDL_SetRenderDrawColor(globalRenderer, 0, 0, 0, 255);
    SDL_RenderClear(globalRenderer);
    RefreshMap(false);
    std::vector<Uint32> pixels(static_cast<std::size_t>(width) * height);
    SDL_RenderReadPixels(globalRenderer, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(),
                         width * 4);
    return pixels;
}

// The first frame at scale 1 and at the given scale; the game then runs on with --scale set.
std::pair<std::vector<Uint32>, std::vector<Uint32>> FramesAt(int scale) {
    deploymentOptions.scale = 1;
    EXPECT_EQ(Init(), 0);
    std::vector<Uint32> plain = ReadFrame(180, 280);
    End();
    deploymentOptions.scale = scale;
    EXPECT_EQ(Init(), 0);
    std::vector<Uint32> scaled = ReadFrame(180 * scale, 280 * scale);
    return {plain, scaled};
}

// The window shows the Beginner view at the given scale; drawing and input stay in view pixels.
void ExpectBeginnerWindowAt(int scale) {
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(globalWindow, &width, &height);
    EXPECT_EQ(width, 180 * scale);
    EXPECT_EQ(height, 280 * scale);
    SDL_RenderGetLogicalSize(globalRenderer, &width, &height);
    EXPECT_EQ(width, 180);
    EXPECT_EQ(height, 280);
}

TEST_F(Startup, AScaledWindowShowsEachViewPixelAsASquareAndMapsClicksBack) {
    const auto [plain, scaled] = FramesAt(2);
    ExpectBeginnerWindowAt(2);
    // Header and board: drawn from rectangles and lines only. (The touch bar's images go through
    // the software blitter's scaled copy, which may round a blended edge pixel differently.)
    int mismatches = 0;
    for (int y = 0; y < 2 * (HEADER_HEIGHT + 9 * CELL_SIZE); ++y) {
        for (int x = 0; x < 360; ++x) {
            mismatches += scaled[y * 360 + x] != plain[(y / 2) * 180 + x / 2];
        }
    }
    EXPECT_EQ(mismatches, 0);

    // A release in window pixels reaches the cell under it, in view pixels.
    SDL_Event release{};
    release.type = SDL_MOUSEBUTTONUP;
    release.button.windowID = SDL_GetWindowID(globalWindow);
    release.button.button = SDL_BUTTON_LEFT;
    release.button.x = 2 * (3 * CELL_SIZE + 10);
    release.button.y = 2 * (HEADER_HEIGHT + 4 * CELL_SIZE + 10);
    SDL_PushEvent(&release);
    LoopFrame();
    EXPECT_EQ(mMap->map(3, 4).getState(), FIELD_STATE_OPEN);

    // A new board keeps the scale.
    Push(SDL_KEYDOWN, SDLK_2);
    LoopFrame();
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(globalWindow, &width, &height);
    EXPECT_EQ(width, 2 * 320);
    EXPECT_EQ(height, 2 * 420);
    End();
    deploymentOptions.scale = 0;
}

TEST_F(Startup, WithoutAScaleADisplayThatReportsNoDensityGetsScaleOne) {
    ASSERT_EQ(Init(), 0);
    EXPECT_EQ(mWindowScale, 1);
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(globalWindow, &width, &height);
    EXPECT_EQ(width, 180);
    EXPECT_EQ(height, 280);
    End();
}

// The headless runs force SDL's software renderer; without that, the dummy video driver offers
// no accelerated one, as an X server without GLX or a browser without WebGL does not.
TEST_F(Startup, WithoutAnAcceleratedRendererTheSoftwareOneDrawsTheSameWindow) {
    const std::string forced =
        SDL_getenv("SDL_RENDER_DRIVER") ? SDL_getenv("SDL_RENDER_DRIVER") : "";
    unsetenv("SDL_RENDER_DRIVER");
    LogCapture log;
    deploymentOptions.scale = 2;
    const int started = Init();
    deploymentOptions.scale = 0;
    if (!forced.empty()) {
        setenv("SDL_RENDER_DRIVER", forced.c_str(), 1);
    }
    ASSERT_EQ(started, 0);
    SDL_RendererInfo info;
    ASSERT_EQ(SDL_GetRendererInfo(globalRenderer, &info), 0);
    EXPECT_STREQ(info.name, "software");
    const auto said = std::count_if(log.lines().begin(), log.lines().end(), [](const auto& line) {
        return line.first == SDL_LOG_PRIORITY_INFO &&
               line.second.find("using the software renderer") != std::string::npos;
    });
    EXPECT_EQ(said, 1);
    ExpectBeginnerWindowAt(2);
    End();
}

// A display the stand-ins below report: its density, its usable area (none when empty) and the
// height of the title bar that the window manager adds.
struct PlayedDisplay {
    const char* name;
    float dpi;
    SDL_Rect usable;
    int titleBar;
    int option; // --scale, 0 for none
    // The scale on Beginner, Intermediate, Expert, Custom 40x30, then Beginner again.
    int scales[5];
};

std::ostream& operator<<(std::ostream& out, const PlayedDisplay& display) {
    return out << display.name;
}

PlayedDisplay played;

int PlayedDensity(int, float* diagonal, float* horizontal, float* vertical) {
    for (float* dpi : {diagonal, horizontal, vertical}) {
        if (dpi) {
            *dpi = played.dpi;
        }
    }
    return 0;
}

int PlayedUsableBounds(int, SDL_Rect* rect) {
    if (SDL_RectEmpty(&played.usable)) {
        return SDL_SetError("no usable bounds");
    }
    *rect = played.usable;
    return 0;
}

int PlayedBorders(SDL_Window*, int* top, int* left, int* bottom, int* right) {
    *top = played.titleBar;
    *left = *bottom = *right = 0;
    return 0;
}

class StandInDisplay {
  public:
    StandInDisplay() : mReal(displayQueries) {
        displayQueries = {PlayedDensity, PlayedUsableBounds, PlayedBorders};
    }
    ~StandInDisplay() { displayQueries = mReal; }
    StandInDisplay(const StandInDisplay&) = delete;
    StandInDisplay& operator=(const StandInDisplay&) = delete;

  private:
    DisplayQueries mReal;
};

TEST_F(Startup, TheAutomaticScaleKeepsTheWindowInsideTheUsableArea) {
    const PlayedDisplay displays[] = {
        {"14-inch laptop, 1920x1080 at 157 DPI", 157, {0, 0, 1920, 1050}, 37, 0, {2, 2, 2, 1, 2}},
        {"1280x800 at 300 DPI", 300, {0, 0, 1280, 800}, 0, 0, {2, 1, 1, 1, 2}},
        {"1920x1080 at 96 DPI", 96, {0, 0, 1920, 1080}, 30, 0, {1, 1, 1, 1, 1}},
        {"too small even at scale 1", 200, {0, 0, 640, 480}, 0, 0, {1, 1, 1, 1, 1}},
        {"192 DPI without a usable area", 192, {0, 0, 0, 0}, 0, 0, {2, 2, 2, 2, 2}},
        {"--scale 3 on 1280x800 at 300 DPI", 300, {0, 0, 1280, 800}, 0, 3, {3, 3, 3, 3, 3}},
    };
    const StandInDisplay standIn;
    for (const PlayedDisplay& display : displays) {
        SCOPED_TRACE(::testing::PrintToString(display));
        played = display;
        deploymentOptions.scale = display.option;
        mDifficulties[DIFFICULTY_CUSTOM] = {"Custom", 40, 30, 100};
        ASSERT_EQ(Init(), 0);
        for (int step = 0; step < 5; ++step) {
            if (step > 0) {
                SelectDifficulty(step % 4);
            }
            const int scale = display.scales[step];
            EXPECT_EQ(mWindowScale, scale) << "board " << step;
            int width = 0;
            int height = 0;
            SDL_GetWindowSize(globalWindow, &width, &height);
            EXPECT_EQ(width, ViewWidth() * scale) << "board " << step;
            EXPECT_EQ(height, ViewHeight() * scale) << "board " << step;
        }
        End();
        deploymentOptions.scale = 0;
    }
    mDifficulties[DIFFICULTY_CUSTOM] = CUSTOM_DEFAULT;
}

} // namespace

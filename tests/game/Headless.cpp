/*
 * Starts the real game once for the whole test binary and gives the tests ways to set its state
 * and drive it. A global test environment moves the data folder to a temporary one before Init()
 * and deletes it after End(). Between tests the game's globals live on, so ResetToDefaults() has
 * to put back whatever a test may have changed. The input helpers fill in SDL events by hand;
 * Click() and Tap() pass them straight to the game's handlers, without SDL's event queue.
 */
#include "Headless.h"

#include "Actions.h"
#include "App.h"
#include "Assets.h"
#include "Drawing.h"
#include "FieldMap.h"
#include "GameState.h"
#include "Input.h"
#include "RecordsView.h"

#include <SDL_mixer.h>

#include <cstdlib>
#include <filesystem>

namespace {

// Set once after Init(). Tests overwrite mAudioAvailable, so ResetToDefaults() restores it from
// here.
bool audioAtStart = false;

class HeadlessGame : public ::testing::Environment {
  public:
    void SetUp() override {
        // Before SDL starts: its preference folder must lie in a folder of our own, so the
        // player's settings are never read or written.
        std::string pattern =
            (std::filesystem::temp_directory_path() / "tessark-game-XXXXXX").string();
        // mkdtemp() writes the folder's final name over the X's in place, so the pattern must be a
        // writable string.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        mFolder = pattern;
        ASSERT_EQ(setenv("XDG_DATA_HOME", mFolder.c_str(), 1), 0);
        ASSERT_EQ(Init(), 0) << SDL_GetError();
        // rfind() from position 0 yields 0 only if the path begins with our folder.
        ASSERT_EQ(mSettingsPath.rfind(mFolder, 0), 0u) << mSettingsPath;
        audioAtStart = mAudioAvailable;
    }

    void TearDown() override {
        End();
        std::error_code ignored;
        std::filesystem::remove_all(mFolder, ignored);
    }

  private:
    std::string mFolder;
};

// Registered while statics are initialised, before the tests run; GoogleTest takes ownership and
// deletes the object.
const ::testing::Environment* const environment =
    ::testing::AddGlobalTestEnvironment(new HeadlessGame);

} // namespace

void ResetToDefaults() {
    mDifficulties[DIFFICULTY_CUSTOM] = CUSTOM_DEFAULT;
    for (int& best : mBestTimes) {
        best = 0;
    }
    mUseSound = true;
    mUseMusic = false;
    mNoGuess = false;
    mQuestionMarks = true;
    mAudioAvailable = audioAtStart;
    mKeyboardActive = false;
    mFlagMode = false;
    mGenerating = false;
    Mix_HaltChannel(-1);
    CloseRecordsView();
    ResetTouch();
    mTouchView = false;
    SelectDifficulty(0);
    // Seeded last, so each test starts at the same point of the random sequence whatever the steps
    // above drew from it.
    std::srand(1);
}

const Cells BEGINNER_MINES = {{0, 8}, {1, 8}, {2, 8}, {3, 8}, {4, 8},
                              {5, 8}, {6, 8}, {7, 8}, {8, 8}, {8, 7}};

void WinGame() {
    for (int y = 0; y < MapHeight(); ++y) {
        for (int x = 0; x < MapWidth(); ++x) {
            const Field& cell = mMap->map(x, y);
            // Checked afresh for each cell, since an earlier OpenAt() may have uncovered it or
            // ended the game.
            if (!mGameOver && cell.getState() == FIELD_STATE_CLOSED &&
                cell.getValue() != FIELD_VALUE_BOMB) {
                OpenAt(x, y);
            }
        }
    }
}

void BuildBoard(const Cells& mines) {
    mMap->randomizeFieldsValue(0);
    for (const auto& [x, y] : mines) {
        mMap->map(x, y).setValue(FIELD_VALUE_BOMB);
    }
    // Counting waits until every mine is down, or cells near a later mine would get too low a
    // count. With BEGINNER_MINES the cell (7, 7) gets 4.
    for (int y = 0; y < mMap->getHeight(); ++y) {
        for (int x = 0; x < mMap->getWidth(); ++x) {
            if (mMap->map(x, y).getValue() != FIELD_VALUE_BOMB) {
                mMap->map(x, y).setValue(mMap->calcBombs(x, y));
            }
        }
    }
    mMapInitialized = true;
    mGameStartTicks = SDL_GetTicks();
}

bool SettingsFileExists() {
    return std::filesystem::exists(mSettingsPath);
}

void RemoveSettingsFile() {
    std::error_code ignored;
    std::filesystem::remove(mSettingsPath, ignored);
}

bool AudioOpenedAtStart() {
    return audioAtStart;
}

SDL_TouchFingerEvent FingerEvent(Uint32 type, SDL_FingerID finger, int x, int y) {
    SDL_TouchFingerEvent event = {};
    event.type = type;
    event.touchId = 7;
    event.fingerId = finger;
    // SDL gives finger positions as fractions of the window. In a view 200 wide, x = 4 becomes 4.5
    // / 200 = 0.0225, which scales back to 4.5 and truncates to 4; the half keeps rounding from
    // slipping to pixel 3.
    event.x = (static_cast<float>(x) + 0.5f) / static_cast<float>(ViewWidth());
    event.y = (static_cast<float>(y) + 0.5f) / static_cast<float>(ViewHeight());
    return event;
}

void Click(int x, int y, Uint8 button) {
    SDL_MouseButtonEvent event = {};
    event.button = button;
    event.x = x;
    event.y = y;
    for (const Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
        event.type = type;
        ProcessMouseButton(event);
    }
}

void Tap(int x, int y) {
    for (const Uint32 type : {SDL_FINGERDOWN, SDL_FINGERUP}) {
        ProcessTouch(FingerEvent(type, 1, x, y));
    }
}

SDL_KeyboardEvent KeyPress(SDL_Keycode key, Uint16 mod, Uint8 repeat) {
    SDL_KeyboardEvent event = {};
    event.type = SDL_KEYDOWN;
    event.state = SDL_PRESSED;
    event.repeat = repeat;
    event.keysym.sym = key;
    event.keysym.mod = mod;
    return event;
}

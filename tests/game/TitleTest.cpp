/*
 * Checks the window title's exact text: each case is written straight into the game's globals, the
 * title is rebuilt from them and read back through SDL, and a last test reaches it through a key
 * press.
 */
#include "Headless.h"

#include "Actions.h"
#include "Assets.h"
#include "GameState.h"
#include "Input.h"
#include "Title.h"
#include "Window.h"

#include <ostream>
#include <string>

namespace {

struct TitleCase {
    const char* name;
    // Index of the preset, used both to select the difficulty and to store its best time.
    int preset;
    // Seconds; with 0 the expected titles have no "Best" part.
    int best;
    bool noGuess, sound, music, audio, generating;
    const char* title;
};

// GoogleTest prints a failing case through this operator, so the report shows its name.
std::ostream& operator<<(std::ostream& out, const TitleCase& c) {
    return out << c.name;
}

class TitleTest : public GameTest, public ::testing::WithParamInterface<TitleCase> {};

TEST_P(TitleTest, ReadsExactly) {
    const TitleCase& c = GetParam();
    SelectDifficulty(c.preset);
    mBestTimes[c.preset] = c.best;
    mNoGuess = c.noGuess;
    mUseSound = c.sound;
    mUseMusic = c.music;
    mAudioAvailable = c.audio;
    mGenerating = c.generating;
    // Plain assignments leave the title stale, so this call comes after all of them.
    UpdateWindowTitle();
    EXPECT_EQ(std::string(SDL_GetWindowTitle(globalWindow)), c.title);
}

// Missing audio overrides the switches: Expert has sound on, yet expects "unavailable".
INSTANTIATE_TEST_SUITE_P(
    Examples, TitleTest,
    ::testing::Values(
        TitleCase{"Beginner", 0, 0, true, true, false, true, false,
                  "Tessark - Beginner 9x9/10  [1-4 difficulty, F2 new, N no-guess: on, S sound: "
                  "on, M music: off]"},
        TitleCase{"Expert without audio", 2, 87, false, true, true, false, false,
                  "Tessark - Expert 30x16/99  [1-4 difficulty, F2 new, N no-guess: off, S sound: "
                  "unavailable, M music: unavailable]  Best: 87s"},
        TitleCase{"Custom while generating", 3, 0, true, false, true, true, true,
                  "Tessark - Custom 20x20/60  [1-4 difficulty, F2 new, N no-guess: on, S sound: "
                  "off, M music: on]  Generating solvable board...  [Ctrl+arrows size, +/- "
                  "mines]"},
        TitleCase{"Intermediate, sound off without audio", 1, 0, true, false, false, false, false,
                  "Tessark - Intermediate 16x16/40  [1-4 difficulty, F2 new, N no-guess: on, S "
                  "sound: unavailable, M music: unavailable]"}));

TEST_F(GameTest, TitleDropsTheNoticeOnceTheMinesArePlaced) {
    mNoGuess = true;
    ProcessKey(KeyPress(SDLK_SPACE));
    EXPECT_EQ(std::string(SDL_GetWindowTitle(globalWindow)).find("Generating"), std::string::npos);
    // Without placed mines, the missing notice would prove nothing.
    ASSERT_TRUE(mMapInitialized);
}

} // namespace

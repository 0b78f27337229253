/*
 * Checks what each key does to the game by comparing its whole visible state before and after. A
 * table row arranges a state, names a key and gives a function that edits the snapshot taken
 * before the key into the one expected after it, so a side effect on a watched value fails the
 * test too. Separate tests press keys many times to reach the limits of the custom board, and a
 * second table follows the music on mixer channel 0 through the sound and music switches.
 */
#include "Headless.h"

#include "Actions.h"
#include "Assets.h"
#include "FieldMap.h"
#include "GameState.h"
#include "Input.h"

#include <SDL_mixer.h>

#include <functional>
#include <ostream>
#include <tuple>

namespace {

// Everything a key may change, taken before and after the key.
struct Snapshot {
    int difficulty, width, height, bombs;
    int customWidth, customHeight, customBombs;
    int cursorX, cursorY;
    bool keyboardActive, noGuess, sound, music, questionMarks;
    bool running, over;
    // State and mark of the fixed cell (CELL_X, CELL_Y), not of wherever the cursor has moved to.
    int cursorState, cursorMark;
    bool saved;

    // Equality rests on this list: a field added to Snapshot but not here would differ without
    // failing a test.
    auto tie() const {
        return std::tie(difficulty, width, height, bombs, customWidth, customHeight, customBombs,
                        cursorX, cursorY, keyboardActive, noGuess, sound, music, questionMarks,
                        running, over, cursorState, cursorMark, saved);
    }
    bool operator==(const Snapshot& other) const { return tie() == other.tie(); }
};

std::ostream& operator<<(std::ostream& out, const Snapshot& s) {
    return out << "preset " << s.difficulty << " " << s.width << "x" << s.height << "/" << s.bombs
               << " custom " << s.customWidth << "x" << s.customHeight << "/" << s.customBombs
               << " cursor " << s.cursorX << "," << s.cursorY << " active " << s.keyboardActive
               << " noGuess " << s.noGuess << " sound " << s.sound << " music " << s.music << " ? "
               << s.questionMarks << " running " << s.running << " over " << s.over << " cell "
               << s.cursorState << "/" << s.cursorMark << " saved " << s.saved;
}

// The cell where every case starts the cursor; it exists on every board.
constexpr int CELL_X = 4;
constexpr int CELL_Y = 4;

Snapshot Take() {
    const Difficulty& custom = mDifficulties[DIFFICULTY_CUSTOM];
    const Field& cell = mMap->map(CELL_X, CELL_Y);
    // Filled by position, so the order must match the fields of Snapshot; two swapped values of
    // the same type would still compile.
    return {mDifficulty,         MapWidth(),      MapHeight(),
            BombCount(),         custom.width,    custom.height,
            custom.bombs,        mCursorX,        mCursorY,
            mKeyboardActive,     mNoGuess,        mUseSound,
            mUseMusic,           mQuestionMarks,  mMapInitialized,
            mGameOver,           cell.getState(), cell.getMark(),
            SettingsFileExists()};
}

// A fresh board with the cursor on the watched cell.
void Idle() {
    // Moves just the cursor; the fresh board comes from ResetToDefaults() or from the preset
    // chosen before.
    mCursorX = CELL_X;
    mCursorY = CELL_Y;
}
// The same, with a game running (the first uncovering made elsewhere).
void Running() {
    Idle();
    OpenAt(0, 0);
    // Opening (0, 0) can spread as far as the watched cell, depending on where the mines fell.
    // Closing and unmarking it gives every case the same start.
    mMap->map(CELL_X, CELL_Y).setState(FIELD_STATE_CLOSED);
    mMap->map(CELL_X, CELL_Y).setMark(FIELD_MARK_NONE);
}
// Closes the watched cell again after the loss, so that the snapshot does not depend on what the
// end of the game uncovered.
void Over() {
    Running();
    FinishLoss();
    mMap->map(CELL_X, CELL_Y).setState(FIELD_STATE_CLOSED);
}
void AtLastColumn() {
    Idle();
    // Beginner is 9 cells wide, so column 8 is the last.
    mCursorX = 8;
}
void Expert() {
    // Selected before Idle(), because a new board puts the cursor at (0, 0).
    SelectDifficulty(2);
    Idle();
}
void Custom() {
    SelectDifficulty(3);
    Idle();
}

using Change = std::function<void(Snapshot&)>;

// One row of the key table: arrange() sets up the state before the key, change() turns that
// snapshot into the expected one, and quits is what ProcessKey() must return.
struct KeyCase {
    const char* name;
    SDL_Keycode key;
    Uint16 mod;
    Uint8 repeat;
    void (*arrange)();
    Change change;
    bool quits;
};

// Lets GoogleTest name the case in its output instead of dumping the bytes of the struct.
std::ostream& operator<<(std::ostream& out, const KeyCase& c) {
    return out << c.name;
}

// Still a full check: the state must stay as it was and no settings file may appear.
void Nothing(Snapshot&) {}
// Leaves the cursor and saved alone, so a key that only restarts the game must not write the
// settings.
void FreshGame(Snapshot& s) {
    s.running = false;
    s.over = false;
}
void Activated(Snapshot& s) {
    s.keyboardActive = true;
}
// Sets running as well, since from an idle board the first uncovering starts the game.
void OpenedAtCursor(Snapshot& s) {
    s.keyboardActive = true;
    s.running = true;
    s.cursorState = FIELD_STATE_OPEN;
}
void FlaggedAtCursor(Snapshot& s) {
    s.keyboardActive = true;
    s.cursorMark = FIELD_MARK_FLAG;
}

Change CursorTo(int x, int y) {
    // Captures by value, because the function is kept in the table long after the arguments are
    // gone.
    return [=](Snapshot& s) {
        s.keyboardActive = true;
        s.cursorX = x;
        s.cursorY = y;
    };
}

// A fresh board of the preset, cursor at (0, 0), settings saved.
Change NewBoard(int preset, int w, int h, int bombs, bool keyboardActive = false) {
    return [=](Snapshot& s) {
        // The right-hand side is built in full before it is assigned, so the values read from s
        // are still the old ones. The order is again that of the fields.
        s = {preset,
             w,
             h,
             bombs,
             s.customWidth,
             s.customHeight,
             s.customBombs,
             0,
             0,
             s.keyboardActive || keyboardActive,
             s.noGuess,
             s.sound,
             s.music,
             s.questionMarks,
             false,
             false,
             FIELD_STATE_CLOSED,
             FIELD_MARK_NONE,
             true};
        // On the custom preset the stored size changes along with the board: Ctrl+Left on 20 x 20
        // with 60 mines expects 19 x 20 with 60 in both places.
        if (preset == DIFFICULTY_CUSTOM) {
            s.customWidth = w;
            s.customHeight = h;
            s.customBombs = bombs;
        }
    };
}

// Takes a pointer to the Snapshot member to flip, so one function serves every switch. Sound
// starts on, so S expects it off and the settings saved.
Change Toggled(bool Snapshot::*option) {
    return [=](Snapshot& s) {
        s.*option = !(s.*option);
        s.saved = true;
    };
}

// Unlike the other switches this one also ends the running game: N from Running() expects no-guess
// on, settings saved and a fresh board.
Change NoGuessToggled() {
    return [](Snapshot& s) {
        Toggled (&Snapshot::noGuess)(s);
        FreshGame(s);
    };
}

// The columns are name, key, modifiers, repeat, starting state, expected change and whether the
// key quits. Expected sizes and cursor positions are absolute, so they depend on the starting
// state: Right from (4, 4) gives (5, 4), but from column 8 it stays at 8.
const KeyCase KEY_CASES[] = {
    {"R", SDLK_r, KMOD_NONE, 0, Running, FreshGame, false},
    {"F2", SDLK_F2, KMOD_NONE, 0, Over, FreshGame, false},
    {"1", SDLK_1, KMOD_NONE, 0, Expert, NewBoard(0, 9, 9, 10), false},
    {"2", SDLK_2, KMOD_NONE, 0, Idle, NewBoard(1, 16, 16, 40), false},
    {"3", SDLK_3, KMOD_NONE, 0, Idle, NewBoard(2, 30, 16, 99), false},
    {"4", SDLK_4, KMOD_NONE, 0, Over, NewBoard(3, 20, 20, 60), false},
    {"Left", SDLK_LEFT, KMOD_NONE, 0, Idle, CursorTo(3, 4), false},
    {"Right", SDLK_RIGHT, KMOD_NONE, 0, Idle, CursorTo(5, 4), false},
    {"Up", SDLK_UP, KMOD_NONE, 0, Idle, CursorTo(4, 3), false},
    {"Down when over", SDLK_DOWN, KMOD_NONE, 0, Over, CursorTo(4, 5), false},
    {"Right repeated", SDLK_RIGHT, KMOD_NONE, 1, Idle, CursorTo(5, 4), false},
    {"Right at the edge", SDLK_RIGHT, KMOD_NONE, 0, AtLastColumn, CursorTo(8, 4), false},
    {"Ctrl+Right on Expert", SDLK_RIGHT, KMOD_LCTRL, 0, Expert, CursorTo(5, 4), false},
    {"Ctrl+Left on Custom", SDLK_LEFT, KMOD_RCTRL, 0, Custom, NewBoard(3, 19, 20, 60, true), false},
    {"Ctrl+Down on Custom", SDLK_DOWN, KMOD_LCTRL, 0, Custom, NewBoard(3, 20, 21, 60, true), false},
    {"Space", SDLK_SPACE, KMOD_NONE, 0, Idle, OpenedAtCursor, false},
    {"Return", SDLK_RETURN, KMOD_NONE, 0, Idle, OpenedAtCursor, false},
    {"Space when over", SDLK_SPACE, KMOD_NONE, 0, Over, Activated, false},
    {"keypad Enter", SDLK_KP_ENTER, KMOD_NONE, 0, Idle, Nothing, false},
    {"F", SDLK_f, KMOD_NONE, 0, Running, FlaggedAtCursor, false},
    {"F when over", SDLK_f, KMOD_NONE, 0, Over, Activated, false},
    {"N", SDLK_n, KMOD_NONE, 0, Running, NoGuessToggled(), false},
    {"S", SDLK_s, KMOD_NONE, 0, Idle, Toggled(&Snapshot::sound), false},
    {"M when over", SDLK_m, KMOD_NONE, 0, Over, Toggled(&Snapshot::music), false},
    {"/", SDLK_SLASH, KMOD_NONE, 0, Idle, Toggled(&Snapshot::questionMarks), false},
    {"+ on Beginner", SDLK_PLUS, KMOD_NONE, 0, Running, Nothing, false},
    {"keypad - on Beginner", SDLK_KP_MINUS, KMOD_NONE, 0, Running, Nothing, false},
    {"= on Custom", SDLK_EQUALS, KMOD_NONE, 0, Custom, NewBoard(3, 20, 20, 61), false},
    {"keypad + on Custom", SDLK_KP_PLUS, KMOD_NONE, 0, Custom, NewBoard(3, 20, 20, 61), false},
    {"- on Custom", SDLK_MINUS, KMOD_NONE, 0, Custom, NewBoard(3, 20, 20, 59), false},
    {"Q", SDLK_q, KMOD_NONE, 0, Running, Nothing, true},
    {"Escape", SDLK_ESCAPE, KMOD_NONE, 0, Idle, Nothing, true},
    {"X", SDLK_x, KMOD_NONE, 0, Running, Nothing, false},
};

class KeyTableTest : public GameTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(KeyTableTest, ChangesExactlyWhatTheTableSays) {
    const KeyCase& c = GetParam();
    c.arrange();
    // Arranging may have written the settings. Removing the file here means that saved turns true
    // only if the key itself stored them.
    RemoveSettingsFile();
    Snapshot expected = Take();
    c.change(expected);
    EXPECT_EQ(ProcessKey(KeyPress(c.key, c.mod, c.repeat)), c.quits);
    EXPECT_EQ(Take(), expected);
}

INSTANTIATE_TEST_SUITE_P(Keys, KeyTableTest, ::testing::ValuesIn(KEY_CASES));

void Press(SDL_Keycode key, int times, Uint16 mod = KMOD_NONE) {
    for (int i = 0; i < times; ++i) {
        ProcessKey(KeyPress(key, mod));
    }
}

// Starts from 20 x 20 with 60 mines. The limit is the number of cells less 9: 20 x 5 has room for
// 91 and keeps 60, 10 x 5 allows 50 - 9 = 41, and 5 x 5 allows 25 - 9 = 16. Growing again does not
// bring the lost mines back.
TEST_F(GameTest, CustomBoardShrinksAndLowersItsMinesOnlyWhenTheyNoLongerFit) {
    SelectDifficulty(3);
    Press(SDLK_UP, 15, KMOD_LCTRL);
    EXPECT_EQ(MapWidth(), 20);
    EXPECT_EQ(MapHeight(), 5);
    EXPECT_EQ(BombCount(), 60);
    Press(SDLK_LEFT, 10, KMOD_LCTRL);
    EXPECT_EQ(MapWidth(), 10);
    EXPECT_EQ(MapHeight(), 5);
    EXPECT_EQ(BombCount(), 41);
    Press(SDLK_LEFT, 10, KMOD_LCTRL);
    EXPECT_EQ(MapWidth(), 5);
    EXPECT_EQ(BombCount(), 16);
    // More presses than needed: 35 take the width from 5 to 40 and 25 take the height from 5 to
    // 30; the rest must change nothing.
    Press(SDLK_RIGHT, 40, KMOD_LCTRL);
    Press(SDLK_DOWN, 30, KMOD_LCTRL);
    EXPECT_EQ(MapWidth(), 40);
    EXPECT_EQ(MapHeight(), 30);
    EXPECT_EQ(BombCount(), 16);
}

TEST_F(GameTest, MineCountKeysStayWithinOneAndTheFreeCells) {
    mDifficulties[DIFFICULTY_CUSTOM] = {"Custom", 5, 5, 16};
    SelectDifficulty(3);
    OpenAt(2, 2);
    ASSERT_TRUE(mMapInitialized);
    // 16 is already the most a 5 x 5 board takes, so the count stays, yet the key still replaces
    // the running game with a fresh one.
    Press(SDLK_PLUS, 1);
    EXPECT_EQ(BombCount(), 16);
    EXPECT_FALSE(mMapInitialized);
    Press(SDLK_MINUS, 1);
    EXPECT_EQ(BombCount(), 15);
    // From 15 mines, 14 presses reach 1 and the other 6 must leave it there.
    Press(SDLK_MINUS, 20);
    EXPECT_EQ(BombCount(), 1);
}

// The music plays on channel 0 only while sound and music are both on.
struct MusicCase {
    // The switches, the audio flag and whether channel 0 is playing are set before the key;
    // expectPlaying is checked after it.
    const char* name;
    bool sound, music, available, playing;
    SDL_Keycode key;
    bool expectPlaying;
};

std::ostream& operator<<(std::ostream& out, const MusicCase& c) {
    return out << c.name;
}

class MusicTest : public GameTest, public ::testing::WithParamInterface<MusicCase> {};

TEST_P(MusicTest, FollowsBothSwitches) {
    const MusicCase& c = GetParam();
    ASSERT_TRUE(AudioOpenedAtStart()) << "the dummy audio driver should open the mixer";
    mUseSound = c.sound;
    mUseMusic = c.music;
    mAudioAvailable = c.available;
    if (c.playing) {
        // Loops without end and without a time limit, so the music cannot stop by itself before
        // the check.
        Mix_PlayChannelTimed(0, MusicChunk(), -1, -1);
    }
    ProcessKey(KeyPress(c.key));
    EXPECT_EQ(Mix_Playing(0) != 0, c.expectPlaying);
    // Channel -1 counts all playing channels, so the two are equal only when no channel but 0 is
    // busy.
    EXPECT_EQ(Mix_Playing(-1), Mix_Playing(0)) << "only the music may play";
}

// Some rows start with the music playing to show that the key stops it: in "S off" both switches
// are on, and turning sound off must silence channel 0.
INSTANTIATE_TEST_SUITE_P(
    Table, MusicTest,
    ::testing::Values(MusicCase{"M on with sound", true, false, true, false, SDLK_m, true},
                      MusicCase{"M on without sound", false, false, true, true, SDLK_m, false},
                      MusicCase{"M off", true, true, true, true, SDLK_m, false},
                      MusicCase{"M on while unavailable", true, false, false, false, SDLK_m, true},
                      MusicCase{"S off", true, true, true, true, SDLK_s, false},
                      MusicCase{"S on with music", false, true, true, false, SDLK_s, true},
                      MusicCase{"S on without music", false, false, true, false, SDLK_s, false},
                      MusicCase{"S on while unavailable", false, true, false, false, SDLK_s, false},
                      MusicCase{"S off keeps silence", true, false, true, false, SDLK_s, false}));

} // namespace

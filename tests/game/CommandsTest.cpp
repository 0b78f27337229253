/*
 * Checks that commands sent by the page and the matching keys have equal effects, and that
 * commands outside the accepted set are refused and change nothing. An arranging function brings
 * the game's globals into a state, the key or the command acts on it, and Take gathers the
 * globals, the saved settings and the window title into one Outcome. The first test compares two
 * such snapshots, one from each way of choosing, with a full reset between them. The second
 * compares the snapshots before and after a refused command.
 */
#include "Headless.h"

#include "Actions.h"
#include "Commands.h"
#include "FieldMap.h"
#include "GameState.h"
#include "Input.h"
#include "RecordsView.h"
#include "Window.h"

#include <fstream>
#include <functional>
#include <ostream>
#include <sstream>
#include <string>
#include <tuple>

namespace {

// What a choice can change: the board, the options, the game, the saved file and the title.
struct Outcome {
    // The custom sizes stand beside the size of the board in play, so a change to the Custom entry
    // shows even while another board is chosen.
    int difficulty, width, height, bombs, customWidth, customHeight, customBombs;
    bool noGuess, sound, music, questionMarks, running, records;
    std::string settings, title;

    // A field missing here would drop out of the comparison without an error. The tuple holds
    // references, so it must not outlive the Outcome.
    auto tie() const {
        return std::tie(difficulty, width, height, bombs, customWidth, customHeight, customBombs,
                        noGuess, sound, music, questionMarks, running, records, settings, title);
    }
    bool operator==(const Outcome& other) const { return tie() == other.tie(); }
};

std::ostream& operator<<(std::ostream& out, const Outcome& o) {
    return out << "preset " << o.difficulty << " " << o.width << "x" << o.height << "/" << o.bombs
               << " custom " << o.customWidth << "x" << o.customHeight << "/" << o.customBombs
               << " noGuess " << o.noGuess << " sound " << o.sound << " music " << o.music
               << " ? " << o.questionMarks << " running " << o.running << " records "
               << o.records << "\nsettings:\n"
               << o.settings << "title: " << o.title;
}

// With no file the stream inserts nothing and the result is empty, so a choice that saves nothing
// differs from one that writes settings.
std::string SettingsText() {
    std::ifstream in(mSettingsPath);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The values are matched to the fields by position, and two swapped numbers would still compile.
// The title and settings are copied into strings, so the snapshot stays as it was when the game
// moves on.
Outcome Take() {
    const Difficulty& custom = mDifficulties[DIFFICULTY_CUSTOM];
    return {mDifficulty,     MapWidth(),     MapHeight(),      BombCount(),
            custom.width,    custom.height,  custom.bombs,     mNoGuess,
            mUseSound,       mUseMusic,      mQuestionMarks,   mMapInitialized,
            RecordsViewOpen(), SettingsText(), SDL_GetWindowTitle(globalWindow)};
}

// Opens the corner cell first, so that the choice meets a game under way.
void Running() {
    OpenAt(0, 0);
}
void CustomRunning() {
    SelectDifficulty(DIFFICULTY_CUSTOM);
    OpenAt(0, 0);
}
// The entry is replaced before it is selected, so that the board is made with these sizes. 16
// mines on 25 cells leave 9 cells free, which the cases below take as the limit.
void CustomSmallest() {
    mDifficulties[DIFFICULTY_CUSTOM] = {"Custom", 5, 5, 16};
    SelectDifficulty(DIFFICULTY_CUSTOM);
}
void RecordsOpen() {
    Running();
    OpenRecordsView();
}

struct ChoiceCase {
    const char* name;
    void (*arrange)();
    SDL_Keycode key;
    Uint16 mod;
    const char* command;
    int value;
};

std::ostream& operator<<(std::ostream& out, const ChoiceCase& c) {
    return out << c.name;
}

// GameTest is already the fixture, so the parameter comes through WithParamInterface;
// TestWithParam would bring in a second testing::Test base.
class CommandsTest : public GameTest, public ::testing::WithParamInterface<ChoiceCase> {};

// A control of the page and its key, from the same state, end in the same state: the same
// file saved, the same game dropped or kept, the same title.
TEST_P(CommandsTest, PageControlDoesWhatItsKeyDoes) {
    const ChoiceCase& c = GetParam();
    RemoveSettingsFile();
    c.arrange();
    ProcessKey(KeyPress(c.key, c.mod));
    const Outcome byKey = Take();

    // Both halves must start alike. If the file written by the key stayed, a command that saved
    // nothing could still compare equal.
    ResetToDefaults();
    RemoveSettingsFile();
    c.arrange();
    EXPECT_TRUE(RunPageCommand(c.command, c.value));
    EXPECT_EQ(Take(), byKey);
}

// At a limit the command must still be accepted and end where the key does.
const ChoiceCase CHOICES[] = {
    {"beginner_in_play", Running, SDLK_1, KMOD_NONE, "board", 0},
    {"intermediate", Running, SDLK_2, KMOD_NONE, "board", 1},
    {"expert", Running, SDLK_3, KMOD_NONE, "board", 2},
    {"custom", Running, SDLK_4, KMOD_NONE, "board", 3},
    {"new_game", Running, SDLK_F2, KMOD_NONE, "new", 0},
    {"no_guess", Running, SDLK_n, KMOD_NONE, "no-guess", 0},
    {"question_marks", Running, SDLK_SLASH, KMOD_NONE, "question-marks", 0},
    {"sound", Running, SDLK_s, KMOD_NONE, "sound", 0},
    {"music", Running, SDLK_m, KMOD_NONE, "music", 0},
    {"records", Running, SDLK_t, KMOD_NONE, "records", 0},
    {"records_closed_by_a_choice", RecordsOpen, SDLK_3, KMOD_NONE, "board", 2},
    {"wider", CustomRunning, SDLK_RIGHT, KMOD_CTRL, "custom-width", 1},
    {"narrower", CustomRunning, SDLK_LEFT, KMOD_CTRL, "custom-width", -1},
    {"taller", CustomRunning, SDLK_DOWN, KMOD_CTRL, "custom-height", 1},
    {"shorter", CustomRunning, SDLK_UP, KMOD_CTRL, "custom-height", -1},
    {"more_mines", CustomRunning, SDLK_PLUS, KMOD_NONE, "custom-mines", 1},
    {"fewer_mines", CustomRunning, SDLK_MINUS, KMOD_NONE, "custom-mines", -1},
    {"narrower_at_the_limit", CustomSmallest, SDLK_LEFT, KMOD_CTRL, "custom-width", -1},
    {"more_mines_at_the_limit", CustomSmallest, SDLK_PLUS, KMOD_NONE, "custom-mines", 1},
};

INSTANTIATE_TEST_SUITE_P(Choices, CommandsTest, ::testing::ValuesIn(CHOICES),
                         [](const ::testing::TestParamInfo<ChoiceCase>& info) {
                             return std::string(info.param.name);
                         });

struct RefusedCase {
    const char* name;
    void (*arrange)();
    const char* command;
    int value;
};

std::ostream& operator<<(std::ostream& out, const RefusedCase& c) {
    return out << c.name;
}

class RefusedCommandsTest : public GameTest, public ::testing::WithParamInterface<RefusedCase> {};

// What the page cannot do: a name or value no control sends, and a Custom step while another
// board is chosen (its keys move the cursor or do nothing there). Nothing changes, not even
// the saved file.
TEST_P(RefusedCommandsTest, ChangesNothing) {
    const RefusedCase& c = GetParam();
    c.arrange();
    const Outcome before = Take();
    EXPECT_FALSE(RunPageCommand(c.command, c.value));
    EXPECT_EQ(Take(), before);
}

// The test calls arrange without a null check, so a case with nothing to prepare still needs a
// function.
void Nothing() {}

// Boards run from 0 to 3, hence -1 and 4. Steps are 1 or -1, and switches and "new" take 0, so a
// known name with a wrong value is refused too. The lambdas capture nothing and so convert to
// plain function pointers.
const RefusedCase REFUSED[] = {
    {"unknown", Running, "quit", 0},
    {"no_name", Running, nullptr, 0},
    {"empty_name", Running, "", 0},
    {"board_below", Running, "board", -1},
    {"board_above", Running, "board", 4},
    {"step_of_two", CustomRunning, "custom-width", 2},
    {"step_of_nothing", CustomRunning, "custom-mines", 0},
    {"value_for_a_switch", Running, "sound", 1},
    {"width_on_beginner", Running, "custom-width", 1},
    {"mines_on_expert", [] { SelectDifficulty(2); }, "custom-mines", -1},
    {"while_placing_mines", [] { mGenerating = true; }, "board", 2},
    {"nothing_arranged", Nothing, "new", 7},
};

INSTANTIATE_TEST_SUITE_P(Refused, RefusedCommandsTest, ::testing::ValuesIn(REFUSED),
                         [](const ::testing::TestParamInfo<RefusedCase>& info) {
                             return std::string(info.param.name);
                         });

} // namespace

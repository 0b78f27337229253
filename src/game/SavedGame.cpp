#include "SavedGame.h"

#include "Actions.h"
#include "DeploymentRuntime.h"
#include "FieldMap.h"
#include "GameRecords.h"
#include "GameState.h"
#include "Log.h"
#include "Neighbourhood.h"
#include "Pause.h"
#include "StoredFiles.h"
#include "TextReader.h"

#include <SDL.h>

#include <cstdint>
#include <cstdio>
#include <locale>
#include <sstream>
#include <string_view>
#include <vector>

namespace {

constexpr const char* FILE_NAME = "game.sav";
constexpr int VERSION = 1;
// Numbers have at most nine digits, so they always fit an int and the milliseconds a Uint32.
constexpr int MAX_NUMBER = 999999999;

// One letter per cell. A game in progress has no open mine and no mark on an open cell, so
// these seven cover every cell it can hold; the counts are worked out again from the mines.
struct CellCode {
    char letter;
    bool mine;
    int state;
    int mark;
};
constexpr CellCode CELL_CODES[] = {
    {'.', false, FIELD_STATE_CLOSED, FIELD_MARK_NONE},
    {'*', true, FIELD_STATE_CLOSED, FIELD_MARK_NONE},
    {'f', false, FIELD_STATE_CLOSED, FIELD_MARK_FLAG},
    {'F', true, FIELD_STATE_CLOSED, FIELD_MARK_FLAG},
    {'q', false, FIELD_STATE_CLOSED, FIELD_MARK_QUESTION},
    {'Q', true, FIELD_STATE_CLOSED, FIELD_MARK_QUESTION},
    {'o', false, FIELD_STATE_OPEN, FIELD_MARK_NONE},
};

struct Saved {
    int version = 0;
    int difficulty = 0;
    int width = 0;
    int height = 0;
    int mines = 0;
    bool noGuess = false;
    bool questionMarks = false;
    bool flagMode = false;
    Uint32 played = 0;
    std::vector<const CellCode*> cells; // row by row
    std::uint64_t record = 0;           // the game's record in the journal; 0: none
};

enum class Reading { Restorable, AnotherGame, Damaged };

// Whether the file holds a game that the player can go on with: tracked so that the frame
// loop's check costs nothing while there is none.
bool savedGameStored = false;
// What this run stored in the file, or took from it at start-up: the only text it may remove,
// since another window or tab may have kept its own game there since.
std::string savedGameText;
// The start of the stored game on the clock, which tells it from a later one.
Uint32 savedGameStart = 0;

char LetterOf(const Field& cell) {
    const bool mine = cell.getValue() == FIELD_VALUE_BOMB;
    for (const CellCode& code : CELL_CODES) {
        if (code.mine == mine && code.state == cell.getState() && code.mark == cell.getMark()) {
            return code.letter;
        }
    }
    // An open mine: only a finished game has one, and that is never saved.
    return '!';
}

const CellCode* CodeOf(char letter) {
    for (const CellCode& code : CELL_CODES) {
        if (code.letter == letter) {
            return &code;
        }
    }
    return nullptr;
}

// One line "key n1 n2 ...": exactly the key and the numbers.
bool ReadLine(TextReader& in, const char* key, std::vector<int*> numbers) {
    std::string_view line;
    if (!in.NextLine(line)) {
        return false;
    }
    TextReader words(line);
    std::string_view word;
    if (!words.NextWord(word) || word != key) {
        return false;
    }
    for (int* number : numbers) {
        if (!words.NextWord(word) || !ReadDecimalWord(word, 0, MAX_NUMBER, *number)) {
            return false;
        }
    }
    return words.OnlyBlanksLeft();
}

bool ReadSwitch(TextReader& in, const char* key, bool& value) {
    int number = 0;
    if (!ReadLine(in, key, {&number}) || number > 1) {
        return false;
    }
    value = number == 1;
    return true;
}

bool ReadHeader(TextReader& in, Saved& saved) {
    int played = 0;
    if (!ReadLine(in, "tessark-game", {&saved.version}) || saved.version != VERSION ||
        !ReadLine(in, "difficulty", {&saved.difficulty}) ||
        !ReadLine(in, "size", {&saved.width, &saved.height, &saved.mines}) ||
        !ReadSwitch(in, "no_guess", saved.noGuess) ||
        !ReadSwitch(in, "question_marks", saved.questionMarks) ||
        !ReadSwitch(in, "flag_mode", saved.flagMode) || !ReadLine(in, "played", {&played})) {
        return false;
    }
    saved.played = static_cast<Uint32>(played);
    return true;
}

// The board must be the one now selected, with the options now chosen: anything else belongs
// to another game. Checked before the rows are read, so their size is known to be sane.
bool MatchesSelection(const Saved& saved) {
    const Difficulty& preset = mDifficulties[mDifficulty];
    return saved.difficulty == mDifficulty && saved.width == preset.width &&
           saved.height == preset.height && saved.mines == preset.bombs &&
           saved.width == MapWidth() && saved.height == MapHeight() && saved.noGuess == mNoGuess &&
           saved.questionMarks == mQuestionMarks;
}

// One row a line, its letters one word.
bool ReadCells(TextReader& in, Saved& saved) {
    for (int row = 0; row < saved.height; ++row) {
        std::string_view line;
        std::string_view letters;
        if (!in.NextLine(line)) {
            return false;
        }
        TextReader words(line);
        if (!words.NextWord(letters) || letters.size() != static_cast<std::size_t>(saved.width) ||
            !words.OnlyBlanksLeft()) {
            return false;
        }
        for (const char letter : letters) {
            const CellCode* code = CodeOf(letter);
            if (code == nullptr) {
                return false;
            }
            saved.cells.push_back(code);
        }
    }
    return true;
}

// The last line "record <16 hexadecimal digits>"; a file of an earlier build ends without it,
// and its game has no record to go on with.
bool ReadRecord(TextReader& in, Saved& saved) {
    std::string_view line;
    if (in.OnlyBlanksLeft() || !in.NextLine(line)) {
        return true;
    }
    TextReader words(line);
    std::string_view key;
    std::string_view id;
    return words.NextWord(key) && key == "record" && words.NextWord(id) &&
           ReadHexWord(id, 16, saved.record) && words.OnlyBlanksLeft() && in.OnlyBlanksLeft();
}

// A game in progress: all its mines, at least one cell uncovered and at least one safe cell not.
bool InProgress(const Saved& saved) {
    int mines = 0;
    int open = 0;
    for (const CellCode* code : saved.cells) {
        mines += code->mine ? 1 : 0;
        open += code->state == FIELD_STATE_OPEN ? 1 : 0;
    }
    return mines == saved.mines && open > 0 && open < saved.width * saved.height - saved.mines;
}

// Another game is one of another board or other options: it stays for the run that plays on
// them. Anything else that does not read as a game in progress is damaged.
Reading Read(const std::string& text, Saved& saved) {
    TextReader in(text);
    if (!ReadHeader(in, saved)) {
        return Reading::Damaged;
    }
    if (!MatchesSelection(saved)) {
        return Reading::AnotherGame;
    }
    return ReadCells(in, saved) && ReadRecord(in, saved) && InProgress(saved) ? Reading::Restorable
                                                                              : Reading::Damaged;
}

void Apply(const Saved& saved) {
    ResetGame();
    for (int y = 0; y < saved.height; ++y) {
        for (int x = 0; x < saved.width; ++x) {
            const CellCode& code = *saved.cells[static_cast<std::size_t>(y * saved.width + x)];
            Field& cell = mMap->map(x, y);
            cell.setValue(code.mine ? FIELD_VALUE_BOMB : 0);
            cell.setState(code.state);
            cell.setMark(code.mark);
        }
    }
    board_detail::writeNeighbourCounts(*mMap);
    mFlagMode = saved.flagMode;
    mMapInitialized = true;
    const Uint32 now = SDL_GetTicks();
    // Unsigned: the start may lie before the tick count began, and the difference still holds.
    mGameStartTicks = now - saved.played;
    PauseGame(now);
    ContinueRecordedGame(saved.record);
}

bool GameInProgress() {
    return mMap != nullptr && mMapInitialized && !mGameOver;
}

void RemoveSavedGame() {
    RemoveOwnStoredFile(StoredFilePath(FILE_NAME), savedGameText);
    // A file that could not be removed is not tried again every frame.
    savedGameStored = false;
}

void KeepAsOwn(const std::string& text) {
    savedGameStored = true;
    savedGameText = text;
    savedGameStart = mGameStartTicks;
}

} // namespace

std::string SavedGameText() {
    std::ostringstream text;
    text.imbue(std::locale::classic());
    text << "tessark-game " << VERSION << "\ndifficulty " << mDifficulty << "\nsize " << MapWidth()
         << ' ' << MapHeight() << ' ' << BombCount() << "\nno_guess " << mNoGuess
         << "\nquestion_marks " << mQuestionMarks << "\nflag_mode " << mFlagMode << "\nplayed "
         << GetElapsedMs() << '\n';
    for (int y = 0; y < MapHeight(); ++y) {
        for (int x = 0; x < MapWidth(); ++x) {
            text << LetterOf(mMap->map(x, y));
        }
        text << '\n';
    }
    char record[32];
    std::snprintf(record, sizeof record, "record %016llx\n",
                  static_cast<unsigned long long>(RecordedGameId()));
    text << record;
    return text.str();
}

bool RestoreSavedGame(const std::string& text) {
    Saved saved;
    if (mMap == nullptr || Read(text, saved) != Reading::Restorable) {
        return false;
    }
    Apply(saved);
    return true;
}

void LoadSavedGame() {
    const std::string path = StoredFilePath(FILE_NAME);
    std::string text;
    if (deploymentOptions.testmode || path.empty() || !ReadStoredFile(path, text)) {
        return;
    }
    Saved saved;
    const Reading reading = Read(text, saved);
    if (reading == Reading::AnotherGame) {
        // Kept for the board and options it was played on; its record stays open, so it
        // counts as played and not won unless it comes back there.
        LogMessage(LOG_INFO, "Left the kept game of another board or other options in place");
        return;
    }
    KeepAsOwn(text);
    if (reading == Reading::Damaged) {
        LogMessage(LOG_INFO, "Dropped a damaged kept game");
        RemoveSavedGame();
        return;
    }
    Apply(saved);
    if (!RejoinRecordedGame()) {
        // Quit in another window after it was kept: the records count it as ended.
        LogMessage(LOG_INFO, "Dropped a kept game that the records count as ended");
        ResetGame();
        RemoveSavedGame();
        return;
    }
    savedGameStart = mGameStartTicks;
    LogMessage(LOG_INFO, "Resumed the unfinished game");
}

void SaveGameInProgress() {
    if (deploymentOptions.testmode) {
        return;
    }
    if (!GameInProgress()) {
        if (savedGameStored) {
            RemoveSavedGame();
        }
        return;
    }
    const std::string path = StoredFilePath(FILE_NAME);
    const std::string text = SavedGameText();
    if (!path.empty() && ReplaceStoredFile(path, text)) {
        KeepAsOwn(text);
    }
}

void QuitGameInProgress() {
    RecordGameLeft();
    if (savedGameStored) {
        RemoveSavedGame();
    }
}

void PauseAndSaveGame() {
    PauseGame(SDL_GetTicks());
    SaveGameInProgress();
}

void DropEndedSavedGame() {
    if (savedGameStored && (!GameInProgress() || mGameStartTicks != savedGameStart)) {
        RemoveSavedGame();
    }
}

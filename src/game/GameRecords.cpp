/*
 * Keeps the record of games in a text file that only grows: one line when a game starts and one
 * when it ends, tied together by a random id. LoadRecords sets the path and builds the book in
 * memory; while the path is empty, starts and ends are not written. RecordGameStarted or
 * ContinueRecordedGame fills mRecordedGame, and the won, lost and left calls all close it through
 * EndRecordedGame. The file is read again when a game is rejoined, as another window may have
 * added to it.
 */
#include "GameRecords.h"

#include "DeploymentRuntime.h"
#include "FieldMap.h"
#include "GameState.h"
#include "Journal.h"
#include "Log.h"
#include "PlatformSystem.h"
#include "RecordsText.h"
#include "StoredFiles.h"
#include "ThreeBV.h"

#include <cstdint>
#include <cstdio>
#include <ctime>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr const char* RECORDS_FILE = "records.txt";

// The board and its 3BV are taken when the game starts or continues, so the end line describes
// that game even if the selection has changed since.
struct RunningGame {
    bool running = false;
    std::uint64_t id = 0;
    RecordBoard board;
    int threeBV = 0;
};

RecordBook mRecordBook;
RunningGame mRecordedGame;
// The file ends in a line cut short (by a kill or a full disk): the next line must not join it.
bool mRecordsNeedNewline = false;

std::string Today() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // Stands as the date if the local time cannot be had.
    char date[16] = "1970-01-01";
    if (LocalTime(now, local)) {
        std::strftime(date, sizeof date, "%Y-%m-%d", &local);
    }
    return date;
}

// Ties a game's end to its start, also between two games running at once in two windows.
// Never 0, which a kept game carries when it has no record.
std::uint64_t NewGameId() {
    std::random_device device;
    std::uint64_t id = 0;
    while (id == 0) {
        // Two draws fill the upper and the lower 32 bits.
        id = static_cast<std::uint64_t>(device()) << 32 | device();
    }
    return id;
}

void AppendRecord(const std::string& line) {
    // A failed write may have left part of a line, so the flag makes the next one begin with a
    // newline.
    mRecordsNeedNewline =
        !AppendToStoredFile(mRecordsPath, (mRecordsNeedNewline ? "\n" : "") + line);
    if (mRecordsNeedNewline) {
        LogMessage(LOG_WARN, "Could not add to the records file %s", mRecordsPath.c_str());
    }
}

// The journal at path, each skipped line logged once; an absent file holds no games.
JournalContents ReadRecordsFile(const std::string& path, std::string& text) {
    ReadStoredFile(path, text);
    JournalContents contents = ReadJournal(text);
    for (const SkippedLine& line : contents.skipped) {
        // %lu: Windows' printf knows no %zu.
        LogMessage(LOG_WARN, "Records file line %lu skipped: %s",
                   static_cast<unsigned long>(line.number), line.reason.c_str());
    }
    return contents;
}

void EndRecordedGame(GameOutcome outcome) {
    if (!mRecordedGame.running) {
        return;
    }
    // Cleared before anything else, so a second call for the same game, such as leaving it after a
    // win, writes nothing.
    mRecordedGame.running = false;
    if (mRecordsPath.empty()) {
        return;
    }
    FinishedGame game{mRecordedGame.board, outcome, 0, 0, Today()};
    if (outcome == GameOutcome::Won) {
        // Whole hundredths, rounded down: 12345 ms becomes 1234. Lost and left games keep 0 for
        // both time and 3BV.
        game.hundredths = static_cast<int>(GetElapsedMs() / 10u);
        game.threeBV = mRecordedGame.threeBV;
    }
    AppendRecord(EndLine(mRecordedGame.id, game));
    // Added even if the file could not be written, so the book in memory still counts the game.
    mRecordBook.add(game);
}

} // namespace

void LoadRecords() {
    // Returns before the path is set, so a test run does not load the player's records.
    if (deploymentOptions.testmode) {
        return;
    }
    mRecordsPath = StoredFilePath(RECORDS_FILE);
    if (mRecordsPath.empty()) {
        return;
    }
    std::string text;
    mRecordBook = ReadRecordsFile(mRecordsPath, text).book;
    mRecordsNeedNewline = !text.empty() && text.back() != '\n';
}

int CurrentThreeBV() {
    std::vector<bool> mines;
    for (int y = 0; y < MapHeight(); ++y) {
        for (int x = 0; x < MapWidth(); ++x) {
            // Row by row, so cell (x, y) lands at y * width + x. The map must exist and hold its
            // mines by now.
            mines.push_back(mMap->map(x, y).getValue() == FIELD_VALUE_BOMB);
        }
    }
    return ThreeBV(MapWidth(), MapHeight(), mines);
}

void RecordGameStarted() {
    if (mRecordsPath.empty()) {
        return;
    }
    // Replaces whatever game was held without writing an end for it, so a game being abandoned has
    // to be closed first.
    mRecordedGame = {true, NewGameId(), CurrentRecordBoard(), CurrentThreeBV()};
    AppendRecord(StartLine(mRecordedGame.id, Today(), mRecordedGame.board));
}

void RecordGameWon() {
    EndRecordedGame(GameOutcome::Won);
}

void RecordGameLost() {
    EndRecordedGame(GameOutcome::Lost);
}

void RecordGameLeft() {
    EndRecordedGame(GameOutcome::Left);
}

std::uint64_t RecordedGameId() {
    return mRecordedGame.running ? mRecordedGame.id : 0;
}

void ContinueRecordedGame(std::uint64_t id) {
    // Id 0 means the kept game had no record; it then counts as not running and its end is
    // ignored.
    mRecordedGame = {id != 0, id, CurrentRecordBoard(), CurrentThreeBV()};
}

bool RejoinRecordedGame() {
    if (!mRecordedGame.running || mRecordsPath.empty()) {
        return true;
    }
    std::string text;
    ReadStoredFile(mRecordsPath, text);
    // Passing the id lets the journal tell whether this very game already has an end in the file.
    JournalContents contents = ReadJournal(text, mRecordedGame.id);
    if (contents.runningEnded) {
        // Stops this copy from writing a second end for the same id.
        mRecordedGame.running = false;
        return false;
    }
    // The fresh book replaces the old one, taking in games that were added to the file meanwhile.
    mRecordBook = std::move(contents.book);
    return true;
}

RecordBoard CurrentRecordBoard() {
    return {mDifficulties[mDifficulty].name, MapWidth(), MapHeight(), BombCount(), mNoGuess};
}

const BoardRecords* CurrentBoardRecords() {
    return mRecordBook.find(CurrentRecordBoard());
}

int PrintRecords() {
    // Finds the path itself, so it works without LoadRecords and leaves the loaded book alone;
    // with no path it prints an empty book.
    const std::string path = StoredFilePath(RECORDS_FILE);
    std::string text;
    const JournalContents contents = path.empty() ? JournalContents() : ReadRecordsFile(path, text);
    std::fputs(RecordsText(contents.book).c_str(), stdout);
    std::fflush(stdout);
    return 0;
}

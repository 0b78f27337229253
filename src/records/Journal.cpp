/*
 * Turns games into journal lines and reads such a text back into a book of finished games. A line
 * has eight words: kind, id, date, board name, width, height, mines and the no-guess switch; a won
 * end adds its time and threeBV, making ten. Reading checks each line by itself, refuses repeated
 * starts and ends by id, and settles only after the last line which starts have no end and count
 * as left. A refused line is listed with its number and reason, and reading goes on.
 */
#include "Journal.h"

#include "TextReader.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <limits>
#include <string_view>
#include <unordered_set>

namespace {

// Must match the %016llx in Fields, or the ids written there would not read back.
constexpr std::size_t ID_DIGITS = 16;
// Far beyond any board the game allows, yet every product of two stays an int.
constexpr int MAX_SIDE = 9999;

const char* OutcomeWord(GameOutcome outcome) {
    switch (outcome) {
    case GameOutcome::Won:
        return "won";
    case GameOutcome::Lost:
        return "lost";
    default:
        return "left";
    }
}

std::string Fields(const char* kind, std::uint64_t id, const std::string& date,
                   const RecordBoard& board) {
    char text[160];
    std::snprintf(text, sizeof text, "%s %016llx %s %s %d %d %d %s", kind,
                  static_cast<unsigned long long>(id), date.c_str(), board.name.c_str(),
                  board.width, board.height, board.mines, board.noGuess ? "on" : "off");
    return text;
}

// The words of a line; a line of more words than any entry has is cut at one word more, which
// is enough to refuse it.
struct Words {
    static constexpr std::size_t MAX = 11;
    std::array<std::string_view, MAX> word;
    std::size_t count = 0;

    explicit Words(std::string_view line) {
        TextReader reader(line);
        while (count < MAX && reader.NextWord(word[count])) {
            ++count;
        }
    }
    std::string_view operator[](std::size_t n) const { return word[n]; }
};

bool AllDigits(std::string_view word) {
    return !word.empty() &&
           std::all_of(word.begin(), word.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool ReadDate(std::string_view word, std::string& date) {
    int month = 0;
    int day = 0;
    // The length is tested first, so the positions used after it exist. Month and day are checked
    // separately: 2023-13-01 is refused, while 2023-02-31 passes.
    const bool valid = word.size() == 10 && word[4] == '-' && word[7] == '-' &&
                       AllDigits(word.substr(0, 4)) && AllDigits(word.substr(5, 2)) &&
                       AllDigits(word.substr(8, 2)) &&
                       ReadDecimalWord(word.substr(5, 2), 1, 12, month) &&
                       ReadDecimalWord(word.substr(8, 2), 1, 31, day);
    if (valid) {
        date.assign(word);
    }
    return valid;
}

bool ReadBoard(const Words& words, RecordBoard& board) {
    static const char* const kNames[] = {"Beginner", "Intermediate", "Expert", "Custom"};
    const auto name = std::find(std::begin(kNames), std::end(kNames), words[3]);
    // Width and height must be read before the mines, whose limit comes from them: a 9 x 9 board
    // takes 1 to 80, leaving at least one cell free.
    if (name == std::end(kNames) || !ReadDecimalWord(words[4], 1, MAX_SIDE, board.width) ||
        !ReadDecimalWord(words[5], 1, MAX_SIDE, board.height) ||
        !ReadDecimalWord(words[6], 1, board.width * board.height - 1, board.mines) ||
        (words[7] != "on" && words[7] != "off")) {
        return false;
    }
    board.name = *name;
    board.noGuess = words[7] == "on";
    return true;
}

struct Entry {
    bool start;
    std::uint64_t id;
    FinishedGame game;
};

enum class Kind { Start, End, Unknown };

// Matches ends against OutcomeWord, so reading accepts exactly the words that EndLine writes. The
// outcome is set only for an end; a start leaves it as it was.
Kind KindOf(std::string_view word, GameOutcome& outcome) {
    if (word == "start") {
        return Kind::Start;
    }
    for (const GameOutcome candidate : {GameOutcome::Won, GameOutcome::Lost, GameOutcome::Left}) {
        if (word == OutcomeWord(candidate)) {
            outcome = candidate;
            return Kind::End;
        }
    }
    return Kind::Unknown;
}

// The entry of one line, or the reason it is skipped.
const char* ReadEntry(const Words& words, Entry& entry) {
    FinishedGame& game = entry.game;
    const Kind kind = KindOf(words[0], game.outcome);
    if (kind == Kind::Unknown) {
        return "not a records line";
    }
    // The kind is tested too, because the outcome says nothing about a start.
    const std::size_t expected = game.outcome == GameOutcome::Won && kind == Kind::End ? 10 : 8;
    if (words.count != expected || !ReadHexWord(words[1], ID_DIGITS, entry.id) ||
        !ReadDate(words[2], game.date) || !ReadBoard(words, game.board)) {
        return "damaged";
    }
    entry.start = kind == Kind::Start;
    // threeBV cannot exceed the cells without a mine: 9 x 9 with 10 mines allows 1 to 71. The
    // board has been read by now, so its numbers can serve as the limit.
    if (expected == 10 &&
        (!ReadDecimalWord(words[8], 0, std::numeric_limits<int>::max(), game.hundredths) ||
         !ReadDecimalWord(words[9], 1, game.board.width * game.board.height - game.board.mines,
                          game.threeBV))) {
        return "damaged";
    }
    return nullptr;
}

} // namespace

std::string StartLine(std::uint64_t id, const std::string& date, const RecordBoard& board) {
    return Fields("start", id, date, board) + "\n";
}

std::string EndLine(std::uint64_t id, const FinishedGame& game) {
    std::string line = Fields(OutcomeWord(game.outcome), id, game.date, game.board);
    if (game.outcome == GameOutcome::Won) {
        line += " " + std::to_string(game.hundredths) + " " + std::to_string(game.threeBV);
    }
    return line + "\n";
}

JournalContents ReadJournal(const std::string& text, std::uint64_t running) {
    JournalContents contents;
    std::vector<Entry> entries;
    std::unordered_set<std::uint64_t> started;
    std::unordered_set<std::uint64_t> ended;
    const auto lines = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1;
    entries.reserve(lines);
    started.reserve(lines / 2);
    ended.reserve(lines / 2);
    std::size_t number = 0;
    for (std::size_t at = 0; at < text.size();) {
        // A last line without a newline ends at the text's size. In "ab\ncd" the second line runs
        // from 3 to 5, then the position becomes 6 and the loop stops.
        const std::size_t end = std::min(text.find('\n', at), text.size());
        const std::string_view line(text.data() + at, end - at);
        at = end + 1;
        // Blank lines count too, so the numbers of skipped lines match the text, starting at 1.
        ++number;
        const Words words(line);
        if (words.count == 0) {
            continue;
        }
        Entry entry;
        const char* reason = ReadEntry(words, entry);
        // Only a line that read well claims its id, so a damaged one does not block a good one
        // after it. Starts and ends have separate sets because a game's two lines share one id;
        // the first of each kind wins.
        if (!reason && !(entry.start ? started : ended).insert(entry.id).second) {
            reason = entry.start ? "a second start of one game" : "a second end of one game";
        }
        if (reason) {
            contents.skipped.push_back({number, reason});
            continue;
        }
        entries.push_back(std::move(entry));
    }
    // A running id of 0 means that no game is in progress.
    contents.runningEnded = running != 0 && ended.count(running) != 0;
    // A second pass, because an end may stand on any line after its start. Ends keep their own
    // outcome; a start with an end adds nothing, so a game is counted once, and the start of the
    // running game is passed over because it is not finished.
    for (Entry& entry : entries) {
        if (!entry.start) {
            contents.book.add(entry.game);
        } else if (ended.count(entry.id) == 0 && (running == 0 || entry.id != running)) {
            entry.game.outcome = GameOutcome::Left;
            contents.book.add(entry.game);
        }
    }
    return contents;
}

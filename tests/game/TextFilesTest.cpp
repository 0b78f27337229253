// The same damaged spellings through the three text files the game reads: the settings, the
// records journal and the kept game share one reader, so each byte means the same in all of
// them. The settings keep their loose reading (a number runs until its first non-digit, the
// rest is the next word); the journal and the kept game take only whole words.

#include "Headless.h"

#include "Actions.h"
#include "FieldMap.h"
#include "GameState.h"
#include "Journal.h"
#include "SavedGame.h"
#include "Settings.h"

#include <functional>
#include <ostream>
#include <sstream>
#include <string>

namespace {

struct Spelling {
    const char* name;
    char blank;                                            // between the words of a line
    const char* lineEnd;                                   // after each line
    std::function<std::string(const std::string&)> number; // one number's digits, respelled
    int settingsBest; // what "best0 <57> / difficulty 2" reads as
    int settingsDifficulty;
    bool wholeWord; // the journal and the kept game take the number
};

std::ostream& operator<<(std::ostream& out, const Spelling& s) {
    return out << s.name;
}

std::string Same(const std::string& digits) {
    return digits;
}

const Spelling kSpellings[] = {
    {"as written", ' ', "\n", Same, 57, 2, true},
    {"carriage return line ends", ' ', "\r\n", Same, 57, 2, true},
    {"tabs between words", '\t', "\n", Same, 57, 2, true},
    {"a plus sign", ' ', "\n", [](const std::string& d) { return "+" + d; }, 57, 2, true},
    {"leading zeros past any int", ' ', "\n",
     [](const std::string& d) { return "000000000000000000000" + d; }, 57, 2, true},
    // A negative best time counts as none.
    {"a minus sign", ' ', "\n", [](const std::string& d) { return "-" + d; }, 0, 2, false},
    // The settings read the number and take the rest for the next key, which skips its line.
    {"a letter run on", ' ', "\n", [](const std::string& d) { return d + "x"; }, 57, 2, false},
    {"a decimal point", ' ', "\n", [](const std::string& d) { return d + ".5"; }, 57, 2, false},
    // Beyond an int the settings stop reading: the best time and what follows stay unread.
    {"digits beyond an int", ' ', "\n", [](const std::string& d) { return "99999999999" + d; }, 0,
     0, false},
    {"a sign alone", ' ', "\n", [](const std::string&) { return "+"; }, 0, 0, false},
};

// The lines of a text in the spelling: single spaces and line ends replaced, and the one
// number `digits` respelled.
std::string Spelled(const Spelling& s, std::string text, const std::string& digits) {
    const std::size_t at = text.find(" " + digits + "\n");
    text.replace(at + 1, digits.size(), s.number(digits));
    std::string result;
    for (const char c : text) {
        if (c == ' ') {
            result += s.blank;
        } else if (c == '\n') {
            result += s.lineEnd;
        } else {
            result += c;
        }
    }
    return result;
}

class TextFilesTest : public GameTest, public ::testing::WithParamInterface<Spelling> {};

TEST_P(TextFilesTest, Settings) {
    const Spelling& s = GetParam();
    std::istringstream in(Spelled(s, "best0 57\ndifficulty 2\n", "57"));
    ReadSettings(in);
    ValidateSettings();
    EXPECT_EQ(mBestTimes[0], s.settingsBest);
    EXPECT_EQ(mDifficulty, s.settingsDifficulty);
}

TEST_P(TextFilesTest, RecordsJournal) {
    const Spelling& s = GetParam();
    const JournalContents read = ReadJournal(
        Spelled(s, "won 0000000000000001 2026-12-16 Beginner 9 9 10 on 1234 25\n", "25"));
    const BoardRecords* records = read.book.find({"Beginner", 9, 9, 10, true});
    if (s.wholeWord) {
        EXPECT_TRUE(read.skipped.empty());
        ASSERT_NE(records, nullptr);
        ASSERT_EQ(records->best.size(), 1u);
        EXPECT_EQ(records->best[0].hundredths, 1234);
        EXPECT_EQ(records->best[0].threeBV, 25);
    } else {
        EXPECT_EQ(read.skipped.size(), 1u);
        EXPECT_EQ(records, nullptr);
    }
}

TEST_P(TextFilesTest, KeptGame) {
    const Spelling& s = GetParam();
    BuildBoard(BEGINNER_MINES);
    OpenAt(0, 7);
    std::string text = SavedGameText();
    const std::size_t played = text.find("played ");
    text.replace(played, text.find('\n', played) - played, "played 12345");
    ResetGame();
    EXPECT_EQ(RestoreSavedGame(Spelled(s, text, "12345")), s.wholeWord);
    EXPECT_EQ(mMapInitialized, s.wholeWord);
    if (s.wholeWord) {
        EXPECT_EQ(GetElapsedMs(), 12345u);
    }
}

INSTANTIATE_TEST_SUITE_P(Spellings, TextFilesTest, ::testing::ValuesIn(kSpellings),
                         [](const ::testing::TestParamInfo<Spelling>& info) {
                             std::string name;
                             for (const char c : std::string(info.param.name)) {
                                 name += c == ' ' ? '_' : c;
                             }
                             return name;
                         });

} // namespace

/*
 * Tests the command line from two sides. Some tests run the whole program in a temporary folder
 * and compare its exit status, log, output and the files it leaves, while another calls the option
 * parser directly and inspects the fields it sets. Tables hold the rejected and accepted argument
 * lists, so a new case is usually one more row. The last group feeds a small journal to --records
 * and compares the printed text in full.
 */
#include "DeploymentRuntime.h"
#include "RunTessark.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// The offending word follows directly, so a row also pins down which word was blamed.
const std::string kUnknown = "[ms] Unknown or incomplete option: ";

// Status 2 is common to all rows and therefore not a field. An empty log list means that no
// message may appear, which includes the rows where no log file can be opened.
struct Rejection {
    std::vector<std::string> args; // "{log}" is the log file, "{dir}" the test's folder
    std::vector<std::string> log;  // the whole log afterwards, stamps as "[ms]"
};

// Unknown, repeated and incomplete options are named in the log. Values out of range or badly
// written, and options that do not go together, end the run without a message. The values sit just
// outside the limits, such as 0.09 and 100.5 for a speed from 0.1 to 100, or 0 and 5 for a scale
// from 1 to 4.
const Rejection kRejections[] = {
    {{"--log", "{log}", "--testmode", "--testmode"}, {kUnknown + "--testmode"}},
    {{"--log", "{log}", "--windowed"}, {kUnknown + "--windowed"}},
    {{"--log", "{log}", "--smoke-test"}, {kUnknown + "--smoke-test"}},
    {{"--log", "{log}", "--fullscreen"}, {kUnknown + "--fullscreen"}},
    {{"--log", "{log}", "--testmode", "--demo-speed"}, {kUnknown + "--demo-speed"}},
    {{"--log", "{log}", "--testmode", "--log", "{dir}/second.log"}, {kUnknown + "--log"}},
    {{"--log", "{log}", "--demo-speed", "2"}, {}},
    {{"--log", "{log}", "--testmode", "--demo-speed", "0.09"}, {}},
    {{"--log", "{log}", "--testmode", "--demo-speed", "100.5"}, {}},
    {{"--log", "{log}", "--testmode", "--demo-speed", "2x"}, {}},
    {{"--log", "{log}", "--testmode", "--demo-speed", "2 "}, {}},
    {{"--log", "{log}", "--testmode", "--demo-speed", "nan"}, {}},
    {{"--log", "{log}", "--testmode", "--demo-speed", "inf"}, {}},
    {{"--log", "{log}", "--testmode", "--demo-speed", ""}, {}},
    {{"--testmode", "--log"}, {}},
    {{"--log", "{log}", "--scale"}, {kUnknown + "--scale"}},
    {{"--log", "{log}", "--scale", "2", "--scale", "2"}, {kUnknown + "--scale"}},
    {{"--log", "{log}", "--scale", "0"}, {}},
    {{"--log", "{log}", "--scale", "5"}, {}},
    {{"--log", "{log}", "--scale", "-1"}, {}},
    {{"--log", "{log}", "--scale", "1.5"}, {}},
    {{"--log", "{log}", "--scale", "2x"}, {}},
    {{"--log", "{log}", "--scale", " 2"}, {}},
    {{"--log", "{log}", "--scale", "02"}, {}},
    {{"--log", "{log}", "--scale", ""}, {}},
    {{"--log", "{log}", "--records", "--records"}, {kUnknown + "--records"}},
    {{"--log", "{log}", "--records", "--testmode"}, {}},
    {{"--log", "{log}", "--testmode", "--records"}, {}},
    {{"--log", "{log}", "--records", "--scale", "2"}, {}},
    {{"--log", "{log}", "--records", "--testmode", "--demo-speed", "2"}, {}},
    {{"--log", "{dir}/missing/tessark.log"}, {}},
    {{"--log", ""}, {}},
};

std::string Expand(std::string arg, const TempDir& dir) {
    // Writing out the first pair's type fixes the element type of the list, so the second can be
    // given in bare braces.
    for (const auto& [name, value] :
         {std::pair<std::string, std::string>{"{log}", dir / "tessark.log"},
          {"{dir}", dir.path()}}) {
        // Only the first occurrence is replaced, which is enough because no argument holds a
        // placeholder twice.
        if (const std::size_t at = arg.find(name); at != std::string::npos) {
            arg.replace(at, name.size(), value);
        }
    }
    return arg;
}

TEST(CommandLine, RejectionsEndWithStatusTwoAndAtMostOneMessage) {
    for (const Rejection& rejection : kRejections) {
        // A new folder for each row, so that a log or stray file of one run cannot affect the
        // next.
        TempDir dir;
        Launch launch{{}, dir.path(), dir.path()};
        for (const std::string& arg : rejection.args) {
            launch.args.push_back(Expand(arg, dir));
        }
        // Adds the expanded arguments to any failure below, which would otherwise not say which
        // row it came from.
        SCOPED_TRACE(::testing::PrintToString(launch.args));
        EXPECT_EQ(RunTessark(launch), 2);
        EXPECT_EQ(LogLines(ReadFile(dir / "tessark.log")), rejection.log);
        // A rejected run may leave its log and nothing else. This also shows that the second --log
        // of the repeated case never created second.log.
        for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
            EXPECT_EQ(entry.path().filename(), "tessark.log");
        }
    }
}

TEST(CommandLine, EachRunEmptiesTheLogFirst) {
    TempDir dir;
    const std::string log = dir / "tessark.log";
    EXPECT_EQ(RunTessark({{"--log", log, "--first"}, dir.path()}), 2);
    EXPECT_EQ(RunTessark({{"--log", log, "--second"}, dir.path()}), 2);
    // Both runs are rejected with one message each. If the second had appended to the log, the
    // line about --first would still be there.
    EXPECT_EQ(LogLines(ReadFile(log)), std::vector<std::string>{kUnknown + "--second"});
}

TEST(CommandLine, TheWordAfterLogIsTheFileNameEvenWhenItIsAnOption) {
    TempDir dir;
    // Had "--testmode" counted as the option, the speed would be accepted and the tour run.
    EXPECT_EQ(RunTessark({{"--log", "--testmode", "--demo-speed", "2"}, dir.path(), dir.path()}),
              2);
    // The relative name ends up in the test's folder. The file exists but is empty, because a
    // speed without test mode is rejected silently.
    EXPECT_TRUE(std::filesystem::exists(dir / "--testmode"));
    EXPECT_EQ(ReadFile(dir / "--testmode"), "");
}

// What parse must return and leave in the options for one argument list. instrument is handed to
// parse as its third argument and decides whether --windowed and --smoke-test are known.
struct Accepted {
    std::vector<std::string> args;
    bool instrument;
    int result;
    bool testmode;
    double speed;
    int scale;
    bool records = false;
};

// Speed 1.0 and scale 0 are the values when the option is absent. The rows cover both ends of each
// range and show that --demo-speed may come before --testmode. The row with result 2 combines
// --testmode and --smoke-test: parse refuses the pair, yet testmode is already set.
const Accepted kAccepted[] = {
    {{}, false, 0, false, 1.0, 0},
    {{"--testmode"}, false, 0, true, 1.0, 0},
    {{"--testmode", "--demo-speed", "0.1"}, false, 0, true, 0.1, 0},
    {{"--demo-speed", "100", "--testmode"}, false, 0, true, 100.0, 0},
    {{"--windowed", "--smoke-test"}, true, 0, false, 1.0, 0},
    {{"--testmode", "--smoke-test"}, true, 2, true, 1.0, 0},
    {{"--scale", "1"}, false, 0, false, 1.0, 1},
    {{"--scale", "4", "--testmode"}, false, 0, true, 1.0, 4},
    {{"--records"}, false, 0, false, 1.0, 0, true},
    {{"--records", "--windowed"}, true, 0, false, 1.0, 0, true},
};

TEST(CommandLine, ParseAcceptsTheBoundsOfTheSpeedAndTheScale) {
    for (const Accepted& accepted : kAccepted) {
        SCOPED_TRACE(::testing::PrintToString(accepted.args));
        // parse takes an argv like main's, hence the program name in front and the casts. The
        // pointers refer to strings of the table, which outlive the call.
        std::vector<char*> argv{const_cast<char*>("tessark")};
        for (const std::string& arg : accepted.args) {
            argv.push_back(const_cast<char*>(arg.c_str()));
        }
        DeploymentOptions options;
        EXPECT_EQ(options.parse(static_cast<int>(argv.size()), argv.data(), accepted.instrument),
                  accepted.result);
        EXPECT_EQ(options.testmode, accepted.testmode);
        // Compared exactly, so "0.1" has to be read as the very double that the literal 0.1 stands
        // for.
        EXPECT_EQ(options.speed, accepted.speed);
        EXPECT_EQ(options.scale, accepted.scale);
        EXPECT_EQ(options.records, accepted.records);
    }
}

// --- --records -------------------------------------------------------------------------

const std::string kJournal = "start 00000000000000a1 2026-12-15 Beginner 9 9 10 on\n"
                             "won 00000000000000a1 2026-12-15 Beginner 9 9 10 on 1502 31\n"
                             "lost 00000000000000a2 2026-12-15 Custom 8 8 20 off\n"
                             "medal 3\n"
                             "start 00000000000000a3 2026-12-16 Beginner 9 9 10 on\n"
                             "won 00000000000000a3 2026-12-16 Beginner 9 9 10 on 1234 25\n"
                             "start 00000000000000a4 2026-12-16 Beginner 9 9 10 off\n";

// Gives each test its own home folder, since GoogleTest builds a new fixture object for every
// test. The journal goes where the program looks for it, and the program's output is caught in a
// file beside it.
class Records : public ::testing::Test {
  protected:
    // The folder has to exist before a test can write the journal into it.
    void SetUp() override { std::filesystem::create_directories(home / "olvendor/tessark"); }
    std::string JournalFile() const { return home / "olvendor/tessark/records.txt"; }
    int Run(std::vector<std::string> args) {
        return RunTessark({std::move(args), home.path(), home.path(), nullptr, home / "out.txt"});
    }
    std::string Output() const { return ReadFile(home / "out.txt"); }

    TempDir home;
};

TEST_F(Records, PrintsEveryBoardsRecordsAndOpensNoWindow) {
    // The journal covers the less obvious cases: a loss without a start line still counts as
    // played, "medal 3" is skipped, and the last start, which nothing ends, counts as played and
    // not won.
    WriteFile(JournalFile(), kJournal);
    EXPECT_EQ(Run({"--records"}), 0);
    const std::string printed = Output();
    // Wins are ranked by time and not by rate: 12.34 s comes first although 25 * 100 / 1234 = 2.03
    // is below the 2.06 of the slower win.
    EXPECT_EQ(printed, "Beginner 9x9/10, no-guess on\n"
                       "  played 2, won 2 (100 %), streak 2, longest streak 2\n"
                       "   1.  12.34 s  3BV 25  2.03 3BV/s  2026-12-16\n"
                       "   2.  15.02 s  3BV 31  2.06 3BV/s  2026-12-15\n"
                       "\n"
                       "Beginner 9x9/10, no-guess off\n"
                       "  played 1, won 0 (0 %), streak 0, longest streak 0\n"
                       "\n"
                       "Custom 8x8/20, no-guess off\n"
                       "  played 1, won 0 (0 %), streak 0, longest streak 0\n");
    // With the log redirected the text goes there too, after one warning for the damaged line
    // and no line of a game starting; the file stays as it was.
    EXPECT_EQ(Run({"--records", "--log", home / "records.log"}), 0);
    std::vector<std::string> expected = {"[ms] Version " TESSARK_VERSION_TEXT
                                         " (" TESSARK_BUILD_TYPE_TEXT ")",
                                         "[ms] Records file line 4 skipped: not a records line"};
    // The expected log repeats the text printed by the first run, so both ways of output must
    // agree line by line.
    for (const std::string& line : LogLines(printed)) {
        expected.push_back(line);
    }
    EXPECT_EQ(LogLines(ReadFile(home / "records.log")), expected);
    // Printing only reads: the damaged line is still in the journal, and no settings file has been
    // created.
    EXPECT_EQ(ReadFile(JournalFile()), kJournal);
    EXPECT_FALSE(std::filesystem::exists(home / "olvendor/tessark/settings.ini"));
}

TEST_F(Records, SaysSoWhenNoGameWasRecorded) {
    // The first run finds no journal at all and the second an empty one. Both count as success and
    // print the same sentence.
    EXPECT_EQ(Run({"--records"}), 0);
    EXPECT_EQ(Output(), "No games recorded yet.\n");
    WriteFile(JournalFile(), "");
    EXPECT_EQ(Run({"--records"}), 0);
    EXPECT_EQ(Output(), "No games recorded yet.\n");
}

} // namespace

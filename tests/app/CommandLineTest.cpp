#include "DeploymentRuntime.h"
#include "RunTessark.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

const std::string kUnknown = "[ms] Unknown or incomplete option: ";

struct Rejection {
    std::vector<std::string> args; // "{log}" is the log file, "{dir}" the test's folder
    std::vector<std::string> log;  // the whole log afterwards, stamps as "[ms]"
};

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
    {{"--log", "{dir}/missing/tessark.log"}, {}},
    {{"--log", ""}, {}},
};

std::string Expand(std::string arg, const TempDir& dir) {
    for (const auto& [name, value] :
         {std::pair<std::string, std::string>{"{log}", dir / "tessark.log"},
          {"{dir}", dir.path()}}) {
        if (const std::size_t at = arg.find(name); at != std::string::npos) {
            arg.replace(at, name.size(), value);
        }
    }
    return arg;
}

TEST(CommandLine, RejectionsEndWithStatusTwoAndAtMostOneMessage) {
    for (const Rejection& rejection : kRejections) {
        TempDir dir;
        Launch launch{{}, dir.path(), dir.path()};
        for (const std::string& arg : rejection.args) {
            launch.args.push_back(Expand(arg, dir));
        }
        SCOPED_TRACE(::testing::PrintToString(launch.args));
        EXPECT_EQ(RunTessark(launch), 2);
        EXPECT_EQ(LogLines(ReadFile(dir / "tessark.log")), rejection.log);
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
    EXPECT_EQ(LogLines(ReadFile(log)), std::vector<std::string>{kUnknown + "--second"});
}

TEST(CommandLine, TheWordAfterLogIsTheFileNameEvenWhenItIsAnOption) {
    TempDir dir;
    // Had "--testmode" counted as the option, the speed would be accepted and the tour run.
    EXPECT_EQ(RunTessark({{"--log", "--testmode", "--demo-speed", "2"}, dir.path(), dir.path()}),
              2);
    EXPECT_TRUE(std::filesystem::exists(dir / "--testmode"));
    EXPECT_EQ(ReadFile(dir / "--testmode"), "");
}

struct Accepted {
    std::vector<std::string> args;
    bool instrument;
    int result;
    bool testmode;
    double speed;
    int scale;
};

const Accepted kAccepted[] = {
    {{}, false, 0, false, 1.0, 0},
    {{"--testmode"}, false, 0, true, 1.0, 0},
    {{"--testmode", "--demo-speed", "0.1"}, false, 0, true, 0.1, 0},
    {{"--demo-speed", "100", "--testmode"}, false, 0, true, 100.0, 0},
    {{"--windowed", "--smoke-test"}, true, 0, false, 1.0, 0},
    {{"--testmode", "--smoke-test"}, true, 2, true, 1.0, 0},
    {{"--scale", "1"}, false, 0, false, 1.0, 1},
    {{"--scale", "4", "--testmode"}, false, 0, true, 1.0, 4},
};

TEST(CommandLine, ParseAcceptsTheBoundsOfTheSpeedAndTheScale) {
    for (const Accepted& accepted : kAccepted) {
        SCOPED_TRACE(::testing::PrintToString(accepted.args));
        std::vector<char*> argv{const_cast<char*>("tessark")};
        for (const std::string& arg : accepted.args) {
            argv.push_back(const_cast<char*>(arg.c_str()));
        }
        DeploymentOptions options;
        EXPECT_EQ(options.parse(static_cast<int>(argv.size()), argv.data(), accepted.instrument),
                  accepted.result);
        EXPECT_EQ(options.testmode, accepted.testmode);
        EXPECT_EQ(options.speed, accepted.speed);
        EXPECT_EQ(options.scale, accepted.scale);
    }
}

} // namespace

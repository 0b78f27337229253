#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

// How the built game is started: the arguments, the folder it starts in, its preference
// folder root, when given, the audio driver in place of the test's own, and the file that
// takes its standard output.
struct Launch {
    std::vector<std::string> args;
    std::string dataHome;
    std::string workDir{};
    const char* audioDriver = nullptr;
    std::string output{};
};

// Runs the built executable (TESSARK_EXE) and returns its exit status, -1 when it did not exit.
inline int RunTessark(const Launch& launch) {
    const pid_t child = fork();
    if (child == 0) {
        std::vector<char*> argv{const_cast<char*>(TESSARK_EXE)};
        for (const std::string& arg : launch.args) {
            argv.push_back(const_cast<char*>(arg.c_str()));
        }
        argv.push_back(nullptr);
        setenv("XDG_DATA_HOME", launch.dataHome.c_str(), 1);
        if (launch.audioDriver) {
            setenv("SDL_AUDIODRIVER", launch.audioDriver, 1);
        }
        if (!launch.workDir.empty() && chdir(launch.workDir.c_str()) != 0) {
            _exit(126);
        }
        if (!launch.output.empty() && !std::freopen(launch.output.c_str(), "w", stdout)) {
            _exit(126);
        }
        execv(TESSARK_EXE, argv.data());
        _exit(127);
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status)) {
        return -1;
    }
    return WEXITSTATUS(status);
}

// The lines of a log file with every "[<milliseconds>] " stamp written as "[ms] ", so that runs
// compare; lines without a stamp stay as they are.
inline std::vector<std::string> LogLines(const std::string& log) {
    std::vector<std::string> texts;
    std::size_t start = 0;
    while (start < log.size()) {
        std::size_t end = log.find('\n', start);
        if (end == std::string::npos) {
            end = log.size();
        }
        std::string line = log.substr(start, end - start);
        const std::size_t close = line.find("] ");
        const bool stamped = line[0] == '[' && close != std::string::npos && close > 1 &&
                             line.find_first_not_of("0123456789", 1) == close;
        texts.push_back(stamped ? "[ms] " + line.substr(close + 2) : line);
        start = end + 1;
    }
    return texts;
}

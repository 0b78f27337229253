#pragma once

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

// The save driver (SaveDriver.cpp) as a child process under the headless drivers, its reports
// on a pipe.
class Driver {
  public:
    explicit Driver(const std::string& argument) {
        int ends[2];
        if (pipe(ends) != 0) {
            return;
        }
        mPid = fork();
        if (mPid == 0) {
            dup2(ends[1], STDOUT_FILENO);
            close(ends[0]);
            setenv("SDL_VIDEODRIVER", "dummy", 1);
            setenv("SDL_RENDER_DRIVER", "software", 1);
            setenv("SDL_AUDIODRIVER", "dummy", 1);
            execl(TESSARK_SAVE_DRIVER, TESSARK_SAVE_DRIVER, argument.c_str(), nullptr);
            _exit(127);
        }
        close(ends[1]);
        mReports = ends[0];
    }
    ~Driver() {
        if (mPid > 0) {
            kill(mPid, SIGKILL);
            waitpid(mPid, nullptr, 0);
        }
        close(mReports);
    }
    Driver(const Driver&) = delete;
    Driver& operator=(const Driver&) = delete;

    // Reads reports until "ready" or the end of the output; false when it never came.
    bool waitReady() {
        while (readLine()) {
            if (mLastLine == "ready") {
                return true;
            }
        }
        return false;
    }

    // Kills the driver and returns the last number it reported: the presses or games finished.
    long killNow() {
        kill(mPid, SIGKILL);
        waitpid(mPid, nullptr, 0);
        mPid = -1;
        long done = 0;
        while (readLine()) {
            done = std::atol(mLastLine.c_str());
        }
        return done;
    }

    int exitStatus() {
        int status = 0;
        while (readLine()) {
        }
        waitpid(mPid, &status, 0);
        mPid = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

  private:
    bool readLine() {
        mLastLine.clear();
        char c = 0;
        while (read(mReports, &c, 1) == 1) {
            if (c == '\n') {
                return true;
            }
            mLastLine.push_back(c);
        }
        return false;
    }

    pid_t mPid = -1;
    int mReports = -1;
    std::string mLastLine;
};

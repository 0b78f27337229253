/*
 * Passes each operation to its POSIX or C library call and turns the result into the null, -1 or
 * bool that callers expect. Paths go to the system byte for byte, since no conversion is needed
 * here.
 */
#include "PlatformSystem.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/types.h>
#include <unistd.h>

#include <cerrno>

std::FILE* OpenStream(const std::string& path, const char* mode) {
    return std::fopen(path.c_str(), mode);
}

std::FILE* ReopenStream(const char* path, const char* mode, std::FILE* stream) {
    return std::freopen(path, mode, stream);
}

int OpenForWriting(const std::string& path, bool append) {
    // O_CLOEXEC keeps the descriptor out of programs started later by exec. The process's umask
    // takes its bits from mode 0666.
    const int flags = O_WRONLY | O_CREAT | O_CLOEXEC | (append ? O_APPEND : O_TRUNC);
    return open(path.c_str(), flags, 0666);
}

bool WriteAll(int fd, const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        // write may take fewer bytes than offered, so the next round starts at the first byte not
        // yet taken.
        const ssize_t written = write(fd, text.data() + done, text.size() - done);
        if (written < 0) {
            return false;
        }
        done += static_cast<std::size_t>(written);
    }
    return true;
}

bool SyncToDisk(int fd) {
    return fsync(fd) == 0;
}

bool CloseFile(int fd) {
    return close(fd) == 0;
}

bool RenameOver(const std::string& from, const std::string& to) {
    return std::rename(from.c_str(), to.c_str()) == 0;
}

bool RemoveFile(const std::string& path) {
    return std::remove(path.c_str()) == 0 || errno == ENOENT;
}

long CurrentProcessId() {
    return static_cast<long>(getpid());
}

bool ProcessHasEnded(long pid) {
    // Signal 0 delivers nothing and only checks the target. A refusal for lack of permission sets
    // EPERM, which proves that the process exists.
    return kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
}

bool LocalTime(std::time_t moment, std::tm& local) {
    return localtime_r(&moment, &local) != nullptr;
}

#include "StoredFiles.h"

#include "Platform.h"

#include <SDL.h>

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

bool WriteAll(int fd, const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t written = write(fd, text.data() + done, text.size() - done);
        if (written < 0) {
            return false;
        }
        done += static_cast<std::size_t>(written);
    }
    return true;
}

// A save killed between creating its temporary file and the rename leaves that file behind;
// the next read removes those whose process has ended.
void RemoveStaleTemporaries(const std::string& path) {
    namespace fs = std::filesystem;
    const fs::path file(path);
    const std::string prefix = file.filename().string() + ".tmp-";
    std::error_code error;
    for (fs::directory_iterator entry(file.parent_path(), error), end; !error && entry != end;
         entry.increment(error)) {
        const std::string name = entry->path().filename().string();
        if (name.compare(0, prefix.size(), prefix) != 0) {
            continue;
        }
        const long pid = std::strtol(name.c_str() + prefix.size(), nullptr, 10);
        if (pid > 0 && kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH) {
            std::error_code ignored;
            fs::remove(entry->path(), ignored);
        }
    }
}

} // namespace

std::string StoredFilePath(const char* name) {
    char* folder = SDL_GetPrefPath("olvendor", "tessark");
    if (!folder) {
        return std::string();
    }
    std::string path = std::string(folder) + name;
    SDL_free(folder);
    return path;
}

bool ReadStoredFile(const std::string& path, std::string& text) {
    RemoveStaleTemporaries(path);
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return false;
    }
    std::ostringstream contents;
    contents << in.rdbuf();
    text = contents.str();
    return true;
}

bool ReplaceStoredFile(const std::string& path, const std::string& text) {
    const std::string temporary = path + ".tmp-" + std::to_string(getpid());
    const int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) {
        return false;
    }
    const bool written = WriteAll(fd, text) && FlushStoredFile(fd);
    if (close(fd) != 0 || !written || std::rename(temporary.c_str(), path.c_str()) != 0) {
        std::remove(temporary.c_str());
        return false;
    }
    PersistReplacedFile(path, text);
    return true;
}

bool AppendToStoredFile(const std::string& path, const std::string& lines) {
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
    if (fd < 0) {
        return false;
    }
    const bool written = WriteAll(fd, lines) && FlushStoredFile(fd);
    if (close(fd) != 0 || !written) {
        return false;
    }
    PersistAppendedLines(path, lines);
    return true;
}

bool RemoveStoredFile(const std::string& path) {
    if (std::remove(path.c_str()) != 0 && errno != ENOENT) {
        return false;
    }
    PersistRemovedFile(path);
    return true;
}

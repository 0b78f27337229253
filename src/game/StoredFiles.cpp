/*
 * Reads, replaces, appends to and removes files in the preference folder through the platform's
 * file calls. A write is flushed and closed, and only when all of that succeeded does the matching
 * Persist call hear of it; a failure returns false before that. Replacement goes through a
 * temporary named after the target and the process id, the pattern that the cleanup at the start
 * of each read looks for.
 */
#include "StoredFiles.h"

#include "Platform.h"
#include "PlatformSystem.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace {

// A save killed between creating its temporary file and the rename leaves that file behind;
// the next read removes those whose process has ended.
void RemoveStaleTemporaries(const std::string& path) {
    namespace fs = std::filesystem;
    const fs::path file = fs::u8path(path);
    const std::string prefix = file.filename().u8string() + ".tmp-";
    // The constructor and increment report through this instead of throwing, so a folder that
    // cannot be listed just ends the loop.
    std::error_code error;
    for (fs::directory_iterator entry(file.parent_path(), error), end; !error && entry != end;
         entry.increment(error)) {
        const std::string name = entry->path().filename().u8string();
        if (name.compare(0, prefix.size(), prefix) != 0) {
            continue;
        }
        // For "settings.ini.tmp-4711" this yields 4711; a suffix without digits yields 0, which
        // the test below refuses.
        const long pid = std::strtol(name.c_str() + prefix.size(), nullptr, 10);
        if (pid > 0 && ProcessHasEnded(pid)) {
            RemoveFile(entry->path().u8string());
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
    // SDL hands over the folder string, so it is freed here once copied.
    SDL_free(folder);
    return path;
}

bool ReadStoredFile(const std::string& path, std::string& text) {
    RemoveStaleTemporaries(path);
    std::FILE* in = OpenStream(path, "rb");
    if (!in) {
        return false;
    }
    // Collected apart, so that a read error halfway leaves the caller's text untouched.
    std::string contents;
    char buffer[4096];
    std::size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, in)) > 0) {
        contents.append(buffer, got);
    }
    // fread returns 0 both at the end and on an error; the stream must be asked before it is
    // closed.
    const bool complete = !std::ferror(in);
    std::fclose(in);
    if (complete) {
        text = contents;
    }
    return complete;
}

bool ReplaceStoredFile(const std::string& path, const std::string& text) {
    const std::string temporary = path + ".tmp-" + std::to_string(CurrentProcessId());
    const int fd = OpenForWriting(temporary, false);
    if (fd < 0) {
        return false;
    }
    const bool written = WriteAll(fd, text) && FlushStoredFile(fd);
    // CloseFile stands first so that the descriptor is closed even after a failed write; the
    // rename runs only once the complete text is flushed and closed.
    if (!CloseFile(fd) || !written || !RenameOver(temporary, path)) {
        RemoveFile(temporary);
        return false;
    }
    PersistReplacedFile(path, text);
    return true;
}

bool AppendToStoredFile(const std::string& path, const std::string& lines) {
    const int fd = OpenForWriting(path, true);
    if (fd < 0) {
        return false;
    }
    const bool written = WriteAll(fd, lines) && FlushStoredFile(fd);
    if (!CloseFile(fd) || !written) {
        return false;
    }
    PersistAppendedLines(path, lines);
    return true;
}

bool RemoveOwnStoredFile(const std::string& path, const std::string& text) {
    std::string stored;
    if (!ReadStoredFile(path, stored)) {
        return true;
    }
    if (stored != text || !RemoveFile(path)) {
        return false;
    }
    PersistWithdrawnFile(path, text);
    return true;
}

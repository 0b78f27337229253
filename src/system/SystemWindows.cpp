/*
 * Carries out the same operations through the wide C runtime and Win32 calls. Each function that
 * takes a path converts it first and fails without touching the file system when the conversion
 * gives nothing. Descriptors are the C runtime's, so those opened here must be written, synced and
 * closed through the functions here as well.
 */
#include "PlatformSystem.h"

#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>

#include <cerrno>
#include <climits>

namespace {

// The UTF-16 form of a UTF-8 name; empty when the name is empty or not valid UTF-8, which
// every caller then treats as a file that cannot be opened.
std::wstring Wide(const char* text) {
    // The length -1 makes the call count the terminating null too: "a.txt" gives 6, an empty name
    // 1 and invalid UTF-8 0. The flag makes bad bytes an error instead of replacing them, which
    // could name a different file.
    const int units = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text, -1, nullptr, 0);
    if (units <= 1) {
        return std::wstring();
    }
    std::wstring wide(static_cast<std::size_t>(units), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text, -1, &wide[0], units);
    // Drops the terminator that the conversion wrote, so size() matches the name.
    wide.resize(static_cast<std::size_t>(units - 1));
    return wide;
}

std::wstring Wide(const std::string& text) {
    return Wide(text.c_str());
}

} // namespace

std::FILE* OpenStream(const std::string& path, const char* mode) {
    const std::wstring name = Wide(path);
    const std::wstring wideMode = Wide(mode);
    return name.empty() ? nullptr : _wfopen(name.c_str(), wideMode.c_str());
}

std::FILE* ReopenStream(const char* path, const char* mode, std::FILE* stream) {
    const std::wstring name = Wide(path);
    const std::wstring wideMode = Wide(mode);
    return name.empty() ? nullptr : _wfreopen(name.c_str(), wideMode.c_str(), stream);
}

int OpenForWriting(const std::string& path, bool append) {
    const std::wstring name = Wide(path);
    if (name.empty()) {
        return -1;
    }
    // _O_BINARY stops the runtime from writing each "\n" as "\r\n", and _O_NOINHERIT keeps the
    // descriptor out of child processes.
    const int flags =
        _O_WRONLY | _O_CREAT | _O_BINARY | _O_NOINHERIT | (append ? _O_APPEND : _O_TRUNC);
    return _wopen(name.c_str(), flags, _S_IREAD | _S_IWRITE);
}

bool WriteAll(int fd, const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        // _write reports its count as an int, so a larger piece could not be told from an error.
        // Longer texts go out in several rounds.
        const std::size_t chunk = std::min<std::size_t>(text.size() - done, INT_MAX);
        const int written = _write(fd, text.data() + done, static_cast<unsigned>(chunk));
        if (written < 0) {
            return false;
        }
        done += static_cast<std::size_t>(written);
    }
    return true;
}

bool SyncToDisk(int fd) {
    return _commit(fd) == 0;
}

bool CloseFile(int fd) {
    return _close(fd) == 0;
}

bool RenameOver(const std::string& from, const std::string& to) {
    const std::wstring source = Wide(from);
    const std::wstring target = Wide(to);
    // The write-through flag makes the call return only once the move has reached the disk.
    // Without the replace flag an existing target would make it fail.
    return !source.empty() && !target.empty() &&
           MoveFileExW(source.c_str(), target.c_str(),
                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}

bool RemoveFile(const std::string& path) {
    const std::wstring name = Wide(path);
    if (name.empty()) {
        return false;
    }
    if (DeleteFileW(name.c_str()) != 0) {
        return true;
    }
    // Read straight after the failed delete, before another system call can overwrite it. A
    // missing folder also means that the file is gone.
    const DWORD error = GetLastError();
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
}

long CurrentProcessId() {
    return static_cast<long>(GetCurrentProcessId());
}

bool ProcessHasEnded(long pid) {
    // The limited query right is enough for the exit code and is granted for more processes than
    // the full one.
    HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, static_cast<DWORD>(pid));
    if (!process) {
        // No such process; a process this one may not open is still running.
        return GetLastError() == ERROR_INVALID_PARAMETER;
    }
    DWORD status = 0;
    // A process object can outlast its process while someone holds a handle to it, so opening it
    // proves nothing yet. If the exit code cannot be read, the process counts as running.
    const bool ended = GetExitCodeProcess(process, &status) != 0 && status != STILL_ACTIVE;
    CloseHandle(process);
    return ended;
}

bool LocalTime(std::time_t moment, std::tm& local) {
    // Microsoft's version takes the result first and returns an error number, zero on success.
    return localtime_s(&local, &moment) == 0;
}

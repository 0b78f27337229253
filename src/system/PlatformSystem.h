#pragma once

#include <cstdio>
#include <ctime>
#include <string>

// The operating system's file and process calls that differ between POSIX systems (Linux, the
// browser's Emscripten) and Windows. CMake builds one unit per system (SystemPosix.cpp or
// SystemWindows.cpp). Every path is UTF-8: Windows' narrow calls would read it in the ANSI code
// page, so its unit converts each name to UTF-16 and calls the wide functions.

// A stdio stream on the file (mode as fopen's; the game always asks for binary modes, so
// Windows never turns "\n" into "\r\n" behind its back); null when it cannot be opened.
std::FILE* OpenStream(const std::string& path, const char* mode);

// The standard stream reopened on the file, mode "w" or "a" (Windows: _wfreopen); null when
// the name is rejected or the file cannot be opened.
std::FILE* ReopenStream(const char* path, const char* mode, std::FILE* stream);

// A descriptor open for writing only, in binary, created when missing: emptied first, or
// appending at its end; -1 on failure.
int OpenForWriting(const std::string& path, bool append);

// Writes all of text, going on after partial writes; false on any error.
bool WriteAll(int fd, const std::string& text);

// Asks the system to put the descriptor's written data on the disk (fsync, Windows: _commit).
bool SyncToDisk(int fd);

bool CloseFile(int fd);

// Puts from in place of to in one step, replacing an existing to (POSIX rename; Windows needs
// MoveFileExW with MOVEFILE_REPLACE_EXISTING, since its rename refuses an existing target).
bool RenameOver(const std::string& from, const std::string& to);

// True when the file is gone afterwards, also when it never existed.
bool RemoveFile(const std::string& path);

long CurrentProcessId();

// True only when the system says that no process has this id any more; an existing process
// that this one may not signal or open counts as alive.
bool ProcessHasEnded(long pid);

// The local calendar time of a moment; false when the system cannot tell.
bool LocalTime(std::time_t moment, std::tm& local);

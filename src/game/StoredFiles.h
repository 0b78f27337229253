#pragma once

#include <string>

// The game's own files (settings, records, a game in progress) in SDL's preference folder.
// Each change reaches the file system whole, then the platform keeps it (PersistReplacedFile
// and its siblings in Platform.h): the browser copies it to its own storage.

// The full path of one of the game's files; empty when there is no preference folder.
std::string StoredFilePath(const char* name);

// The whole file; false when it cannot be read. Temporary files that a killed save of this file
// left behind are removed first.
bool ReadStoredFile(const std::string& path, std::string& text);

// Replaces the file by a complete new one: a crash, a kill or a full disk before the rename
// leaves the old one as it was.
bool ReplaceStoredFile(const std::string& path, const std::string& text);

// Adds complete lines at the end of the file (creating it), in one write.
bool AppendToStoredFile(const std::string& path, const std::string& lines);

// Removes the file if it still holds `text`, which this run wrote or read there: another
// window or tab may have put its own file there since, and that one stays. True when the file
// is gone afterwards (also when it never existed).
bool RemoveOwnStoredFile(const std::string& path, const std::string& text);

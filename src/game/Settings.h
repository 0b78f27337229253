#pragma once

#include <iosfwd>

void LoadSettings();
void SaveSettings();

// The reader and writer behind the two calls above, over streams, so that they can be
// tested and fuzzed without the preference folder.
void ReadSettings(std::istream& in);
void ValidateSettings();
void WriteSettings(std::ostream& out);

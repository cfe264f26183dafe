// Opening files and writing messages, the same way in both programs.
#pragma once

#include <cstdio>
#include <initializer_list>
#include <string_view>

// Opens `name` for reading. Returns null when it cannot be opened or is a
// directory (which the platform would open but never let us read).
std::FILE* open_input(const char* name);

// Writes the pieces, then a line feed, to standard error as one line.
void message(std::initializer_list<std::string_view> pieces);

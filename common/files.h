// Opening input files and guarding the standard streams, the same way in
// both programs.
#pragma once

#include <cstdio>
#include <optional>
#include <string>

// Opens `name` for reading. Returns null when it cannot be opened or is a
// directory (which the platform would open but never let us read).
std::FILE* open_input(const char* name);

// The whole of the file `name`; nothing where it cannot be read.
std::optional<std::string> file_bytes(const std::string& name);

// Makes sure that standard input, output and error each hold their place,
// where the system lists the open files of a process. A standard stream
// that whoever started the program left closed would otherwise be taken by
// the next file opened, and messages or output meant for it would land in
// that file. A closed one is opened on the null device for reading, so that
// it stays unusable: reads find the end, writes fail and are reported.
void hold_standard_streams();

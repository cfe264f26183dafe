// Reading a description line by line into the line buffer.
#pragma once

#include "command.h"
#include "stream.h"

// Reads the next line of `in` into `line`, without its line end: at most
// 511 bytes, so that a longer line comes back in pieces, each of them a line
// of its own. A carriage return ends the text too; what follows it up to
// the line feed is dropped. Returns false at the end of the input.
bool read_line(InStream& in, LineBuffer& line);

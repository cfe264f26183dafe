// The two built-in texts of the cover prologue, embedded from sleeve.ps at
// build time. Each program passes the one it writes to its own writer.
#pragma once

#include <string_view>

// The full cover prologue, which the translator writes ahead of every
// description it translates.
std::string_view cover_prologue_text();

// The prepender's variant (no song-font pairs, no TapeNo, a plain
// DoubleLine), which it writes ahead of every hand-written program.
std::string_view prepender_prologue_text();

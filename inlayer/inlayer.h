// The translator's driver: command line, interactive prompts, and the
// translation routine that turns one cover description into PostScript.
#pragma once

#include "define.h"
#include "stream.h"

// Translation modes.
constexpr int MODE_TRANSLATE = 0;
constexpr int MODE_TEST = 't';

// Translates the description `fp` to `ofp`: cassette covers when `cov_type`
// is 'c', DAT covers otherwise. In test mode (`optflag` 't') writes a report
// of how each line was classified and recognised instead of PostScript.
// Leaves both streams open.
void inlayer(InStream& fp, OutStream& ofp, int cov_type, int optflag);

// Reads one line into `buf` without its line end: at most 511 characters,
// cut at its first carriage return. A longer line comes back in pieces.
// Returns false at the end of the input.
bool get_line(LineBuf& buf, InStream& fp);

// Ends the page begun before, if any, and begins the next one.
void new_page(OutStream& ofp);

// The whole program: returns the exit status.
int inlayer_main(int argc, char** argv);

// The prologue texts, as the build embedded them.
#include "prologue.h"

#include "prologue_text.h"

std::string_view cover_prologue_text() { return kCoverPrologue; }

std::string_view prepender_prologue_text() { return kPrependerPrologue; }

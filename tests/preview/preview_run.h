// Running the preview command in a folder of its own, with or without
// Ghostscript on its PATH.
#pragma once

#include <string>
#include <vector>

#include "support.h"

// Runs inlayer-preview with `args` in `dir`, where it writes its outputs.
RunResult preview_in(const ScratchDir& dir, const std::vector<std::string>& args);

// The same with a PATH that holds no Ghostscript (nor anything else).
RunResult preview_without_gs(const ScratchDir& dir, const std::vector<std::string>& args);

// The names of the files in `dir`, sorted.
std::vector<std::string> files_in(const ScratchDir& dir);

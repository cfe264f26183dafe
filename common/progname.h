// The program name that begins every message of both programs.
#pragma once

#include <string>
#include <string_view>

// Derives the name from the program's first argument: the part after the
// last directory separator ('\\' or '/'), cut at its last dot, with the
// letters A to Z lowered. No other character changes.
std::string program_name(std::string_view argv0);

// A file name as every program's messages show it.
#pragma once

#include <string>
#include <string_view>

// `name` on one line, readable: as UTF-8 (a name that is not is read as
// windows-1252, as the translator reads a line), every control character
// (C0 and DEL, tabs and line ends among them) shown as '?'. A message that
// holds it stays one line that tools can read.
std::string shown_name(std::string_view name);

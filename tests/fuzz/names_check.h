// The check behind the naming fuzz target and its test: the preview's
// output names for a base name, and a name as messages show it.
#pragma once

#include <string>
#include <string_view>

// What is wrong with the names made from `base` (a name of the file
// system: no NUL), or empty when nothing is: every output is the base
// with its own ending exactly, and shown_name gives one line of UTF-8,
// the name itself where it is printable UTF-8 already.
std::string check_names(std::string_view base);

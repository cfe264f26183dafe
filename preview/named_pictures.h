// The picture files that a cover description names, found as the
// translator finds them, so that the live preview can follow them too.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// The files that the `picture` and `insidepicture` lines of `description`
// name, in the order of their lines, each once: the name after the command
// word (without the white space before it) joined to `folder` (empty: the
// current folder) unless it begins with "/", as the translator reads it.
// Lines are told apart as the translator tells them: comments, song lines,
// command lines by its own recognition, and the lines of a user code block,
// which name nothing.
std::vector<std::string> named_pictures(std::string_view description, std::string_view folder);

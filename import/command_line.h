// The command line of inlayer-import: options, sources and the help text.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "description.h"
#include "tape.h"

struct Options {
  std::optional<std::string> output;  // -o FILE; standard output when none
  CoverTexts cover;
  Layout layout;  // its collection is the sources' to fill in
  Tape tape{false, 90, "C90"};
  std::vector<std::string> sources;
  bool pictures = true;  // the album's picture on the cover; --no-picture
  bool help = false;
  bool version = false;  // --version
};

// Either the options, or what is wrong with the command line as one line
// of text for the user.
struct CommandLine {
  std::optional<Options> options;
  std::string error;
};

// Reads the arguments after the program name.
CommandLine parse_command_line(const std::vector<std::string>& args);

// The text that -h and --help print.
extern const char* const kHelpText;

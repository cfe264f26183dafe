// What every program answers to --help and --version: its help text, or its
// name and the project's version, on standard output.
#pragma once

#include <string_view>

// The two long options that every program takes.
enum class AboutOption { none, help, version };

// Which of the two `arg` is, spelled exactly; none for anything else.
AboutOption about_option(std::string_view arg);

// The project's version, as the build names it ("1.1").
std::string_view project_version();

// Writes `help` for --help, "<program> <version>" and a line feed for
// --version, to standard output. Returns the exit status: 0, or 1 when
// standard output could not be written.
int print_about(AboutOption which, std::string_view program, std::string_view help);

// Running the built importer from the importer's tests, and the lines that
// most descriptions it writes begin with.
#pragma once

#include <string>
#include <vector>

#include "support.h"

inline const std::string kC90 =
    "% Made by inlayer-import for a C90 cassette, two sides of 45:00\n";
inline const std::string kTabs = "left tab Side A\nright tab Side B\nleft side\n";
inline const std::string kDash = " \xE2\x80\x93 ";  // between artist and title: an en dash

// inlayer-import with `args`, in the folder `dir` (the current one when
// empty), stopped after a minute.
inline RunResult import(std::vector<std::string> args, const std::string& dir = "") {
  args.insert(args.begin(), IMPORT_BIN);
  return run_program(args, "", dir, 60);
}

// Reading the command line of inlayer-import.
#include "command_line.h"

#include <string_view>

const char* const kHelpText =
    "Usage: inlayer-import [options] SOURCE...\n"
    "Writes a cover description for the tracks of audio files, folders of them,\n"
    "CUE sheets and M3U playlists, split over the sides of a tape.\n"
    "\n"
    "  -o FILE          write the description to FILE, not to standard output\n"
    "  --artist TEXT    the artist on the cover (default: from the tags)\n"
    "  --title TEXT     the title on the cover (default: the album)\n"
    "  --date TEXT      the date on the cover (default: the year)\n"
    "  --noise TEXT     a noise reduction note, printed as \"N.R.: TEXT\"\n"
    "  --tape LENGTH    C46, C60, C90 (the default), C120, or the whole\n"
    "                   length in minutes: two sides of half the length\n"
    "  --dat MINUTES    a DAT tape of MINUTES, one side (translate the\n"
    "                   description with inlayer -d)\n"
    "  -h, --help       show this help\n"
    "  --version        show the program's name and version\n"
    "\n"
    "Exit status: 0 written and everything fits; 1 written, but something does\n"
    "not fit or some input was bad, or nothing to import (nothing written);\n"
    "2 bad usage.\n"
    "Manual: man inlayer-import\n";

namespace {

std::string usage_error(std::string_view what) {
  return std::string(what) + " (see inlayer-import --help)";
}

}  // namespace

CommandLine parse_command_line(const std::vector<std::string>& args) {
  Options options;
  bool options_end = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (options_end || arg.size() < 2 || arg[0] != '-') {
      options.sources.push_back(arg);
      continue;
    }
    if (arg == "--") {
      options_end = true;
      continue;
    }
    if (arg == "-h" || arg == "--help") {
      options.help = true;
      continue;
    }
    if (arg == "--version") {
      options.version = true;
      continue;
    }
    // The option's name and its value: glued ("-oFILE", "--title=TEXT") or
    // the next argument.
    std::string name = arg, value;
    bool glued = false;
    if (arg.compare(0, 2, "-o") == 0 && arg.size() > 2) {
      name = "-o";
      value = arg.substr(2);
      glued = true;
    } else if (std::size_t eq = arg.find('='); arg.compare(0, 2, "--") == 0 && eq != arg.npos) {
      name = arg.substr(0, eq);
      value = arg.substr(eq + 1);
      glued = true;
    }
    static constexpr std::string_view kTaking[] = {"-o",      "--artist", "--title", "--date",
                                                   "--noise", "--tape",   "--dat"};
    bool takes_value = false;
    for (std::string_view known : kTaking) takes_value = takes_value || name == known;
    if (!takes_value) return {std::nullopt, usage_error("unknown option " + arg)};
    if (!glued) {
      if (i + 1 == args.size()) return {std::nullopt, usage_error(name + " needs a value")};
      value = args[++i];
    }

    if (name == "-o") {
      options.output = value;
    } else if (name == "--artist") {
      options.cover.artist = value;
    } else if (name == "--title") {
      options.cover.title = value;
    } else if (name == "--date") {
      options.cover.date = value;
    } else if (name == "--noise") {
      options.cover.noise = value;
    } else if (name == "--tape") {
      auto tape = cassette_tape(value);
      if (!tape) {
        return {std::nullopt,
                usage_error("--tape takes C46, C60, C90, C120 or minutes from 1 to 9999, not " +
                            value)};
      }
      options.tape = *tape;
    } else {
      auto tape = dat_tape(value);
      if (!tape) {
        return {std::nullopt, usage_error("--dat takes minutes from 1 to 9999, not " + value)};
      }
      options.tape = *tape;
    }
  }
  if (!options.help && !options.version && options.sources.empty()) {
    return {std::nullopt, usage_error("no SOURCE given")};
  }
  return {std::move(options), ""};
}

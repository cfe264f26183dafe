// Reading the command line of inlayer-import.
#include "command_line.h"

#include <optional>
#include <string_view>

const char* const kHelpText =
    "Usage: inlayer-import [options] SOURCE...\n"
    "Writes a cover description for the tracks of audio files, folders of them,\n"
    "CUE sheets and playlists (M3U, PLS, XSPF), split over the sides of a tape.\n"
    "\n"
    "  -o FILE          write the description to FILE, not to standard output\n"
    "  --artist TEXT    the artist on the cover (default: from the tags)\n"
    "  --title TEXT     the title on the cover (default: the album)\n"
    "  --date TEXT      the date on the cover (default: the year)\n"
    "  --noise TEXT     a noise reduction note, printed as \"N.R.: TEXT\"\n"
    "  --tape LENGTH    C46, C60, C90 (the default), C120, any C and minutes,\n"
    "                   or the whole length in minutes: two sides of half\n"
    "                   the length\n"
    "  --dat MINUTES    a DAT tape of MINUTES, one side (translate the\n"
    "                   description marks its cover as a DAT cover)\n"
    "  --split RULE     where side A ends: balance (the default: the longer\n"
    "                   side as short as it can be), album (at the end of an\n"
    "                   album or disc nearest to that), or a track number\n"
    "  --side-times     each side's running time on its tab label\n"
    "  --no-picture     no album picture on the cover (by default the picture\n"
    "                   in the files or beside them is written beside the\n"
    "                   description and put on the front, the songs inside)\n"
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

// Accepts "balance" and "album" with track 0; anything else must be one to five decimal digits, so
// the number stays at most 99999. For example, "12" gives 1*10+2 = 12, which becomes after_track
// 12, while "", "+3", "12a" and "123456" give none.
std::optional<Split> split_rule(std::string_view text) {
  if (text == "balance") return Split{SplitRule::balance, 0};
  if (text == "album") return Split{SplitRule::album, 0};
  if (text.empty() || text.size() > 5) return std::nullopt;
  std::size_t track = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    track = track * 10 + static_cast<std::size_t>(c - '0');
  }
  // An all-zero number such as "000" adds up to 0 and is refused, so the track number of a split
  // is 1 or more.
  if (track == 0) return std::nullopt;
  return Split{SplitRule::after_track, track};
}

}  // namespace

// Reads the arguments left to right, so an option given twice keeps its last value. --tape and
// --dat both set the tape, so the later of the two wins. The first bad option ends the scan and
// returns only its error.
CommandLine parse_command_line(const std::vector<std::string>& args) {
  Options options;
  bool options_end = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // A lone "-", anything after "--", and any argument not starting with '-' is a source.
    if (options_end || arg.size() < 2 || arg[0] != '-') {
      options.sources.push_back(arg);
      continue;
    }
    // Only the first "--" ends the options; a later "--" falls into the test above and becomes a
    // source.
    if (arg == "--") {
      options_end = true;
      continue;
    }
    // Flags match only in their exact form. "--help=x" goes on to the name/value split, where
    // "--help" is not in kTaking, so it is reported as an unknown option.
    if (arg == "-h" || arg == "--help") {
      options.help = true;
      continue;
    }
    if (arg == "--no-picture") {
      options.pictures = false;
      continue;
    }
    if (arg == "--side-times") {
      options.layout.side_times = true;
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
    // A bare "-o" is two characters long and skips this branch, so its value is the next argument.
    if (arg.compare(0, 2, "-o") == 0 && arg.size() > 2) {
      name = "-o";
      value = arg.substr(2);
      glued = true;
    } else if (std::size_t eq = arg.find('='); arg.compare(0, 2, "--") == 0 && eq != arg.npos) {
      name = arg.substr(0, eq);
      value = arg.substr(eq + 1);
      glued = true;
    }
    // Every option that needs a value is listed here; a name missing from this list is reported as
    // unknown even if it is handled below.
    static constexpr std::string_view kTaking[] = {"-o",      "--artist", "--title", "--date",
                                                   "--noise", "--tape",   "--dat",
                                                   "--split"};
    bool takes_value = false;
    for (std::string_view known : kTaking) takes_value = takes_value || name == known;
    if (!takes_value) return {std::nullopt, usage_error("unknown option " + arg)};
    if (!glued) {
      // The next argument is taken as it is, even when it starts with '-': "--title --help" sets
      // the title to "--help".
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
                usage_error("--tape takes C and minutes (C46, C60, C90, C120) or minutes from "
                            "1 to 9999, not " +
                            value)};
      }
      options.tape = *tape;
    } else if (name == "--split") {
      auto split = split_rule(value);
      if (!split) {
        return {std::nullopt,
                usage_error("--split takes balance, album or a track number, not " + value)};
      }
      options.layout.split = *split;
    } else {
      auto tape = dat_tape(value);
      if (!tape) {
        return {std::nullopt, usage_error("--dat takes minutes from 1 to 9999, not " + value)};
      }
      options.tape = *tape;
    }
  }
  // Help or version alone needs no source; what happens with them is up to the caller.
  if (!options.help && !options.version && options.sources.empty()) {
    return {std::nullopt, usage_error("no SOURCE given")};
  }
  // An empty error marks success.
  return {std::move(options), ""};
}

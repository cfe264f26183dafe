// Fuzz target: the importer's CUE sheet and playlist (M3U, PLS, XSPF) readers on arbitrary
// bytes, and the description written for whatever tracks they find. Each
// description is checked line by line: within the translator's line limit,
// every line one of the shapes the importer writes, text with no control
// character and every backslash doubled, the whole valid UTF-8. A line
// that breaks a rule aborts the run with the reason on standard error.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "cue_sheet.h"
#include "description.h"
#include "playlist.h"
#include "text.h"
#include "xspf.h"

namespace {

[[noreturn]] void violation(const std::string& what, std::string_view line) {
  std::fprintf(stderr, "\n*** %s: %.*s\n", what.c_str(), static_cast<int>(line.size()),
               line.data());
  std::abort();
}

bool starts_with(std::string_view s, std::string_view prefix) {
  return s.substr(0, prefix.size()) == prefix;
}

// Text behind a command or the tab of a song line: present, not begun by
// white space, no control character, backslashes in pairs.
void check_data(std::string_view text, std::string_view line) {
  if (text.empty() || text.front() == ' ') violation("empty or indented text", line);
  std::size_t run = 0;
  for (char c : text) {
    auto b = static_cast<unsigned char>(c);
    if (b < 0x20 || b == 0x7F) violation("control character in text", line);
    if (c == '\\') {
      ++run;
    } else {
      if (run % 2 != 0) violation("a single backslash", line);
      run = 0;
    }
  }
  if (run % 2 != 0) violation("a single backslash", line);
}

// "m:ss" or "h:mm:ss".
void check_time(std::string_view time, std::string_view line) {
  std::size_t colon = time.rfind(':');
  if (colon == std::string_view::npos || time.size() - colon != 3 || colon == 0) {
    violation("not a running time", line);
  }
  for (char c : time) {
    if (c != ':' && (c < '0' || c > '9')) violation("not a running time", line);
  }
}

void check_description(const std::string& text) {
  if (!is_utf8(text)) violation("not UTF-8", text);
  static constexpr std::string_view kFixed[] = {"left side", "right side", "full side",
                                                "set BottTab {BottTitle}", "%%Cover: DAT"};
  static constexpr std::string_view kWithData[] = {"full artist ",  "full title ", "left artist ",
                                                   "right artist ", "left title ", "right title ",
                                                   "left tab ",     "right tab ",  "date ",
                                                   "nr : ",         "picture ",    "left picture ",
                                                   "right picture "};
  std::string_view rest = text;
  while (!rest.empty()) {
    std::size_t end = rest.find('\n');
    if (end == std::string_view::npos) violation("no line end", rest);
    std::string_view line = rest.substr(0, end);
    rest.remove_prefix(end + 1);
    if (line.size() > kMaxLineBytes) violation("line too long", line);
    bool known = false;
    for (std::string_view fixed : kFixed) known = known || line == fixed;
    for (std::string_view start : kWithData) {
      if (!known && starts_with(line, start)) {
        check_data(line.substr(start.size()), line);
        known = true;
      }
    }
    if (known) continue;
    if (starts_with(line, "% ")) {
      for (char c : line) {
        if (static_cast<unsigned char>(c) < 0x20) violation("control character in comment", line);
      }
    } else if (starts_with(line, "doublesong ")) {
      std::string_view parts = line.substr(11);
      std::size_t tab = parts.find('\t');
      if (tab == std::string_view::npos) violation("double song without a tab", line);
      check_data(parts.substr(0, tab), line);
      check_time(parts.substr(tab + 1), line);
    } else if (starts_with(line, "\t")) {
      check_data(line.substr(1), line);
    } else {
      violation("a line the importer does not write", line);
    }
  }
}

void describe_and_check(const TrackList& tracks, const std::string& collection = "") {
  if (tracks.empty()) return;
  check_description(describe(tracks, Tape{false, 46, "C46"}, {}).text);
  check_description(describe(tracks, Tape{true, 60, ""}, {}).text);
  // At the album boundary, with the sides' times on their tabs and a
  // picture for each album: the halves.
  Layout layout{
      {SplitRule::album, 0}, true, collection, [](const TrackList&, std::size_t, std::size_t) {
        return std::optional<std::string>("cover art.jpg");
      }};
  check_description(describe(tracks, Tape{false, 46, "C46"}, {}, layout).text);
}

// The tracks a playlist's entries stand for, without their files.
TrackList entry_tracks(const PlaylistText& list, const TextDecoder& decode) {
  TrackList tracks;
  for (const PlaylistEntry& entry : list.entries) tracks.push_back(extinf_track(entry, decode));
  return tracks;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view input(reinterpret_cast<const char*>(data), size);
  std::string_view text = without_bom(input);
  TextDecoder decode(text);

  if (std::optional<CueSheet> sheet = parse_cue_sheet(text)) {
    // Audio files of a running time taken from the input, so that the last
    // tracks' lengths vary too.
    long long ms = static_cast<long long>(size) * 7919;
    describe_and_check(cue_tracks(*sheet, decode, [&](const std::string& file) {
      return file.size() % 3 == 0 ? std::nullopt : std::optional<long long>(ms);
    }));
  }

  PlaylistText m3u = parse_m3u(text, decode);
  describe_and_check(entry_tracks(m3u, decode), m3u.name);
  PlaylistText pls = parse_pls(text, decode);
  describe_and_check(entry_tracks(pls, decode), pls.name);
  std::string problem;
  if (std::optional<PlaylistText> xspf = parse_xspf(text, problem)) {
    describe_and_check(entry_tracks(*xspf, decode), xspf->name);
  } else if (problem.empty()) {
    violation("an XSPF playlist refused without a word", problem);
  }
  return 0;
}

// CUE sheets, read with libcue.
#include "cue_sheet.h"

#include <fcntl.h>
#include <libcue.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>

#include "audio_files.h"
#include "list_file.h"

namespace {

// libcue writes its parse errors to standard error, character by
// character; while it parses, standard error goes to the null device, and
// the importer says in one line of its own that the sheet did not parse.
class QuietStderr {
 public:
  QuietStderr() {
    std::fflush(stderr);
    saved_ = ::dup(STDERR_FILENO);
    int null = ::open("/dev/null", O_WRONLY);
    if (null >= 0) {
      ::dup2(null, STDERR_FILENO);
      ::close(null);
    }
  }
  ~QuietStderr() {
    std::fflush(stderr);
    if (saved_ >= 0) {
      ::dup2(saved_, STDERR_FILENO);
      ::close(saved_);
    }
  }
  QuietStderr(const QuietStderr&) = delete;
  QuietStderr& operator=(const QuietStderr&) = delete;

 private:
  int saved_ = -1;
};

std::string text_or_empty(const char* s) { return s != nullptr ? s : ""; }

// The sheet with every unquoted TITLE, PERFORMER and SONGWRITER of several
// words put in quotes, as rippers that leave them out mean them: the
// parser would keep the first word alone.
std::string with_texts_quoted(std::string_view text) {
  static constexpr std::string_view kTexts[] = {"TITLE ", "PERFORMER ", "SONGWRITER "};
  std::string out;
  out.reserve(text.size() + 64);
  while (!text.empty()) {
    std::size_t end = text.find_first_of("\r\n");
    std::string_view line = text.substr(0, end);
    std::string_view line_end = end == std::string_view::npos ? "" : text.substr(end, 1);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    std::size_t word = line.find_first_not_of(" \t");
    bool quoted = false;
    for (std::string_view keyword : kTexts) {
      if (word == std::string_view::npos || line.size() - word <= keyword.size()) continue;
      std::string_view head = line.substr(word, keyword.size());
      bool same = true;
      for (std::size_t i = 0; i < head.size(); ++i) {
        same = same && std::toupper(static_cast<unsigned char>(head[i])) == keyword[i];
      }
      std::string_view value = line.substr(word + keyword.size());
      std::size_t start = value.find_first_not_of(" \t");
      std::size_t last = value.find_last_not_of(" \t");
      if (!same || start == std::string_view::npos || value[start] == '"') continue;
      value = value.substr(start, last - start + 1);
      if (value.find_first_of(" \t") == std::string_view::npos) continue;
      out.append(line.substr(0, word + keyword.size()));
      out += '"';
      for (char c : value) out += c == '"' ? '\'' : c;
      out += '"';
      quoted = true;
      break;
    }
    if (!quoted) out.append(line);
    out.append(line_end);
  }
  return out;
}

}  // namespace

std::optional<CueSheet> parse_cue_sheet(std::string_view text) {
  std::string terminated = with_texts_quoted(text);  // libcue reads up to a zero byte
  std::unique_ptr<Cd, void (*)(Cd*)> cd(nullptr, cd_delete);
  {
    QuietStderr quiet;
    cd.reset(cue_parse_string(terminated.c_str()));
  }
  if (!cd) return std::nullopt;

  CueSheet sheet;
  if (Cdtext* cdtext = cd_get_cdtext(cd.get())) {
    sheet.title = text_or_empty(cdtext_get(PTI_TITLE, cdtext));
    sheet.performer = text_or_empty(cdtext_get(PTI_PERFORMER, cdtext));
  }
  if (Rem* rem = cd_get_rem(cd.get())) sheet.date = text_or_empty(rem_get(REM_DATE, rem));
  int count = cd_get_ntrack(cd.get());
  for (int i = 1; i <= count; ++i) {
    Track* track = cd_get_track(cd.get(), i);
    if (track == nullptr || track_get_mode(track) != MODE_AUDIO) continue;
    CueTrack t;
    if (Cdtext* cdtext = track_get_cdtext(track)) {
      t.title = text_or_empty(cdtext_get(PTI_TITLE, cdtext));
      t.performer = text_or_empty(cdtext_get(PTI_PERFORMER, cdtext));
    }
    t.file = text_or_empty(track_get_filename(track));
    t.start = track_get_start(track);
    sheet.tracks.push_back(std::move(t));
  }
  if (sheet.tracks.empty()) return std::nullopt;
  return sheet;
}

TrackList cue_tracks(const CueSheet& sheet, const TextDecoder& decode,
                     const AudioLength& audio_length) {
  TrackList tracks;
  for (std::size_t i = 0; i < sheet.tracks.size(); ++i) {
    const CueTrack& t = sheet.tracks[i];
    Track track;
    track.title = decode(t.title);
    if (one_line(track.title).empty()) track.title = "Track " + std::to_string(i + 1);
    track.artist = decode(t.performer.empty() ? sheet.performer : t.performer);
    track.album = decode(sheet.title);
    track.album_artist = decode(sheet.performer);
    track.year = decode(sheet.date);
    track.number = static_cast<int>(i + 1);
    bool last_in_file = i + 1 == sheet.tracks.size() || sheet.tracks[i + 1].file != t.file;
    if (!last_in_file) {
      track.seconds = rounded_seconds(sheet.tracks[i + 1].start - t.start, 75);
    } else if (auto ms = audio_length(t.file)) {
      // Both in 1/75000 s: the file's end less the track's start.
      track.seconds = rounded_seconds(*ms * 75 - static_cast<long long>(t.start) * 1000, 75000);
    }
    tracks.push_back(std::move(track));
  }
  return tracks;
}

namespace {

// The audio file a sheet names, once: where it is, and its length.
struct AudioFileOfSheet {
  std::string path;
  std::optional<long long> milliseconds;
  std::string instead;  // the file used, where the one named is not there
};

// Finds the file `name` of the sheet at `sheet`: as written or, in a sheet
// that is not UTF-8, as decoded; else an audio file of the same name but
// for its extension, beside where it was looked for.
AudioFileOfSheet find_file_of_sheet(const std::string& sheet, const std::string& name,
                                    const TextDecoder& decode) {
  namespace fs = std::filesystem;
  std::vector<std::string> tries = {beside_list(sheet, name)};
  if (!decode.file_is_utf8()) tries.push_back(beside_list(sheet, decode(name)));
  for (const std::string& path : tries) {
    if (auto ms = audio_milliseconds(path)) return {path, ms, ""};
  }
  for (const std::string& path : tries) {
    fs::path wanted(path);
    std::error_code ec;
    std::vector<std::string> others;
    for (fs::directory_iterator it(wanted.parent_path().empty() ? "." : wanted.parent_path(), ec),
         end;
         !ec && it != end; it.increment(ec)) {
      const fs::path& p = it->path();
      if (p.stem() == wanted.stem() && p.extension() != wanted.extension() &&
          has_audio_extension(p.string())) {
        others.push_back(p.string());
      }
    }
    std::sort(others.begin(), others.end());
    for (const std::string& other : others) {
      if (auto ms = audio_milliseconds(other)) return {other, ms, other};
    }
  }
  return {tries.front(), std::nullopt, ""};
}

}  // namespace

std::vector<std::string> files_of_sheet(const std::string& path) {
  std::string messages;
  Diagnostics quiet("", &messages);
  std::optional<std::string> bytes = read_list_file(path, quiet);
  if (!bytes) return {};
  std::string_view text = without_bom(*bytes);
  std::optional<CueSheet> sheet = parse_cue_sheet(text);
  if (!sheet) return {};
  TextDecoder decode(text);
  std::vector<std::string> files;
  for (const CueTrack& t : sheet->tracks) {
    if (t.file.empty() || (!files.empty() && files.back() == t.file)) continue;
    AudioFileOfSheet found = find_file_of_sheet(path, t.file, decode);
    if (found.milliseconds) files.push_back(found.path);
  }
  return files;
}

TrackList read_cue_sheet(const std::string& path, Diagnostics& diag) {
  std::optional<std::string> bytes = read_list_file(path, diag);
  if (!bytes) return {};
  std::string_view text = without_bom(*bytes);
  std::optional<CueSheet> sheet = parse_cue_sheet(text);
  if (!sheet) {
    diag.report({shown_name(path), ": not a CUE sheet that can be read"});
    return {};
  }
  TextDecoder decode(text);
  std::map<std::string, AudioFileOfSheet> files;
  auto file_of = [&](const std::string& name) -> const AudioFileOfSheet& {
    auto [it, fresh] = files.try_emplace(name);
    if (fresh && !name.empty()) {
      it->second = find_file_of_sheet(path, name, decode);
      const std::string shown = shown_name(decode(name));
      if (!it->second.instead.empty()) {
        diag.note({shown_name(path), ": ", shown, " is not there; ",
                   shown_name(it->second.instead), " is used"});
      } else if (!it->second.milliseconds) {
        diag.report({shown_name(path), ": ", shown,
                     ": no audio file of that name, nor of that name with another "
                     "extension; the last track's length is unknown"});
      }
    }
    return it->second;
  };
  auto audio_length = [&](const std::string& name) { return file_of(name).milliseconds; };
  TrackList tracks = cue_tracks(*sheet, decode, audio_length);
  // One track for each of the sheet's, in its order.
  for (std::size_t i = 0; i < tracks.size(); ++i)
    tracks[i].file = file_of(sheet->tracks[i].file).path;
  return tracks;
}

// libcue leaves behind what it had built when a sheet does not parse; the
// importer runs once and exits, so under LeakSanitizer those blocks are
// named as libcue's and not reported, and standard error keeps to the
// importer's own messages.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define IMPORT_LEAK_CHECKS 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(IMPORT_LEAK_CHECKS)
extern "C" const char* __lsan_default_suppressions() { return "leak:libcue.so\n"; }
extern "C" const char* __lsan_default_options() { return "print_suppressions=0"; }
#endif

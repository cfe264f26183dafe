// Playlists: M3U, PLS and XSPF.
#include "playlist.h"

#include <sys/stat.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>

#include "audio_files.h"
#include "list_file.h"
#include "xspf.h"

namespace {

// Only the length of this constant is used: the prefix is matched without regard to case, and this
// many bytes are then skipped.
constexpr std::string_view kExtinf = "#EXTINF:";

std::string_view trimmed(std::string_view s) {
  // Line ends are not in this set because next_line has already split the text at CR and LF.
  auto white = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v'; };
  while (!s.empty() && white(s.front())) s.remove_prefix(1);
  while (!s.empty() && white(s.back())) s.remove_suffix(1);
  return s;
}

// A running time in whole seconds, fractions rounded; none when negative
// (unknown) or not a number.
std::optional<long> list_seconds(std::string_view text) {
  // The text is copied because strtod needs a null-terminated string.
  std::string digits(trimmed(text));
  char* end = nullptr;
  double value = std::strtod(digits.c_str(), &end);
  // The whole trimmed text must be the number, so "12s" is refused. So is "-1", which stands for
  // an unknown length. NaN, infinity and values from 1e7 up are refused too. For example, "241.6"
  // gives 242.
  if (!digits.empty() && end == digits.c_str() + digits.size() && value >= 0 && value < 1e7) {
    return std::lround(value);
  }
  return std::nullopt;
}

// "Artist - Title", or a title alone.
void read_artist_and_title(const std::string& text, PlaylistEntry& entry) {
  // Only the first " - " splits the text, so "A - B - C" gives the artist "A" and the title "B -
  // C".
  std::size_t dash = text.find(" - ");
  if (dash == std::string::npos) {
    entry.title = text;
  } else {
    entry.artist = one_line(text.substr(0, dash));
    entry.title = one_line(text.substr(dash + 3));
  }
}

// "#EXTINF:123,Artist - Title" (the number may carry a fraction, and
// attributes may stand between it and the comma).
void read_extinf(std::string_view rest, const TextDecoder& decode, PlaylistEntry& entry) {
  entry.has_extinf = true;
  std::size_t comma = rest.find(',');
  std::string_view number = trimmed(rest.substr(0, comma));
  // The number ends at the first space or tab, so attributes after it are dropped: "-1 tvg-id=x"
  // leaves "-1", which gives no seconds.
  number = number.substr(0, number.find_first_of(" \t"));
  entry.seconds = list_seconds(number);
  // With no comma, only the length is kept. The title stays empty, and extinf_track later takes it
  // from the file name.
  if (comma == std::string_view::npos) return;
  read_artist_and_title(one_line(decode(rest.substr(comma + 1))), entry);
}


// Only `s` is folded to lower case, so `prefix` must be written in lower case.
bool starts_with_ignoring_case(std::string_view s, std::string_view prefix) {
  if (s.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
  }
  return true;
}

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  // A -1 here makes unescaped keep the '%' and the characters after it as they stand.
  return -1;
}

// `text` with its %XX escapes undone.
std::string unescaped(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    int hi, lo;
    // Both hex digits must exist and be valid: "a%20b" gives "a b", while "100%" and "%zz" are
    // kept unchanged.
    if (text[i] == '%' && i + 2 < text.size() && (hi = hex_value(text[i + 1])) >= 0 &&
        (lo = hex_value(text[i + 2])) >= 0) {
      out += static_cast<char>(hi * 16 + lo);
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

// The local file a location names: a path, or a file:// URL with its
// %XX escapes undone. None for other URLs (streams).
std::optional<std::string> local_file(std::string_view location) {
  constexpr std::string_view kFileUrl = "file://";
  if (starts_with_ignoring_case(location, kFileUrl)) {
    std::string_view rest = location.substr(kFileUrl.size());
    std::size_t path_start = rest.find('/');  // after an optional host
    if (path_start == std::string_view::npos) return std::nullopt;
    rest.remove_prefix(path_start);
    return unescaped(rest);
  }
  std::size_t scheme = location.find("://");
  if (scheme != std::string_view::npos && scheme > 0 &&
      location.substr(0, scheme).find_first_of("/\\") == std::string_view::npos) {
    return std::nullopt;
  }
  return std::string(location);
}

// Tag data first; what the file's tags lack comes from the list.
void fill_from_extinf(Track& track, const Track& extinf, bool title_from_tags) {
  // When the tags gave the title, the list's title is ignored. Other fields count as missing when
  // they are empty after one_line, and seconds are taken only when the tags gave none.
  if (!title_from_tags && !extinf.title.empty()) track.title = extinf.title;
  if (one_line(track.artist).empty()) track.artist = extinf.artist;
  if (one_line(track.album).empty()) track.album = extinf.album;
  if (one_line(track.album_artist).empty()) track.album_artist = extinf.album_artist;
  if (!track.seconds) track.seconds = extinf.seconds;
}

std::string lower_extension(const std::string& path) {
  std::string ext = std::filesystem::path(path).extension().string();
  // The extension is lower-cased so that ".M3U" and ".m3u" compare equal.
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return ext;
}

// The next line of `text`, ended by LF, CR LF or CR alone, taken off it.
std::string_view next_line(std::string_view& text) {
  std::size_t end = text.find_first_of("\r\n");
  std::string_view line = text.substr(0, end);
  if (end == std::string_view::npos) {
    text = {};
  } else {
    // "a\r\nb" gives "a" and leaves "b". "a\rb" also gives "a", and "a\n\rb" gives "a" and then an
    // empty line. A last line with no line end empties `text`.
    bool crlf = text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n';
    text.remove_prefix(end + (crlf ? 2 : 1));
  }
  return line;
}

}  // namespace

PlaylistText parse_m3u(std::string_view text, const TextDecoder& decode) {
  PlaylistText list;
  PlaylistEntry next;
  // The album and album artist are never reset, so each #EXTALB or #EXTART applies to every
  // location after it until the next one.
  std::string album, album_artist;  // from #EXTALB and #EXTART, for every entry after them
  int line_number = 0;
  while (!text.empty()) {
    std::string_view line = trimmed(next_line(text));
    // Blank and comment lines are counted too, so messages give the line number as an editor shows
    // it; a CR LF pair counts as one line.
    ++line_number;
    if (line.empty()) continue;
    if (line.front() == '#') {
      if (starts_with_ignoring_case(line, "#extinf:")) {
        next = PlaylistEntry{};
        // A second #EXTINF before a location replaces the first. Unknown '#' lines are comments
        // and leave `next` alone.
        read_extinf(line.substr(kExtinf.size()), decode, next);
      } else if (starts_with_ignoring_case(line, "#extalb:")) {
        // The 8 skips "#extalb:" (and "#extart:" below); the 10 skips "#playlist:".
        album = one_line(decode(line.substr(8)));
      } else if (starts_with_ignoring_case(line, "#extart:")) {
        album_artist = one_line(decode(line.substr(8)));
      } else if (starts_with_ignoring_case(line, "#playlist:")) {
        list.name = one_line(decode(line.substr(10)));
      }
      continue;
    }
    // The location is kept as raw bytes; read_playlist_into decodes it later, only if the raw name
    // is not found.
    next.location = std::string(line);
    next.line = line_number;
    next.album = album;
    next.album_artist = album_artist;
    list.entries.push_back(std::move(next));
    // Resetting `next` here ties an #EXTINF only to the location that follows it.
    next = PlaylistEntry{};
  }
  return list;
}

PlaylistText parse_pls(std::string_view text, const TextDecoder& decode) {
  // Keys of entry N, gathered by N; keys outside [playlist] are not ours.
  std::map<long, PlaylistEntry> numbered;
  bool in_playlist = false;
  int line_number = 0;
  while (!text.empty()) {
    std::string_view line = trimmed(next_line(text));
    ++line_number;
    if (line.empty() || line.front() == ';' || line.front() == '#') continue;
    if (line.front() == '[') {
      // Any other section header turns reading off until the next "[playlist]".
      in_playlist = starts_with_ignoring_case(line, "[playlist]");
      continue;
    }
    std::size_t eq = line.find('=');
    if (!in_playlist || eq == std::string_view::npos) continue;
    std::string_view key = trimmed(line.substr(0, eq)), value = trimmed(line.substr(eq + 1));
    std::size_t digits = key.find_first_of("0123456789");
    // A key needs letters followed by at most six digits, as in "File3". "NumberOfEntries" and
    // "Version" have no digits and are skipped, and so is a key made only of digits. The six-digit
    // limit keeps strtol within range.
    if (digits == std::string_view::npos || digits == 0 || key.size() - digits > 6 ||
        key.find_first_not_of("0123456789", digits) != std::string_view::npos) {
      continue;
    }
    long n = std::strtol(std::string(key.substr(digits)).c_str(), nullptr, 10);
    std::string name(key.substr(0, digits));
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // The same N across several lines builds one entry; a repeated key overwrites the earlier
    // value.
    PlaylistEntry& entry = numbered[n];
    if (name == "file") {
      entry.location = std::string(value);
      entry.line = line_number;
    } else if (name == "title") {
      entry.has_extinf = true;
      read_artist_and_title(one_line(decode(value)), entry);
    } else if (name == "length") {
      entry.has_extinf = true;
      entry.seconds = list_seconds(value);
    }
  }
  PlaylistText list;
  // The entries come out in order of N, not in file order. An N with a title or length but no File
  // line is dropped.
  for (auto& [n, entry] : numbered) {
    if (!entry.location.empty()) list.entries.push_back(std::move(entry));
  }
  return list;
}

bool is_playlist_name(const std::string& path) {
  std::string ext = lower_extension(path);
  // Only these extensions are followed as nested playlists, and only these are stat-checked
  // instead of read as audio.
  return ext == ".m3u" || ext == ".m3u8" || ext == ".pls" || ext == ".xspf";
}

std::string unsupported_list_kind(const std::string& path) {
  static constexpr std::string_view kKinds[] = {".wpl", ".asx", ".wax", ".wvx", ".zpl",
                                                ".b4s", ".kpl", ".smil", ".fpl", ".mpcpl",
                                                ".aimppl", ".xpl", ".vlc", ".ram"};
  std::string ext = lower_extension(path);
  for (std::string_view kind : kKinds) {
    if (ext == kind) {
      std::string name = ext.substr(1);
      for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      // The kind is returned in upper case for the message, for example "WPL"; the result is empty
      // for any other extension.
      return name;
    }
  }
  return {};
}

Track extinf_track(const PlaylistEntry& entry, const TextDecoder& decode) {
  Track track;
  track.title = entry.title;
  track.artist = entry.artist;
  track.album = entry.album;
  track.album_artist = entry.album_artist;
  track.seconds = entry.seconds;
  if (track.title.empty()) {
    // The title falls back to the file name: "/m/01 Song.mp3" gives "01 Song". With `dot > 0`, a
    // name like ".hidden" is kept whole.
    std::string name = local_file(entry.location).value_or(entry.location);
    if (entry.location_is_uri) name = unescaped(name);
    std::size_t slash = name.find_last_of("/\\");
    if (slash != std::string::npos) name.erase(0, slash + 1);
    std::size_t dot = name.find_last_of('.');
    if (dot != std::string::npos && dot > 0) name.erase(dot);
    // The name comes from the list's bytes, so it goes through the list's decoder like every other
    // text from the list.
    track.title = decode(name);
  }
  return track;
}

namespace {

// Reads the playlist at `path` into `tracks`; `open` holds the playlists
// being read, by their canonical names, so that a loop is not followed.
std::string read_playlist_into(const std::string& path, Diagnostics& diag, TrackList& tracks,
                               std::set<std::string>& open) {
  std::optional<std::string> bytes = read_list_file(path, diag);
  if (!bytes) return {};
  // The byte-order mark is removed before both the decoder and the parsers see the text.
  std::string_view text = without_bom(*bytes);
  TextDecoder decode(text);
  std::string ext = lower_extension(path);
  PlaylistText list;
  if (ext == ".xspf") {
    std::string problem;
    std::optional<PlaylistText> xspf = parse_xspf(text, problem);
    if (!xspf) {
      diag.report({shown_name(path), ": ", problem});
      return {};
    }
    list = std::move(*xspf);
  } else if (ext == ".pls") {
    list = parse_pls(text, decode);
  } else {
    list = parse_m3u(text, decode);
  }
  std::error_code ec;
  // The canonical name lets a list reached again by another path, such as through "../", still be
  // recognised as open.
  const std::string self = std::filesystem::weakly_canonical(path, ec).string();
  open.insert(self);
  for (const PlaylistEntry& entry : list.entries) {
    std::optional<std::string> file = local_file(entry.location);
    AudioFile audio;
    // This message stays when local_file finds no file, so the entry is reported as a stream.
    audio.problem = "a stream, not a file";
    std::string found;  // the name it was found by
    if (file) {
      // As written (an XSPF location with its escapes undone); with Windows
      // separators turned round; with %XX escapes undone; as UTF-8.
      std::vector<std::string> tries = {entry.location_is_uri ? unescaped(*file) : *file};
      if (file->find('\\') != std::string::npos) {
        std::string slashed = tries.back();
        for (char& c : slashed) c = c == '\\' ? '/' : c;
        tries.push_back(slashed);
      }
      if (!entry.location_is_uri && unescaped(tries.back()) != tries.back()) {
        tries.push_back(unescaped(tries.back()));
      }
      if (!decode.file_is_utf8()) tries.push_back(decode(tries.back()));
      for (const std::string& name : tries) {
        found = beside_list(path, name);
        if (is_playlist_name(found)) {
          struct stat st {};
          // A nested playlist is only checked to exist here. It is read further down, after all
          // the tries.
          if (::stat(found.c_str(), &st) == 0) {
            audio.status = AudioFile::Status::ok;
            break;
          }
          audio.status = errno == ENOENT || errno == ENOTDIR ? AudioFile::Status::missing
                                                             : AudioFile::Status::cannot_read;
          audio.problem = std::string("cannot read it (") + std::strerror(errno) + ")";
          // Only a missing file moves on to the next try; any other error stops at this name.
          if (audio.status != AudioFile::Status::missing) break;
          continue;
        }
        audio = read_audio_file(found);
        // The first name under which the file exists wins, even if it then fails to read as audio.
        if (audio.status != AudioFile::Status::missing) break;
      }
    }
    // The prefix looks like "list.m3u:12: song.mp3: ", with names made printable.
    const std::string where = shown_name(path) + ":" + std::to_string(entry.line) + ": " +
                              shown_name(entry.location) + ": ";
    if (audio.status == AudioFile::Status::ok && is_playlist_name(found)) {
      if (open.count(std::filesystem::weakly_canonical(found, ec).string())) {
        diag.report({where, "a playlist already being read; not followed again"});
      } else {
        // The nested list adds its tracks to the same `tracks` at this point in the order. Its
        // name is not used.
        read_playlist_into(found, diag, tracks, open);
      }
      continue;
    }
    if (audio.status == AudioFile::Status::ok) {
      fill_from_extinf(audio.track, extinf_track(entry, decode), !audio.title_from_name);
      tracks.push_back(std::move(audio.track));
      continue;
    }
    if (file && !unsupported_list_kind(*file).empty()) {
      audio.problem = "a " + unsupported_list_kind(*file) +
                      " playlist, a kind that cannot be read (save it as M3U, PLS or XSPF)";
    }
    // A missing file or a stream is what the list's data stands in for; a
    // file that is there but cannot be read as audio is bad input.
    bool absent = !file || audio.status == AudioFile::Status::missing;
    // A file that is absent but has list data behind it is passed over quietly. The message comes
    // when the file is there but unreadable, or when nothing stands in for it; in that second case
    // the entry is dropped.
    if (!absent || !entry.has_extinf) {
      const bool m3u = ext == ".m3u" || ext == ".m3u8";
      std::string_view used = m3u ? "; its #EXTINF line is used"
                                  : "; the playlist's title and length are used";
      std::string_view none = m3u ? ", and no #EXTINF line" : ", and no title or length";
      diag.report({where, audio.problem, entry.has_extinf ? used : none});
    }
    if (entry.has_extinf) {
      Track track = extinf_track(entry, decode);
      // A file missing where the list places it: the folder it names may
      // still hold the album's picture, though the file holds none.
      if (file && audio.status == AudioFile::Status::missing && !found.empty()) {
        // `found` holds the name of the last try.
        track.file = found;
        track.art = Track::Art::none;
      }
      tracks.push_back(std::move(track));
    }
  }
  // Only the lists that enclose this one stay open, so two sibling entries naming the same
  // playlist are both followed.
  open.erase(self);
  return list.name;
}

}  // namespace

Playlist read_playlist(const std::string& path, Diagnostics& diag) {
  Playlist playlist;
  std::set<std::string> open;
  playlist.name = read_playlist_into(path, diag, playlist.tracks, open);
  // When the list gives no name, or could not be read, the name comes from the file's own name.
  if (playlist.name.empty()) playlist.name = file_title(path);
  return playlist;
}

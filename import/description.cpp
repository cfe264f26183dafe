// The cover description: cover texts, sides, songs and running times.
#include "description.h"

#include <set>

#include "text.h"

namespace {

constexpr std::string_view kEnDash = " \xE2\x80\x93 ";  // between artist and title
constexpr std::string_view kVariousArtists = "Various Artists";

// The one value that the tracks give, ignoring tracks without one; none
// when they differ or no track has one.
std::optional<std::string> shared(const TrackList& tracks, std::string Track::*field) {
  std::optional<std::string> value;
  for (const Track& t : tracks) {
    std::string v = one_line(as_utf8(t.*field));
    if (v.empty()) continue;
    if (value && *value != v) return std::nullopt;
    value = v;
  }
  return value;
}

std::set<std::string> artists_of(const TrackList& tracks) {
  std::set<std::string> artists;
  for (const Track& t : tracks) {
    std::string a = one_line(as_utf8(t.artist));
    if (!a.empty()) artists.insert(a);
  }
  return artists;
}

// The artist the tracks name for the whole cover: the album artist they
// share, else the artist they share, else "Various Artists" when their
// artists differ; none when no track names one.
std::optional<std::string> tracks_artist(const TrackList& tracks) {
  if (auto a = shared(tracks, &Track::album_artist)) return a;
  if (auto a = shared(tracks, &Track::artist)) return a;
  if (!artists_of(tracks).empty()) return std::string(kVariousArtists);
  return std::nullopt;
}

std::optional<std::string> tracks_title(const TrackList& tracks) {
  if (auto t = shared(tracks, &Track::album)) return t;
  for (const Track& t : tracks) {
    std::string album = one_line(as_utf8(t.album));
    if (!album.empty()) return album;
  }
  return std::nullopt;
}

// A cover text from the command line when given (none when empty), else
// the one the tracks give.
std::optional<std::string> chosen(const std::optional<std::string>& given,
                                  std::optional<std::string> from_tracks) {
  if (!given) return from_tracks;
  std::string text = one_line(as_utf8(*given));
  if (text.empty()) return std::nullopt;
  return text;
}

// A whole line: a fixed start, then cleaned text cut to fit the line.
std::string data_line(std::string_view start, std::string_view clean) {
  std::string line(start);
  line += data_text(clean, kMaxLineBytes - start.size());
  line += '\n';
  return line;
}

std::string song_line(std::string_view song, std::optional<long> seconds) {
  if (!seconds) return data_line("\t", song);
  constexpr std::string_view kStart = "doublesong ";
  std::string time = clock_time(*seconds);
  std::string line(kStart);
  line += data_text(song, kMaxLineBytes - kStart.size() - 1 - time.size());
  line += '\t';
  line += time;
  line += '\n';
  return line;
}

std::string side_comment(std::string_view side, long seconds, long side_seconds, int unknown) {
  std::string line =
      "% " + std::string(side) + ": " + clock_time(seconds) + " of " + clock_time(side_seconds);
  if (unknown > 0) {
    line += " (" + std::to_string(unknown) + (unknown == 1 ? " length" : " lengths") + " unknown)";
  }
  return line + "\n";
}

std::string tape_comment(const Tape& tape) {
  std::string line = "% Made by inlayer-import for a ";
  std::string minutes = std::to_string(tape.minutes) + (tape.minutes == 1 ? " minute" : " minutes");
  if (tape.dat) return line + "DAT tape of " + minutes + "\n";
  line += tape.label.empty() ? "cassette of " + minutes : tape.label + " cassette";
  return line + ", two sides of " + clock_time(tape.side_seconds()) + "\n";
}

std::string overrun_message(std::string_view side, const Overrun& over, long side_seconds,
                            const std::vector<std::string>& songs) {
  constexpr std::size_t kNamed = 3, kTitleBytes = 40;
  std::string text = std::string(side) + " runs " + clock_time(over.seconds_over) + " over " +
                     clock_time(side_seconds) + ": ";
  text += over.end - over.first == 1
              ? "track " + std::to_string(over.first + 1)
              : "tracks " + std::to_string(over.first + 1) + "-" + std::to_string(over.end);
  text += " (";
  for (std::size_t i = over.first; i < over.end && i < over.first + kNamed; ++i) {
    if (i > over.first) text += ", ";
    text += shortened(songs[i], kTitleBytes);
  }
  if (over.end - over.first > kNamed) {
    text += " and " + std::to_string(over.end - over.first - kNamed) + " more";
  }
  return text + ")";
}

}  // namespace

Description describe(const TrackList& tracks, const Tape& tape, const CoverTexts& cover) {
  std::optional<std::string> own_artist = tracks_artist(tracks);
  bool artists_differ = artists_of(tracks).size() > 1;

  // Each song as it prints: "Artist – Title" where the artists differ and
  // the track's is not the cover's.
  std::vector<std::string> songs;
  std::vector<long> seconds;
  for (std::size_t i = 0; i < tracks.size(); ++i) {
    const Track& t = tracks[i];
    std::string title = one_line(as_utf8(t.title));
    if (title.empty()) title = "Track " + std::to_string(i + 1);
    std::string artist = one_line(as_utf8(t.artist));
    if (artists_differ && !artist.empty() && artist != own_artist) {
      title = artist + std::string(kEnDash) + title;
    }
    songs.push_back(std::move(title));
    seconds.push_back(t.seconds.value_or(0));
  }

  Description d;
  std::string& out = d.text;
  out += tape_comment(tape);
  if (tape.dat) out += "% A DAT cover: translate it with inlayer -d\n";
  if (auto artist = chosen(cover.artist, own_artist)) out += data_line("full artist ", *artist);
  if (auto title = chosen(cover.title, tracks_title(tracks)))
    out += data_line("full title ", *title);
  if (auto date = chosen(cover.date, shared(tracks, &Track::year))) {
    out += data_line("date ", *date);
  }
  if (auto noise = chosen(cover.noise, std::nullopt)) out += data_line("nr : ", *noise);

  // One side: its songs, its comment, and a message when it runs over.
  auto write_side = [&](std::string_view name, std::size_t first, std::size_t end) {
    long total = 0;
    int unknown = 0;
    for (std::size_t i = first; i < end; ++i) {
      out += song_line(songs[i], tracks[i].seconds);
      total += seconds[i];
      if (!tracks[i].seconds) ++unknown;
    }
    out += side_comment(name, total, tape.side_seconds(), unknown);
    if (auto over = side_overrun(seconds, first, end, tape.side_seconds())) {
      std::string who = tape.dat ? "the tape" : "side " + std::string(name.substr(5));
      d.overruns.push_back(overrun_message(who, *over, tape.side_seconds(), songs));
    }
  };

  if (tape.dat) {
    // The DAT shape keeps the cassette's tab line, up in its flap; moved
    // onto the title box's lower fold, the songs begin below the title.
    out += "set BottTab {BottTitle}\nfull side\n";
    write_side("Tape", 0, tracks.size());
  } else {
    std::size_t split = side_a_count(seconds);
    out += "left tab Side A\nright tab Side B\nleft side\n";
    write_side("Side A", 0, split);
    out += "right side\n";
    write_side("Side B", split, tracks.size());
  }
  return d;
}

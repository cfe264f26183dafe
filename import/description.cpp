// The cover description: cover texts, sides, songs and running times.
#include "description.h"

#include <algorithm>
#include <cctype>

#include "text.h"
#include "translator.h"

namespace {

constexpr std::string_view kEnDash = " \xE2\x80\x93 ";  // between artist and title
constexpr std::string_view kVariousArtists = "Various Artists";

std::string clean(const std::string& text) { return one_line(as_utf8(text)); }

// A run of the tracks, [first, end): the whole tape, or one side of it.
struct Run {
  const TrackList& tracks;
  std::size_t first, end;
};

// The text that every track of `run` gives through `value`; none when a
// track gives none or two differ.
template <typename Value>
std::optional<std::string> agreed(const Run& run, Value value) {
  std::optional<std::string> shared;
  for (std::size_t i = run.first; i < run.end; ++i) {
    std::string v = value(run.tracks[i]);
    if (v.empty() || (shared && *shared != v)) return std::nullopt;
    shared = std::move(v);
  }
  return shared;
}

std::string album_artist_or_artist(const Track& t) {
  std::string a = clean(t.album_artist);
  return a.empty() ? clean(t.artist) : a;
}

// Where an artist's name goes on to a guest ("Santana feat. Rob Thomas"):
// the position of the space before the mark, npos when there is none.
std::size_t guest_mark(std::string_view artist) {
  static constexpr std::string_view kMarks[] = {" feat. ", " feat ",     " ft. ",
                                                " ft ",    " featuring ", " (feat. ",
                                                " (ft. ",  " (featuring "};
  std::string lowered(artist);
  for (char& c : lowered) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  std::size_t first = std::string::npos;
  for (std::string_view mark : kMarks) first = std::min(first, lowered.find(mark));
  return first;
}

std::string leading_artist(std::string_view artist) {
  return std::string(artist.substr(0, guest_mark(artist)));
}

// The cover's artist for a run of tracks (see describe).
std::optional<std::string> run_artist(const Run& run) {
  if (auto a = agreed(run, album_artist_or_artist)) return a;
  if (auto a = agreed(run, [](const Track& t) { return clean(t.artist); })) return a;
  if (agreed(run, [](const Track& t) { return clean(t.album); })) {
    auto leading = agreed(run, [](const Track& t) {
      return leading_artist(album_artist_or_artist(t));
    });
    if (leading) return leading;
  }
  for (std::size_t i = run.first; i < run.end; ++i) {
    if (!album_artist_or_artist(run.tracks[i]).empty()) return std::string(kVariousArtists);
  }
  return std::nullopt;
}

std::optional<std::string> run_album(const Run& run) {
  return agreed(run, [](const Track& t) { return clean(t.album); });
}

std::optional<std::string> run_year(const Run& run) {
  return agreed(run, [](const Track& t) { return clean(t.year); });
}

// True when the tracks of `run` are one album: they give one album title,
// or give none and lie in one folder.
bool one_album(const Run& run) {
  if (run.first >= run.end) return false;
  if (run_album(run)) return true;
  auto folder = [](const Track& t) {
    if (!clean(t.album).empty()) return std::string();
    std::size_t slash = t.file.rfind('/');
    return slash == std::string::npos ? std::string(".") : t.file.substr(0, slash + 1);
  };
  return agreed(run, folder).has_value();
}

// An album told from others of the same name: its title and album artist;
// where one ends and the next begins, side B may begin.
std::string album_key(const Track& t) { return clean(t.album) + '\n' + clean(t.album_artist); }

// A song as it prints under the cover artist `own`: its title alone where
// it is by that artist, with its guests where they join that artist, else
// "Artist – Title".
std::string song_text(const Track& t, std::size_t position, const std::optional<std::string>& own) {
  std::string title = clean(t.title);
  if (title.empty()) title = "Track " + std::to_string(position + 1);
  std::string artist = clean(t.artist);
  if (artist.empty() || artist == own) return title;
  if (own && *own != kVariousArtists && leading_artist(artist) == *own) {
    std::string guests = artist.substr(guest_mark(artist) + 1);
    if (title.find(guests) != std::string::npos) return title;
    return guests.front() == '(' ? title + " " + guests : title + " (" + guests + ")";
  }
  return artist + std::string(kEnDash) + title;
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

Description describe(const TrackList& tracks, const Tape& tape, const CoverTexts& cover,
                     const Layout& layout) {
  const std::size_t count = tracks.size();
  Description d;

  // Where side B begins.
  std::vector<long> seconds;
  for (const Track& t : tracks) seconds.push_back(t.seconds.value_or(0));
  std::size_t split = count;
  if (!tape.dat) {
    switch (layout.split.rule) {
      case SplitRule::balance: split = side_a_count(seconds); break;
      case SplitRule::album: {
        std::vector<std::size_t> boundaries;
        for (std::size_t i = 1; i < count; ++i) {
          if (album_key(tracks[i]) != album_key(tracks[i - 1]) ||
              tracks[i].disc != tracks[i - 1].disc) {
            boundaries.push_back(i);
          }
        }
        split = side_a_count_at_boundary(seconds, boundaries);
        break;
      }
      case SplitRule::after_track:
        split = std::min(layout.split.side_a_tracks, count);
        if (layout.split.side_a_tracks > count) {
          d.overruns.push_back("--split " + std::to_string(layout.split.side_a_tracks) +
                               ": there are only " + std::to_string(count) +
                               " tracks; side A holds them all");
        }
        break;
    }
  }

  // One album a side: the halves of the cover each name their own.
  const Run whole{tracks, 0, count}, side_a{tracks, 0, split}, side_b{tracks, split, count};
  std::optional<std::string> album_a, album_b;
  bool halves = false;
  if (!tape.dat && split > 0 && split < count) {
    album_a = run_album(side_a);
    album_b = run_album(side_b);
    // Two albums of one title are two where their album artists differ.
    auto album_artist = [](const Track& t) { return clean(t.album_artist); };
    auto album_artist_a = agreed(side_a, album_artist), album_artist_b = agreed(side_b, album_artist);
    halves = album_a && album_b &&
             (*album_a != *album_b ||
              (album_artist_a && album_artist_b && *album_artist_a != *album_artist_b));
  }
  const std::optional<std::string> own_artist = run_artist(whole);
  const std::optional<std::string> artist_a = halves ? run_artist(side_a) : own_artist;
  const std::optional<std::string> artist_b = halves ? run_artist(side_b) : own_artist;

  std::vector<std::string> songs;
  for (std::size_t i = 0; i < count; ++i) {
    songs.push_back(song_text(tracks[i], i, i < split ? artist_a : artist_b));
  }

  std::string& out = d.text;
  // The mark comes first, where the translator looks for it.
  if (tape.dat) out += std::string(kDatMark) + "\n";
  out += tape_comment(tape);
  if (cover.artist || !halves) {
    if (auto artist = chosen(cover.artist, own_artist)) out += data_line("full artist ", *artist);
  } else {
    if (artist_a) out += data_line("left artist ", *artist_a);
    if (artist_b) out += data_line("right artist ", *artist_b);
  }
  if (cover.title || !halves) {
    std::optional<std::string> title = run_album(whole);
    if (!title && !layout.collection.empty()) title = clean(layout.collection);
    if (auto chosen_title = chosen(cover.title, title)) {
      out += data_line("full title ", *chosen_title);
    }
  } else {
    out += data_line("left title ", *album_a);
    out += data_line("right title ", *album_b);
  }
  if (auto date = chosen(cover.date, run_year(whole))) out += data_line("date ", *date);
  if (auto noise = chosen(cover.noise, std::nullopt)) out += data_line("nr : ", *noise);

  // A side's tab label: its album's or its name, with its running time.
  auto tab_line = [&](std::string_view start, std::string label, const Run& run) {
    if (layout.side_times) {
      long total = 0;
      for (std::size_t i = run.first; i < run.end; ++i) total += seconds[i];
      label += " (" + clock_time(total) + ")";
    }
    return data_line(start, label);
  };

  // One side: its songs, its comment, and a message when it runs over.
  auto write_side = [&](std::string_view name, const Run& run) {
    long total = 0;
    int unknown = 0;
    for (std::size_t i = run.first; i < run.end; ++i) {
      out += song_line(songs[i], tracks[i].seconds);
      total += seconds[i];
      if (!tracks[i].seconds) ++unknown;
    }
    out += side_comment(name, total, tape.side_seconds(), unknown);
    if (auto over = side_overrun(seconds, run.first, run.end, tape.side_seconds())) {
      std::string who = tape.dat ? "the tape" : "side " + std::string(name.substr(5));
      d.overruns.push_back(overrun_message(who, *over, tape.side_seconds(), songs));
    }
  };

  // The pictures, before the sides so that their songs begin below the fold.
  auto picture_line = [&](std::string_view start, const Run& run) {
    if (!layout.picture || !one_album(run)) return;
    auto name = layout.picture(tracks, run.first, run.end);
    if (name && !name->empty() && start.size() + name->size() <= kMaxLineBytes) {
      out += std::string(start) + *name + "\n";
    }
  };

  if (tape.dat) {
    // The DAT shape keeps the cassette's tab line, up in its flap; moved
    // onto the title box's lower fold, the songs begin below the title.
    out += "set BottTab {BottTitle}\n";
    picture_line("picture ", whole);
    out += "full side\n";
    write_side("Tape", whole);
  } else {
    out += tab_line("left tab ", halves ? *album_a : "Side A", side_a);
    out += tab_line("right tab ", halves ? *album_b : "Side B", side_b);
    if (halves) {
      picture_line("left picture ", side_a);
      picture_line("right picture ", side_b);
    } else {
      picture_line("picture ", whole);
    }
    out += "left side\n";
    write_side("Side A", side_a);
    out += "right side\n";
    write_side("Side B", side_b);
  }
  return d;
}

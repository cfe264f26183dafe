// inlayer-import on collections as users keep them: the cover's header
// from all the tracks, the order of a folder of several albums, one album
// a side, and the tags, lengths and lists of every kind of file.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "fixtures.h"
#include "import_run.h"
#include "support.h"

namespace {

// Files named one by one keep their order, and name no collection.
struct Song {
  // Running time in whole seconds; tagged_wav turns it into seconds * 10 tenths, so 60 gives a
  // track of 1:00.
  long seconds;
  Tags tags;
  // Artists after tags.artist, each appended to the ARTIST tag as a value of its own; empty by
  // default, so most cases give only seconds and tags.
  std::vector<std::string> more_artists = {};
};

// The header: artist, title and date from every track, not some.
TEST(ImportCollections, HeaderFromEveryTrack) {
  // One collection: `what` labels failures, `options` go before the file names, `header` is the
  // expected header text, and songs_a and songs_b are the expected track lines of each side.
  struct Case {
    const char* what;
    std::vector<Song> songs;
    std::vector<std::string> options;
    std::string header, songs_a, songs_b;
  };
  // Fields follow Tags: title, artist, album, album artist, year, track, disc; ann has no title,
  // and each use gives it one through `with`.
  const Tags ann{"", "Ann", "Harbour", "", 2001, 0, 0};
  // Takes the Tags by value, so the base stays as it was and each call yields a copy with only the
  // title changed.
  auto with = [](Tags t, const std::string& title) {
    t.title = title;
    return t;
  };
  Tags bob{"Four", "Bob", "Elsewhere", "Bob", 2002, 0, 0};
  Tags no_year = with(ann, "Three");
  // A zero year is left out of the tag, so this track has no date and the second case's header has
  // no date line, though the other two tracks share 2001.
  no_year.year = 0;
  Tags with_album_artist = with(ann, "Three");
  // The only track with an album artist; the second case expects the header to name Ann and
  // Harbour all the same.
  with_album_artist.album_artist = "Ann";
  const Tags santana{"", "Santana", "Supernatural", "", 1999, 0, 0};
  Tags rob = with(santana, "Smooth");
  // Guest credits in two spellings; the third case expects each moved after the title as written,
  // with Santana alone as the header artist and the shared date kept.
  rob.artist = "Santana feat. Rob Thomas";
  Tags everlast = with(santana, "Put Your Lights On");
  everlast.artist = "Santana Featuring Everlast";
  // Same artist and year as the other Santana tracks but another album: the fourth case keeps the
  // date 1999, drops the title and prefixes each line with its artist.
  Tags elsewhere = rob;
  elsewhere.album = "Another";
  Tags duo = with(ann, "Together");
  // In the first case Ann holds three of four tracks, yet the header falls back to Various Artists
  // with no title or date, since Bob's album and year differ.
  const Case cases[] = {
      {"three by one artist and one by another, which alone has an album artist",
       {{60, with(ann, "One")}, {60, with(ann, "Two")}, {60, with(ann, "Three")}, {60, bob}},
       {},
       "full artist Various Artists\n",
       "doublesong Ann" + kDash + "One\t1:00\ndoublesong Ann" + kDash + "Two\t1:00\n",
       "doublesong Ann" + kDash + "Three\t1:00\ndoublesong Bob" + kDash + "Four\t1:00\n"},
      {"one album, one track without a year, one with an album artist",
       {{60, with(ann, "One")}, {60, no_year}, {60, with_album_artist}},
       {},
       "full artist Ann\nfull title Harbour\n",
       "doublesong One\t1:00\ndoublesong Three\t1:00\n",
       "doublesong Three\t1:00\n"},
      {"guests on one artist's album",
       {{60, with(santana, "Yaleo")}, {60, rob}, {60, everlast}},
       {},
       "full artist Santana\nfull title Supernatural\ndate 1999\n",
       "doublesong Yaleo\t1:00\ndoublesong Smooth (feat. Rob Thomas)\t1:00\n",
       "doublesong Put Your Lights On (Featuring Everlast)\t1:00\n"},
      {"guests, but not one album",
       {{60, with(santana, "Yaleo")}, {60, elsewhere}, {60, with(santana, "Maria Maria")}},
       {},
       "full artist Various Artists\ndate 1999\n",
       "doublesong Santana" + kDash + "Yaleo\t1:00\ndoublesong Santana feat. Rob Thomas" +
           kDash + "Smooth\t1:00\n",
       "doublesong Santana" + kDash + "Maria Maria\t1:00\n"},
      {"several artists in one tag",
       {{60, duo, {"Bob"}}, {60, duo, {"Bob"}}},
       {},
       "full artist Ann, Bob\nfull title Harbour\ndate 2001\n",
       "doublesong Together\t1:00\n",
       "doublesong Together\t1:00\n"},
      {"the command line wins",
       {{60, with(ann, "One")}, {60, bob}, {60, with(ann, "Two")}},
       {"--artist", "Various", "--title", "Mixed", "--date", "2020"},
       "full artist Various\nfull title Mixed\ndate 2020\n",
       "doublesong Ann" + kDash + "One\t1:00\ndoublesong Bob" + kDash + "Four\t1:00\n",
       "doublesong Ann" + kDash + "Two\t1:00\n"},
  };
  for (const Case& c : cases) {
    // A ScratchDir of its own for each case, so the numbering below starts again at 1.wav.
    ScratchDir dir;
    std::vector<std::string> args = c.options;
    // Names 1.wav, 2.wav and on follow the order of c.songs, each appended after the options, so
    // the command line lists the files in the order the case gives them.
    int n = 0;
    for (const Song& s : c.songs) {
      std::string name = dir.file(std::to_string(++n) + ".wav");
      tagged_wav(name, s.seconds, s.tags, s.more_artists);
      args.push_back(name);
    }
    RunResult r = import(args);
    EXPECT_EQ(r.err, "") << c.what;
    EXPECT_EQ(r.status, 0) << c.what;
    // Every song in these cases lasts exactly 60 s and takes one line, so a side's total is its
    // line count in minutes: songs_a with two lines gives 2:00.
    auto minutes = [](const std::string& songs) {
      return std::to_string(std::count(songs.begin(), songs.end(), '\n')) + ":00";
    };
    // Expected output is kC90, the case's header, kTabs, side A with its total, the fixed right
    // side line, then side B with its total, both out of 45:00.
    EXPECT_EQ(r.out, kC90 + c.header + kTabs + c.songs_a + "% Side A: " + minutes(c.songs_a) +
                         " of 45:00\nright side\n" + c.songs_b + "% Side B: " +
                         minutes(c.songs_b) + " of 45:00\n")
        << c.what;
  }
}

// A mixtape's title: the playlist's own name, else its file name; a
// playlist's #EXTALB and #EXTART give the album and album artist of the
// entries after them.
TEST(ImportCollections, PlaylistNamesAndAlbums) {
  // One directory for all three playlists; their names differ, so none overwrites another.
  ScratchDir dir;
  struct Case {
    std::string name, text, header;
  };
  // a.mp3 and b.mp3 are never written; the expected lines take artist, title and 1:00 from each
  // #EXTINF line, with no message. Titles come from #PLAYLIST, from the file name less .m3u, and
  // from #EXTALB.
  const Case cases[] = {
      {"summer.m3u",
       "#EXTM3U\n#PLAYLIST:Summer Mix\n#EXTINF:60,Ann - One\na.mp3\n#EXTINF:60,Bob - Two\nb.mp3\n",
       "full artist Various Artists\nfull title Summer Mix\n"},
      {"road trip.m3u", "#EXTINF:60,Ann - One\na.mp3\n#EXTINF:60,Bob - Two\nb.mp3\n",
       "full artist Various Artists\nfull title road trip\n"},
      {"album.m3u",
       "#EXTALB:Harbour\n#EXTART:Ann\n#EXTINF:60,Ann - One\na.mp3\n#EXTINF:60,Bob - Two\nb.mp3\n",
       "full artist Ann\nfull title Harbour\n"},
  };
  for (const Case& c : cases) {
    RunResult r = import({dir.write(c.name, c.text)});
    EXPECT_EQ(r.err, "") << c.name;
    EXPECT_EQ(r.status, 0) << c.name;
    // Only the album case names Ann in the header, and there Ann's track drops its artist prefix;
    // Bob's track keeps its prefix in all three.
    std::string one = c.header == "full artist Ann\nfull title Harbour\n" ? "One" : "Ann" + kDash + "One";
    EXPECT_EQ(r.out, kC90 + c.header + kTabs + "doublesong " + one +
                         "\t1:00\n% Side A: 1:00 of 45:00\nright side\ndoublesong Bob" + kDash +
                         "Two\t1:00\n% Side B: 1:00 of 45:00\n")
        << c.name;
  }
}

// A folder of two albums: each kept together, the albums in the order of
// their first file names; inside each by disc, track and name, untagged
// numbers last.
TEST(ImportCollections, FolderOfSeveralAlbums) {
  ScratchDir dir;
  std::filesystem::create_directories(dir.file("mixed"));
  // Each song is a 60 s WAV under mixed/ by Ann, with no year or album artist; disc and track are
  // taken in that order but stored at the end of the Tags.
  auto song = [&](const std::string& name, const std::string& title, const std::string& album,
                  unsigned disc, unsigned track) {
    tagged_wav(dir.file("mixed/" + name), 60, {title, "Ann", album, "", 0, track, disc});
  };
  // File names cross the tag order: a1.wav holds Beta track 2 while c1.wav holds Beta track 1.
  song("a1.wav", "Beta Two", "Beta", 0, 2);
  song("c1.wav", "Beta One", "Beta", 0, 1);
  song("b1.wav", "Alpha Two", "Alpha", 1, 2);
  song("b2.wav", "Alpha One", "Alpha", 1, 1);
  song("b0 bonus.wav", "Alpha Bonus", "Alpha", 1, 0);  // no track number
  song("b00.wav", "Alpha No Disc", "Alpha", 0, 1);     // no disc number
  // Only the folder is named, so the title becomes its name, mixed; all tracks share Ann, and with
  // no year there is no date line.
  RunResult r = import({dir.file("mixed")});
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.status, 0);
  // Beta comes first because a1.wav sorts before b0 bonus.wav, Alpha's first name; within Alpha,
  // disc 1 tracks 1 and 2 precede that disc's track 0, and the disc 0 track comes last.
  EXPECT_EQ(r.out, kC90 + "full artist Ann\nfull title mixed\n" + kTabs +
                       "doublesong Beta One\t1:00\n"
                       "doublesong Beta Two\t1:00\n"
                       "doublesong Alpha One\t1:00\n"
                       "% Side A: 3:00 of 45:00\n"
                       "right side\n"
                       "doublesong Alpha Two\t1:00\n"
                       "doublesong Alpha Bonus\t1:00\n"
                       "doublesong Alpha No Disc\t1:00\n"
                       "% Side B: 3:00 of 45:00\n");
}

// Two albums, one a side: --split chooses where side A ends; where each
// side is one album, the halves of the cover name their own.
TEST(ImportCollections, OneAlbumASide) {
  ScratchDir dir;
  std::filesystem::create_directories(dir.file("two"));
  // First Light: three Ann tracks of 300 s (5:00), numbered 1 to 3, year 2001, in files 1-1.wav to
  // 1-3.wav.
  for (unsigned i = 1; i <= 3; ++i) {
    tagged_wav(dir.file("two/1-" + std::to_string(i) + ".wav"), 300,
               {"Ann " + std::to_string(i), "Ann", "First Light", "", 2001, i, 0});
  }
  // Second Wind: two Bob tracks of 240 s (4:00), year 2002, in files that sort after Ann's.
  for (unsigned i = 1; i <= 2; ++i) {
    tagged_wav(dir.file("two/2-" + std::to_string(i) + ".wav"), 240,
               {"Bob " + std::to_string(i), "Bob", "Second Wind", "", 2002, i, 0});
  }
  // Track lines without an artist prefix, as they print when a side holds one album.
  const std::string ann = "doublesong Ann 1\t5:00\ndoublesong Ann 2\t5:00\n";
  const std::string bob = "doublesong Bob 1\t4:00\ndoublesong Bob 2\t4:00\n";
  const std::string halves =
      "left artist Ann\nright artist Bob\nleft title First Light\nright title Second Wind\n";
  // Header when albums share a side: artists and years differ, so no date; the title is the
  // folder's name.
  const std::string mixed = "full artist Various Artists\nfull title two\n";
  struct Case {
    std::vector<std::string> options;
    int status;
    std::string err, out;
  };
  // Balanced, side A holds two tracks (10:00 against 13:00); the only
  // album boundary is after the third (15:00 against 8:00).
  const Case cases[] = {
      {{},
       0,
       "",
       kC90 + mixed + kTabs + "doublesong Ann" + kDash + "Ann 1\t5:00\ndoublesong Ann" + kDash +
           "Ann 2\t5:00\n% Side A: 10:00 of 45:00\nright side\ndoublesong Ann" + kDash +
           "Ann 3\t5:00\ndoublesong Bob" + kDash + "Bob 1\t4:00\ndoublesong Bob" + kDash +
           "Bob 2\t4:00\n% Side B: 13:00 of 45:00\n"},
      {{"--split", "album"},
       0,
       "",
       kC90 + halves +
           "left tab First Light\nright tab Second Wind\nleft side\n" + ann +
           "doublesong Ann 3\t5:00\n% Side A: 15:00 of 45:00\nright side\n" + bob +
           "% Side B: 8:00 of 45:00\n"},
      {{"--split=3", "--side-times"},
       0,
       "",
       kC90 + halves +
           "left tab First Light (15:00)\nright tab Second Wind (8:00)\nleft side\n" + ann +
           "doublesong Ann 3\t5:00\n% Side A: 15:00 of 45:00\nright side\n" + bob +
           "% Side B: 8:00 of 45:00\n"},
      {{"--split", "1", "--side-times"},
       0,
       "",
       kC90 + mixed + "left tab Side A (5:00)\nright tab Side B (18:00)\nleft side\n" +
           "doublesong Ann" + kDash + "Ann 1\t5:00\n% Side A: 5:00 of 45:00\nright side\n" +
           "doublesong Ann" + kDash + "Ann 2\t5:00\ndoublesong Ann" + kDash +
           "Ann 3\t5:00\ndoublesong Bob" + kDash + "Bob 1\t4:00\ndoublesong Bob" + kDash +
           "Bob 2\t4:00\n% Side B: 18:00 of 45:00\n"},
      {{"--split", "9", "--title", "Both"},
       1,
       "inlayer-import: --split 9: there are only 5 tracks; side A holds them all\n",
       kC90 + "full artist Various Artists\nfull title Both\n" + kTabs + "doublesong Ann" + kDash +
           "Ann 1\t5:00\ndoublesong Ann" + kDash + "Ann 2\t5:00\ndoublesong Ann" + kDash +
           "Ann 3\t5:00\ndoublesong Bob" + kDash + "Bob 1\t4:00\ndoublesong Bob" + kDash +
           "Bob 2\t4:00\n% Side A: 23:00 of 45:00\nright side\n% Side B: 0:00 of 45:00\n"},
  };
  // --split album cuts at the album boundary; --split=3 gives the same cut by count, and
  // --side-times adds side times to the tabs; with --split 1 side B holds both albums, so the
  // header stays mixed; --split 9 exits 1 yet writes all 23:00 on side A.
  for (const Case& c : cases) {
    std::vector<std::string> args = c.options;
    // Every case reads the same five files, written once above the loop.
    args.push_back(dir.file("two"));
    RunResult r = import(args);
    EXPECT_EQ(r.err, c.err) << c.options.size();
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.out, c.out);
  }
}

}  // namespace

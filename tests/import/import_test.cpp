// inlayer-import run as a user runs it: fixtures made here (WAV files
// tagged through TagLib, folders, CUE sheets and playlists from data/),
// the description it writes, its messages and exit status.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "fixtures.h"
#include "import_run.h"
#include "support.h"

namespace {

std::string data(const std::string& name) {
  return read_file(source_path("tests/import/data/" + name));
}

// A multi-disc album in CD1/ and CD2/, beside files that are no tracks.
TEST(Import, MultiDiscFolderInDiscOrder) {
  ScratchDir dir;
  std::filesystem::create_directories(dir.file("album/CD1"));
  std::filesystem::create_directories(dir.file("album/CD2"));
  Tags tags{"", "Harbour Lights", "Live at the Hall", "Harbour Lights", 2021, 0, 0};
  auto song = [&](const std::string& name, const std::string& title, unsigned disc, unsigned track,
                  long tenths) {
    write_wav(dir.file("album/" + name), tenths);
    Tags t = tags;
    t.title = title;
    t.disc = disc;
    t.track = track;
    tag_wav(dir.file("album/" + name), t);
  };
  // Written out of order: the folder's order comes from the tags.
  song("CD2/02.wav", "Salt and Tar", 2, 2, 1904);  // 190.4 s rounds down
  song("CD1/01.wav", "Opening", 1, 1, 2000);
  song("CD2/01.wav", "Breakwater", 2, 1, 2995);  // 299.5 s rounds up
  song("CD1/02.wav", "Lanterns", 1, 2, 2500);
  dir.write("album/cover.jpg", "\xFF\xD8\xFF\xE0 not a picture either");
  dir.write("album/notes.txt", "recorded live\n");
  dir.write("album/CD1/.01.wav", "resource fork left by another system");
  dir.write("album/sheet.cue", "FILE \"x.wav\" WAVE\n  TRACK 01 AUDIO\n    INDEX 01 00:00:00\n");

  RunResult r = import({"--tape", "C60", dir.file("album")});
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out,
            "% Made by inlayer-import for a C60 cassette, two sides of 30:00\n"
            "full artist Harbour Lights\n"
            "full title Live at the Hall\n"
            "date 2021\n"
            "left tab Side A\nright tab Side B\n"
            // The album's cover.jpg above its discs' folders, named where
            // it lies, as the description goes to standard output.
            "picture " +
                dir.file("album/cover.jpg") +
                "\n"
                "left side\n"
                "doublesong Opening\t3:20\n"
                "doublesong Lanterns\t4:10\n"
                "% Side A: 7:30 of 30:00\n"
                "right side\n"
                "doublesong Breakwater\t5:00\n"
                "doublesong Salt and Tar\t3:10\n"
                "% Side B: 8:10 of 30:00\n");
}

// Untagged files: titles from the file names, numbers in names by value.
TEST(Import, UntaggedFolderByFileName) {
  ScratchDir dir;
  std::filesystem::create_directories(dir.file("tape"));
  write_wav(dir.file("tape/10 - outro.wav"), 300);
  write_wav(dir.file("tape/2 - verse.wav"), 1200);
  write_wav(dir.file("tape/1 - intro.wav"), 600);

  // No album: the folder's name is the title.
  RunResult r = import({dir.file("tape")});
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, kC90 + "full title tape\n" + kTabs +
                       "doublesong 1 - intro\t1:00\n"
                       "% Side A: 1:00 of 45:00\n"
                       "right side\n"
                       "doublesong 2 - verse\t2:00\n"
                       "doublesong 10 - outro\t0:30\n"
                       "% Side B: 2:30 of 45:00\n");
}

// Tags that try to break the language: control characters, a backslash,
// a title too long for a line, text that looks like a command, and Greek
// and Cyrillic. Files named on the command line keep that order.
TEST(Import, HostileTagsStayInsideTheirLines) {
  ScratchDir dir;
  std::string greek =
      "\xCE\xB5\xCE\xBB\xCE\xBB\xCE\xB7\xCE\xBD\xCE\xB9\xCE\xBA\xCE\xAC";     // ελληνικά
  std::string cyrillic = "\xD0\x9B\xD0\xB5\xD1\x82\xD0\xBD\xD0\xB8\xD0\xB9";  // Летний
  std::string lambdas;
  for (int i = 0; i < 300; ++i) lambdas += "\xCE\xBB";  // 600 bytes
  Tags common{"", "Ann", "(Live) {Demo}", "", 1999, 0, 0};
  auto song = [&](const std::string& name, const std::string& title, long seconds) {
    Tags t = common;
    t.title = title;
    tagged_wav(dir.file(name), seconds, t);
    return dir.file(name);
  };
  std::vector<std::string> args = {
      "--title",
      "Line\nBreak",
      "--noise",
      "Dolby B",
      song("z.wav", "Back\\slash\tTab", 100),
      song("y.wav", lambdas, 100),
      song("x.wav", "\r\nleft cover", 60),
      song("w.wav", "%not a comment", 60),
      song("v.wav", greek + " " + cyrillic + "\x01\xD0\xB4\xD0\xB5\xD0\xBD\xD1\x8C", 60),
  };
  RunResult r = import(args);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.status, 0);
  // The long title: 510 bytes less "doublesong ", the tab and "1:40"
  // leave 494, of which 245 lambdas and the ellipsis take 493. The split:
  // 3:20 and 3:00 (A with a third track would be 4:20).
  std::string cut;
  for (int i = 0; i < 245; ++i) cut += "\xCE\xBB";
  cut += "\xE2\x80\xA6";
  EXPECT_EQ(r.out, kC90 +
                       "full artist Ann\n"
                       "full title Line Break\n"
                       "date 1999\n"
                       "nr : Dolby B\n" +
                       kTabs +
                       "doublesong Back\\\\slash Tab\t1:40\n"
                       "doublesong " +
                       cut +
                       "\t1:40\n"
                       "% Side A: 3:20 of 45:00\n"
                       "right side\n"
                       "doublesong left cover\t1:00\n"
                       "doublesong %not a comment\t1:00\n"
                       "doublesong " +
                       greek + " " + cyrillic +
                       " \xD0\xB4\xD0\xB5\xD0\xBD\xD1\x8C\t1:00\n"
                       "% Side B: 3:00 of 45:00\n");
  std::size_t start = 0;
  while (start < r.out.size()) {
    std::size_t end = r.out.find('\n', start);
    EXPECT_LE(end - start, 510u) << r.out.substr(start, 40);
    start = end + 1;
  }
}

// The album from the sheet; track lengths from the INDEX 01 points, the last
// one's from the audio file the sheet names; a guest performer named on
// its song.
TEST(Import, CueSheet) {
  ScratchDir dir;
  dir.write("tidewater.cue", data("tidewater.cue"));
  write_wav(dir.file("tidewater.wav"), 9000);  // 15:00

  const std::string head = kC90 +
                           "full artist The Harbour Lights\n"
                           "full title Tidewater\n"
                           "date 1987\n" +
                           kTabs;
  // 4:12 less 0:00 is 252 s; 9:00:38 less 4:12:00 is 288.51 s; 15:00 less
  // 9:00:38 is 359.49 s. Without the audio file the last length is
  // unknown, and one line says so.
  struct Case {
    bool with_audio;
    std::string sides;
  };
  const Case cases[] = {
      {true,
       "doublesong Opening Tide\t4:12\n"
       "doublesong Lanterns\t4:49\n"
       "% Side A: 9:01 of 45:00\n"
       "right side\n"
       "doublesong Guest Choir \xE2\x80\x93 Fog Signal\t5:59\n"
       "% Side B: 5:59 of 45:00\n"},
      {false,
       "doublesong Opening Tide\t4:12\n"
       "% Side A: 4:12 of 45:00\n"
       "right side\n"
       "doublesong Lanterns\t4:49\n"
       "\tGuest Choir \xE2\x80\x93 Fog Signal\n"
       "% Side B: 4:49 of 45:00 (1 length unknown)\n"},
  };
  for (const Case& c : cases) {
    if (!c.with_audio) std::filesystem::remove(dir.file("tidewater.wav"));
    RunResult r = import({dir.file("tidewater.cue")});
    EXPECT_EQ(r.err, c.with_audio ? ""
                                   : "inlayer-import: " + dir.file("tidewater.cue") +
                                         ": tidewater.wav: no audio file of that name, nor of "
                                         "that name with another extension; the last track's "
                                         "length is unknown\n");
    EXPECT_EQ(r.status, c.with_audio ? 0 : 1);
    EXPECT_EQ(r.out, head + c.sides);
  }
}

// Playlists: a file's tags win over #EXTINF; a missing file with #EXTINF
// data is imported from it; a stream has no length; a missing file without
// #EXTINF is reported. A playlist saved in Latin-1 (windows-1252) is
// written as UTF-8.
TEST(Import, Playlists) {
  ScratchDir dir;
  std::filesystem::create_directories(dir.file("songs"));
  tagged_wav(dir.file("songs/real.wav"), 210, {"Real Song", "Ann", "", "", 0, 0, 0});
  struct Case {
    std::string name, err;
    int status;
    std::string out;
  };
  const Case cases[] = {
      {"mix.m3u8",
       ":9: missing/no-extinf.mp3: cannot read it (No such file or directory), and no #EXTINF "
       "line\n",
       1,
       "full artist Various Artists\nfull title mix\n" + kTabs +
           "doublesong Ann \xE2\x80\x93 Real Song\t3:30\n"
           "% Side A: 3:30 of 45:00\n"
           "right side\n"
           "doublesong Bj\xC3\xB6rk \xE2\x80\x93 J\xC3\xB3ga\t3:05\n"
           "\tStream Radio\n"
           "% Side B: 3:05 of 45:00 (1 length unknown)\n"},
      // One song names no artist: the artists differ.
      {"latin1.m3u", "", 0,
       "full artist Various Artists\nfull title latin1\n" + kTabs +
           "doublesong Mot\xC3\xB6rhead \xE2\x80\x93 Ace of Spades\t1:40\n"
           "% Side A: 1:40 of 45:00\n"
           "right side\n"
           "doublesong Caf\xC3\xA9 \xE2\x80\x9CNoir\xE2\x80\x9D\t1:01\n"
           "% Side B: 1:01 of 45:00\n"},
  };
  for (const Case& c : cases) {
    RunResult r = import({dir.write(c.name, data(c.name))});
    EXPECT_EQ(r.err, c.err.empty() ? "" : "inlayer-import: " + dir.file(c.name) + c.err);
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.out, kC90 + c.out);
  }
}

// #EXTINF data stands in for a missing file without complaint; a listed
// file that is there but is no audio is bad input even with #EXTINF data:
// named in one line, its #EXTINF line used, status 1.
TEST(Import, PlaylistEntriesThatAreNoAudio) {
  ScratchDir dir;
  std::filesystem::create_directories(dir.file("folder.mp3"));
  dir.write("notes.mp3", "these are notes, not audio\n");
  dir.write("list.m3u",
            "#EXTINF:61,Ann - Notes\nnotes.mp3\n"
            "#EXTINF:62,Bob - Folder\nfolder.mp3\n"
            "#EXTINF:63,Cy - Gone\ngone.mp3\n");
  RunResult r = import({dir.file("list.m3u")});
  const std::string p = "inlayer-import: " + dir.file("list.m3u");
  EXPECT_EQ(r.err, p + ":2: notes.mp3: not an audio file; its #EXTINF line is used\n" + p +
                       ":4: folder.mp3: not a regular file; its #EXTINF line is used\n");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, kC90 + "full artist Various Artists\nfull title list\n" + kTabs +
                       "doublesong Ann \xE2\x80\x93 Notes\t1:01\n"
                       "doublesong Bob \xE2\x80\x93 Folder\t1:02\n"
                       "% Side A: 2:03 of 45:00\n"
                       "right side\n"
                       "doublesong Cy \xE2\x80\x93 Gone\t1:03\n"
                       "% Side B: 1:03 of 45:00\n");
}

// A file:// location names its file with %XX escapes; a title taken from
// the file name reads as the name on disk, read or missing.
TEST(Import, FileUrlTitlesReadAsTheFileName) {
  ScratchDir dir;
  write_wav(dir.file("My Song.wav"), 610);
  dir.write("urls.m3u8", "#EXTM3U\n#EXTINF:61,\nfile://" + dir.file("My%20Song.wav") +
                             "\n#EXTINF:62,\nfile://" + dir.file("Gone%20Song%21.wav") + "\n");
  RunResult r = import({dir.file("urls.m3u8")});
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, kC90 + "full title urls\n" + kTabs +
                       "doublesong My Song\t1:01\n"
                       "% Side A: 1:01 of 45:00\n"
                       "right side\n"
                       "doublesong Gone Song!\t1:02\n"
                       "% Side B: 1:02 of 45:00\n");
}

// Tracks that do not fit: everything is written, the overrun reported.
TEST(Import, Overruns) {
  ScratchDir dir;
  tagged_wav(dir.file("long.wav"), 1500, {"Long One", "", "", "", 0, 0, 0});
  tagged_wav(dir.file("short.wav"), 60, {"Short One", "", "", "", 0, 0, 0});
  RunResult r = import({"--tape", "C46", dir.file("long.wav"), dir.file("short.wav")});
  EXPECT_EQ(r.err, "inlayer-import: side A runs 2:00 over 23:00: track 1 (Long One)\n");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "% Made by inlayer-import for a C46 cassette, two sides of 23:00\n" +
                       kTabs +
                       "doublesong Long One\t25:00\n"
                       "% Side A: 25:00 of 23:00\n"
                       "right side\n"
                       "doublesong Short One\t1:00\n"
                       "% Side B: 1:00 of 23:00\n");

  // A DAT has one side; the tracks that end past it are named.
  std::vector<std::string> args = {"--dat", "60", "-o", dir.file("dat.cov")};
  for (const char* name : {"a", "b", "c", "d"}) {
    tagged_wav(dir.file(std::string(name) + ".wav"), 1500, {name, "", "", "", 0, 0, 0});
    args.push_back(dir.file(std::string(name) + ".wav"));
  }
  r = import(args);
  EXPECT_EQ(r.err, "inlayer-import: the tape runs 40:00 over 1:00:00: tracks 3-4 (c, d)\n");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(read_file(dir.file("dat.cov")),
            "%%Cover: DAT\n"
            "% Made by inlayer-import for a DAT tape of 60 minutes\n"
            "set BottTab {BottTitle}\n"
            "full side\n"
            "doublesong a\t25:00\n"
            "doublesong b\t25:00\n"
            "doublesong c\t25:00\n"
            "doublesong d\t25:00\n"
            "% Tape: 1:40:00 of 1:00:00\n");
}

// Files that are not what they claim: each named in one line, the rest
// imported, status 1; nothing hangs on a pipe.
TEST(Import, BadFilesAreReportedAndSkipped) {
  ScratchDir dir;
  std::filesystem::create_directories(dir.file("folder/sub.wav"));
  tagged_wav(dir.file("folder/good.wav"), 60, {"Good", "", "", "", 0, 1, 0});
  dir.write("folder/empty.wav", "");
  write_wav(dir.file("whole.wav"), 100);
  dir.write("folder/truncated.wav", read_file(dir.file("whole.wav")).substr(0, 20));
  dir.write("folder/notes.mp3", "these are notes, not audio\n");
  ASSERT_EQ(mkfifo(dir.file("folder/pipe.flac").c_str(), 0600), 0);
  ASSERT_EQ(mkfifo(dir.file("pipe.wav").c_str(), 0600), 0);
  std::filesystem::create_symlink(dir.file("nowhere.wav"), dir.file("dangling.wav"));
  dir.write("broken.cue", "this is not\n\"a sheet\n");
  dir.write("empty.m3u", "");
  dir.write("binary.m3u8", std::string("\x7F"
                                       "ELF\x02\x01\x01\0\0\0missing.mp3\n",
                                       22));
  dir.write("windows.m3u", std::string("\xFF\xFEs\0o\0n\0g\0.\0m\0p\0"
                                       "3\0",
                                       18));

  RunResult r = import({dir.file("folder"), dir.file("pipe.wav"), dir.file("dangling.wav"),
                        dir.file("missing.wav"), dir.file("broken.cue"), dir.file("empty.m3u"),
                        dir.file("binary.m3u8"), dir.file("windows.m3u")});
  EXPECT_FALSE(r.timed_out);
  EXPECT_EQ(r.status, 1);
  const std::string p = "inlayer-import: " + dir.path() + "/";
  for (const std::string& line : {
           p + "folder/empty.wav: not an audio file\n",
           p + "folder/truncated.wav: not an audio file\n",
           p + "folder/notes.mp3: not an audio file\n",
           p + "folder/pipe.flac: not a regular file\n",
           p + "pipe.wav: not a regular file\n",
           p + "dangling.wav: cannot read it (No such file or directory)\n",
           p + "missing.wav: cannot read it (No such file or directory)\n",
           p + "broken.cue: not a CUE sheet that can be read\n",
           p + "empty.m3u: no tracks in it\n",
           p + "binary.m3u8: not a text file\n",
           p + "windows.m3u: UTF-16 text; save it as UTF-8\n",
       }) {
    EXPECT_NE(r.err.find(line), std::string::npos) << line << "in:\n" << r.err;
  }
  EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 11) << r.err;
  EXPECT_EQ(r.out, kC90 + kTabs +
                       "doublesong Good\t1:00\n"
                       "% Side A: 1:00 of 45:00\n"
                       "right side\n"
                       "% Side B: 0:00 of 45:00\n");
}

// A folder that cannot be listed is named in one line; the folders beside
// it are still read, whatever order the folder lists them in. Root may
// list any folder, so as root the importer runs without that capability.
TEST(Import, UnreadableFolderIsReportedAndTheRestImported) {
  ScratchDir dir;
  for (int i = 1; i <= 8; ++i) {
    std::string part = "album/part" + std::to_string(i);
    std::filesystem::create_directories(dir.file(part));
    tagged_wav(dir.file(part + "/song.wav"), 60 * i,
               {"Song " + std::to_string(i), "", "", "", 0, 0, 0});
  }
  std::filesystem::create_directories(dir.file("album/locked"));
  tagged_wav(dir.file("album/locked/song.wav"), 60, {"Locked", "", "", "", 0, 0, 0});

  std::vector<std::string> args = {IMPORT_BIN, dir.file("album")};
  if (geteuid() == 0) {
    const std::vector<std::string> unprivileged = {
        "/usr/bin/setpriv", "--bounding-set=-dac_override,-dac_read_search", "--"};
    ASSERT_EQ(access(unprivileged[0].c_str(), X_OK), 0) << "as root, this test needs setpriv";
    args.insert(args.begin(), unprivileged.begin(), unprivileged.end());
  }
  std::filesystem::permissions(dir.file("album/locked"), std::filesystem::perms::none);
  RunResult r = run_program(args, "", "", 60);
  std::filesystem::permissions(dir.file("album/locked"), std::filesystem::perms::owner_all);

  EXPECT_EQ(r.err, "inlayer-import: " + dir.file("album/locked") +
                       ": cannot read it (Permission denied)\n");
  EXPECT_EQ(r.status, 1);
  // Eight songs of 1 to 8 minutes, 36:00 in all: after six, both sides run
  // 21:00 at most, as after five; the tie puts six on side A.
  EXPECT_EQ(r.out, kC90 + "full title album\n" + kTabs +
                       "doublesong Song 1\t1:00\n"
                       "doublesong Song 2\t2:00\n"
                       "doublesong Song 3\t3:00\n"
                       "doublesong Song 4\t4:00\n"
                       "doublesong Song 5\t5:00\n"
                       "doublesong Song 6\t6:00\n"
                       "% Side A: 21:00 of 45:00\n"
                       "right side\n"
                       "doublesong Song 7\t7:00\n"
                       "doublesong Song 8\t8:00\n"
                       "% Side B: 15:00 of 45:00\n");
}

TEST(Import, NothingToImportWritesNothing) {
  ScratchDir dir;
  std::filesystem::create_directories(dir.file("empty"));
  RunResult r = import({"-o", dir.file("out.cov"), dir.file("empty")});
  EXPECT_EQ(r.err, "inlayer-import: " + dir.file("empty") +
                       ": no audio files in this folder\n"
                       "inlayer-import: nothing to import; nothing written\n");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "");
  EXPECT_FALSE(file_exists(dir.file("out.cov")));
}

TEST(Import, CommandLine) {
  ScratchDir dir;
  tagged_wav(dir.file("a.wav"), 60, {"A", "", "", "", 0, 0, 0});
  dir.write("list.m3u", "a.wav\n");
  dir.write("sheet.cue", "FILE \"a.wav\" WAVE\n  TRACK 01 AUDIO\n    INDEX 01 00:00:00\n");
  const std::string a = dir.file("a.wav");
  const std::string wav_bytes = read_file(a);
  const std::string read_for_cover =
      "inlayer-import: " + a + " is an audio file read for the cover; it is left as it is\n";
  // A windows-1252 sheet names its file in that encoding; on disk the name
  // is UTF-8.
  tagged_wav(dir.file("caf\xC3\xA9.wav"), 60, {"C", "", "", "", 0, 0, 0});
  dir.write("latin1.cue", "FILE \"caf\xE9.wav\" WAVE\n  TRACK 01 AUDIO\n    INDEX 01 00:00:00\n");
  const std::string cafe = dir.file("caf\xC3\xA9.wav");
  const std::string cafe_bytes = read_file(cafe);
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string err;
  };
  const std::string see = " (see inlayer-import --help)\n";
  const Case cases[] = {
      {{}, 2, "inlayer-import: no SOURCE given" + see},
      {{"-x", a}, 2, "inlayer-import: unknown option -x" + see},
      {{"--versions", a}, 2, "inlayer-import: unknown option --versions" + see},
      {{"--tape", "D90", a},
       2,
       "inlayer-import: --tape takes C and minutes (C46, C60, C90, C120) or minutes from 1 to "
       "9999, not D90" +
           see},
      {{"--split", "side", a},
       2,
       "inlayer-import: --split takes balance, album or a track number, not side" + see},
      {{"--split", "0", a},
       2,
       "inlayer-import: --split takes balance, album or a track number, not 0" + see},
      {{"--dat", "0", a}, 2, "inlayer-import: --dat takes minutes from 1 to 9999, not 0" + see},
      {{a, "--title"}, 2, "inlayer-import: --title needs a value" + see},
      {{"-o", dir.file("list.m3u"), dir.file("list.m3u")},
       2,
       "inlayer-import: " + dir.file("list.m3u") + " is one of the sources; it is left as it is\n"},
      // An audio file reached through a playlist, a folder or a CUE sheet.
      {{"-o", a, dir.file("list.m3u")}, 2, read_for_cover},
      {{"-o", a, dir.path()}, 2, read_for_cover},
      {{"-o", a, dir.file("sheet.cue")}, 2, read_for_cover},
      {{"-o", cafe, dir.file("latin1.cue")},
       2,
       "inlayer-import: " + cafe + " is an audio file read for the cover; it is left as it is\n"},
      {{"--tape=c60", "--title=", "--date", "", "--", a}, 0, ""},
      {{"-o" + dir.file("glued.cov"), a}, 0, ""},
  };
  for (const Case& c : cases) {
    RunResult r = import(c.args);
    EXPECT_EQ(r.status, c.status) << r.err;
    EXPECT_EQ(r.err, c.err);
  }
  EXPECT_EQ(read_file(dir.file("list.m3u")), "a.wav\n");
  EXPECT_EQ(read_file(a), wav_bytes);
  EXPECT_EQ(read_file(cafe), cafe_bytes);
  EXPECT_EQ(read_file(dir.file("glued.cov")).substr(0, 2), "% ");

  RunResult help = import({"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.out.substr(0, 42), "Usage: inlayer-import [options] SOURCE...\n");
}

}  // namespace

namespace {

// The README's examples: the playlists in examples/ give the descriptions
// beside them, command for command as the README shows them.
TEST(Import, ReadmeExamples) {
  ScratchDir dir;
  struct Case {
    std::vector<std::string> options;
    const char* name;
  };
  const Case cases[] = {
      {{"--tape", "C60", "--title", "Tidewater", "--date", "1987", "--noise", "Dolby B"},
       "tidewater"},
      {{"--tape", "C46", "--split", "album", "--side-times"}, "two-albums"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = c.options;
    const std::string name = c.name;
    args.insert(args.end(), {"-o", dir.file(name + ".cov"), source_path("examples/" + name + ".m3u8")});
    RunResult r = import(args);
    EXPECT_EQ(r.err, "") << name;
    EXPECT_EQ(r.status, 0) << name;
    EXPECT_EQ(read_file(dir.file(name + ".cov")), read_file(source_path("examples/" + name + ".cov")));
  }
  // The two albums' pictures: the cover.jpg in the folder that the
  // playlist names for each album's files (the files are not there),
  // written beside the description under the names it gives them, and the
  // same as those shipped beside the example.
  for (const auto& [written, album] : {std::pair{"two-albums.jpg", "first-light"},
                                       std::pair{"two-albums-2.jpg", "second-wind"}}) {
    const std::string cover = read_file(source_path("examples/" + std::string(album) + "/cover.jpg"));
    EXPECT_FALSE(cover.empty()) << album;
    EXPECT_EQ(read_file(dir.file(written)), cover) << written;
    EXPECT_EQ(read_file(source_path(std::string("examples/") + written)), cover) << written;
  }
}

}  // namespace

// inlayer-import on every kind of file users have: WAV files tagged with
// RIFF INFO, variable bit rate MP3 without a length header, CUE sheets
// that name a file since compressed, disc images beside their sheets, and
// PLS, XSPF and nested playlists.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "fixtures.h"
#include "import_run.h"
#include "support.h"

namespace {

// Tags in RIFF INFO, as recorders write them; and an MP3 of 2,500 frames
// of 24 ms (1:00) whose first frame is 128 kbit/s and the rest 32: an
// estimate from the first frame would give a quarter of its length.
TEST(ImportFileKinds, InfoTagsAndVariableBitRate) {
  ScratchDir dir;
  write_wav_with_info(dir.file("take.wav"), 900,
                      {{"INAM", "Field Recording"}, {"IART", "Ann"}, {"IPRD", "Outdoors"}});
  write_mp3(dir.file("vbr.mp3"), 2500, 128, 32, {"Variable", "Ann", "Outdoors", "", 0, 0, 0});
  RunResult r = import({dir.file("take.wav"), dir.file("vbr.mp3")});
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, kC90 + "full artist Ann\nfull title Outdoors\n" + kTabs +
                       "doublesong Field Recording\t1:30\n% Side A: 1:30 of 45:00\n"
                       "right side\ndoublesong Variable\t1:00\n% Side B: 1:00 of 45:00\n");
}

// A sheet whose FILE is a WAV since compressed finds the file of the same
// name; a folder of a disc image and its sheet reads as the sheet's tracks;
// an unquoted TITLE keeps all its words.
TEST(ImportFileKinds, CueSheetsAndDiscImages) {
  ScratchDir dir;
  std::filesystem::create_directories(dir.file("rip"));
  const std::string sheet =
      "PERFORMER The Harbour Lights\nTITLE Live at the Hall\n"
      "FILE \"Range.wav\" WAVE\n"
      "  TRACK 01 AUDIO\n    TITLE Opening Tide\n    INDEX 01 00:00:00\n"
      "  TRACK 02 AUDIO\n    TITLE \"Fog Signal\"\n    INDEX 01 04:00:00\n";
  dir.write("rip/Range.cue", sheet);
  write_flac(dir.file("rip/Range.flac"), 600);
  dir.write("rip/Range.log", "ripping log\n");  // the same name, but no audio
  const std::string head = kC90 + "full artist The Harbour Lights\nfull title Live at the Hall\n";
  const std::string body = kTabs + "doublesong Opening Tide\t4:00\n% Side A: 4:00 of 45:00\n"
                                   "right side\ndoublesong Fog Signal\t6:00\n"
                                   "% Side B: 6:00 of 45:00\n";
  const std::string note = "inlayer-import: " + dir.file("rip/Range.cue") +
                           ": Range.wav is not there; " + dir.file("rip/Range.flac") +
                           " is used\n";
  for (const std::string& source : {dir.file("rip/Range.cue"), dir.file("rip")}) {
    RunResult r = import({source});
    EXPECT_EQ(r.err, note) << source;
    EXPECT_EQ(r.status, 0) << source;
    EXPECT_EQ(r.out, head + body) << source;
  }
}

// PLS and XSPF playlists read like M3U; a nested playlist is followed, a
// loop is not; a kind of list that cannot be read is called that; %XX in a
// relative path, and lines ended by CR alone.
TEST(ImportFileKinds, Playlists) {
  ScratchDir dir;
  std::filesystem::create_directories(dir.file("music"));
  tagged_wav(dir.file("music/My Song.wav"), 61, {"Tagged", "Ann", "", "", 0, 0, 0});
  dir.write("inner.m3u", "#EXTINF:62,Bob - Inner\ngone.mp3\n");
  const std::string p = "inlayer-import: " + dir.path() + "/";
  struct Case {
    std::string name, text;
    int status;
    std::string err, out;
  };
  const std::string tagged = "doublesong Ann" + kDash + "Tagged\t1:01\n";
  const Case cases[] = {
      {"list.pls",
       "[playlist]\r\nFile1=music/My Song.wav\r\nTitle1=Not Used\r\nLength1=61\r\n"
       "File2=gone.mp3\r\nTitle2=Cy - Gone\r\nLength2=63\r\nFile3=none.mp3\r\n"
       "NumberOfEntries=3\r\nVersion=2\r\n",
       1, p + "list.pls:8: none.mp3: cannot read it (No such file or directory), and no title or "
              "length\n",
       kC90 + "full artist Various Artists\nfull title list\n" + kTabs + tagged +
           "% Side A: 1:01 of 45:00\nright side\ndoublesong Cy" + kDash +
           "Gone\t1:03\n% Side B: 1:03 of 45:00\n"},
      {"mix.xspf",
       "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
       "<playlist version=\"1\" xmlns=\"http://xspf.org/ns/0/\">\n"
       "  <title>Night &amp; Day</title>\n  <trackList>\n"
       "    <track><location>music/My%20Song.wav</location></track>\n"
       "    <track><location>file:///nowhere/gone.ogg</location><title>Gone</title>"
       "<creator>Cy</creator><duration>63400</duration></track>\n"
       "  </trackList>\n</playlist>\n",
       0, "",
       kC90 + "full artist Various Artists\nfull title Night & Day\n" + kTabs + tagged +
           "% Side A: 1:01 of 45:00\nright side\ndoublesong Cy" + kDash +
           "Gone\t1:03\n% Side B: 1:03 of 45:00\n"},
      {"broken.xspf", "<playlist><trackList>\n<track>\n</playlist>\n", 1,
       p + "broken.xspf: not an XSPF playlist that can be read (line 3: mismatched tag)\n",
       ""},
      {"outer.m3u", "#EXTM3U\rmusic/My%20Song.wav\rinner.m3u\router.m3u\rold.wpl\r", 1,
       p + "outer.m3u:4: outer.m3u: a playlist already being read; not followed again\n" + p +
           "outer.m3u:5: old.wpl: a WPL playlist, a kind that cannot be read (save it as M3U, "
           "PLS or XSPF), and no #EXTINF line\n",
       kC90 + "full artist Various Artists\nfull title outer\n" + kTabs + tagged +
           "% Side A: 1:01 of 45:00\nright side\ndoublesong Bob" + kDash +
           "Inner\t1:02\n% Side B: 1:02 of 45:00\n"},
      {"old.wpl", "<?wpl version=\"1.0\"?><smil></smil>\n", 1,
       p + "old.wpl: a WPL playlist, a kind that cannot be read (save it as M3U, PLS or XSPF)\n",
       ""},
  };
  for (const Case& c : cases) {
    RunResult r = import({dir.write(c.name, c.text)});
    EXPECT_EQ(r.err, c.err + (c.out.empty() ? "inlayer-import: nothing to import; nothing written\n"
                                            : ""))
        << c.name;
    EXPECT_EQ(r.status, c.status) << c.name;
    EXPECT_EQ(r.out, c.out) << c.name;
  }
}

}  // namespace

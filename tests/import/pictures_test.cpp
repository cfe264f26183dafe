// inlayer-import and album art: the picture found in the files' tags or
// beside them, written beside the description and named on its front.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "fixtures.h"
#include "import_run.h"
#include "support.h"

namespace {

namespace fs = std::filesystem;

// Pictures as the importer tells them, by their first bytes.
const std::string kJpeg = "\xFF\xD8\xFF\xE0 a front cover";
// The explicit length of 8 keeps exactly the eight bytes of the PNG signature before the text, so
// the importer must tell this one apart from the others by these leading bytes alone.
const std::string kPng = std::string("\x89PNG\r\n\x1A\n", 8) + " a front cover";
const std::string kGif = "GIF89a a front cover";
// This has the same leading bytes as kJpeg but different contents, so a test can tell which
// picture was chosen, or that a file already there was kept rather than overwritten.
const std::string kOther = "\xFF\xD8\xFF\xE0 another picture";

// Every song shares one artist, year and album, which is why the expected description carries full
// artist, full title and date lines.
Tags song(const std::string& title, unsigned track, const std::string& album = "Tidewater") {
  return {title, "Harbour Lights", album, "", 2020, track, 0};
}

// Two MP3 songs of a minute each in `folder`, One and Two, holding the
// pictures given.
void mp3_album(const ScratchDir& dir, const std::string& folder, const std::vector<EmbeddedArt>& one,
               const std::vector<EmbeddedArt>& two, const std::string& album = "Tidewater") {
  // The folder is made first because the MP3 files are written inside it.
  fs::create_directories(dir.file(folder));
  // 2500 frames of 24 ms: one minute.
  write_mp3(dir.file(folder + "/One.mp3"), 2500, 32, 32, song("One", 1, album));
  write_mp3(dir.file(folder + "/Two.mp3"), 2500, 32, 32, song("Two", 2, album));
  // Pictures are added only when some are given, so an empty list leaves that song with no picture
  // in its tags.
  if (!one.empty()) add_mp3_pictures(dir.file(folder + "/One.mp3"), one);
  if (!two.empty()) add_mp3_pictures(dir.file(folder + "/Two.mp3"), two);
}

// The description of that album, with `pictures` (lines) before its sides.
std::string tidewater(const std::string& pictures) {
  // The two one-minute songs fall one to a side; the picture lines go after the tab lines and
  // before "left side", which is where the importer writes them.
  return kC90 +
         "full artist Harbour Lights\nfull title Tidewater\ndate 2020\n"
         "left tab Side A\nright tab Side B\n" +
         pictures +
         "left side\ndoublesong One\t1:00\n% Side A: 1:00 of 45:00\n"
         "right side\ndoublesong Two\t1:00\n% Side B: 1:00 of 45:00\n";
}

// Written to out/tape.cov: the picture beside it, named after it.
TEST(ImportPictures, BesideTheDescription) {
  struct Case {
    const char* what;
    // Each case runs in a fresh ScratchDir, so nothing one case writes into out/ is seen by the
    // next.
    std::function<void(const ScratchDir&)> make;  // the album in album/, files in out/
    std::vector<std::string> options;
    std::string pictures;                       // the picture lines
    std::map<std::string, std::string> files;   // out/'s files beside tape.cov, with their bytes
    std::string err;                            // after "inlayer-import: ", DIR for the folder
  };
  // The first number of each picture is its ID3v2 or FLAC picture type: 3 is the front cover, 4
  // the back cover, and 8 some other kind. The cases show that a front cover wins whatever its
  // place, and that any picture serves when there is no front cover.
  const Case cases[] = {
      {"the front cover, though a back cover comes first",
       [](const ScratchDir& d) { mp3_album(d, "album", {{4, kOther}, {3, kPng}}, {}); },
       {},
       "picture tape.png\n",
       {{"tape.png", kPng}},
       ""},
      {"any picture where none is the front cover, in a later file",
       [](const ScratchDir& d) { mp3_album(d, "album", {}, {{8, kJpeg}}); },
       {},
       "picture tape.jpg\n",
       {{"tape.jpg", kJpeg}},
       ""},
      {"a front cover in a later file before another picture in the first",
       [](const ScratchDir& d) { mp3_album(d, "album", {{8, kOther}}, {{3, kJpeg}}); },
       {},
       "picture tape.jpg\n",
       {{"tape.jpg", kJpeg}},
       ""},
      {"a FLAC picture block",
       [](const ScratchDir& d) {
         fs::create_directories(d.file("album"));
         write_flac(d.file("album/One.flac"), 60);
         write_flac(d.file("album/Two.flac"), 60);
         tag_flac(d.file("album/One.flac"), song("One", 1), {});
         // Only the second file holds a picture, so the search must go past a first file that has
         // none.
         tag_flac(d.file("album/Two.flac"), song("Two", 2), {{3, kJpeg}});
       },
       {},
       "picture tape.jpg\n",
       {{"tape.jpg", kJpeg}},
       ""},
      {"Cover.JPG beside the files, a PNG by its bytes",
       [](const ScratchDir& d) {
         mp3_album(d, "album", {}, {});
         // The name says JPG but the bytes say PNG; the bytes decide, so the picture is written as
         // tape.png.
         d.write("album/Cover.JPG", kPng);
       },
       {},
       "picture tape.png\n",
       {{"tape.png", kPng}},
       ""},
      {"the tags' picture before a folder.png",
       [](const ScratchDir& d) {
         mp3_album(d, "album", {{3, kJpeg}}, {});
         // A picture in the tags is preferred to a picture file lying beside the songs.
         d.write("album/folder.png", kPng);
       },
       {},
       "picture tape.jpg\n",
       {{"tape.jpg", kJpeg}},
       ""},
      {"a file of the picture's name is kept",
       [](const ScratchDir& d) {
         mp3_album(d, "album", {{3, kJpeg}}, {});
         // A different tape.jpg already in out/ is left alone, and the picture takes the next free
         // name, tape-2.jpg.
         d.write("out/tape.jpg", kOther);
       },
       {},
       "picture tape-2.jpg\n",
       {{"tape.jpg", kOther}, {"tape-2.jpg", kJpeg}},
       ""},
      {"a file that holds the same picture is named again",
       [](const ScratchDir& d) {
         mp3_album(d, "album", {{3, kJpeg}}, {});
         // When the bytes are the same, the existing tape.jpg is named again and no second copy
         // appears.
         d.write("out/tape.jpg", kJpeg);
       },
       {},
       "picture tape.jpg\n",
       {{"tape.jpg", kJpeg}},
       ""},
      {"--no-picture",
       [](const ScratchDir& d) {
         mp3_album(d, "album", {{3, kJpeg}}, {});
         // With --no-picture, neither the tagged picture nor cover.jpg is used, so out/ holds only
         // the description.
         d.write("album/cover.jpg", kJpeg);
       },
       {"--no-picture"},
       "",
       {},
       ""},
      {"a GIF in the tags and nothing beside",
       [](const ScratchDir& d) { mp3_album(d, "album", {{3, kGif}}, {}); },
       {},
       "",
       {},
       "DIR/album/One.mp3: its picture is a GIF picture, not a JPEG, PNG or EPS picture; the "
       "cover has none\n"},
      {"a cover.jpg that is no picture, then a front.png",
       [](const ScratchDir& d) {
         mp3_album(d, "album", {}, {});
         d.write("album/cover.jpg", "a text file");
         // The bad cover.jpg is reported and skipped and the search goes on to front.png; the
         // message makes the status 1.
         d.write("album/front.png", kPng);
       },
       {},
       "picture tape.png\n",
       {{"tape.png", kPng}},
       "DIR/album/cover.jpg: not a JPEG, PNG or EPS picture; left out\n"},
      {"a cover.jpg over 50 MB",
       [](const ScratchDir& d) {
         mp3_album(d, "album", {}, {});
         // The file is padded to (50 << 20) + 1 = 52428801 bytes, one byte past 50 MB, while it
         // still starts with JPEG bytes.
         fs::resize_file(d.write("album/cover.jpg", kJpeg), (50u << 20) + 1);
       },
       {},
       "",
       {},
       "DIR/album/cover.jpg: larger than 50 MB, too large for a cover picture; left out\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchDir dir;
    fs::create_directories(dir.file("out"));
    c.make(dir);
    // -o comes before the case's options and the folder comes last, so every case shares the same
    // shape of command line.
    std::vector<std::string> args = {"-o", dir.file("out/tape.cov")};
    args.insert(args.end(), c.options.begin(), c.options.end());
    args.push_back(dir.file("album"));
    RunResult r = import(args);
    std::string err = c.err;
    // Every DIR in the expected message becomes the scratch folder's path, the only part that
    // changes from run to run.
    for (std::size_t at; (at = err.find("DIR")) != std::string::npos;) err.replace(at, 3, dir.path());
    // The prefix is added only to a message that is there, so a case expecting silence still
    // compares against an empty string.
    if (!err.empty()) err = "inlayer-import: " + err;
    EXPECT_EQ(r.err, err);
    // Any message means status 1; a run with no message must exit 0.
    EXPECT_EQ(r.status, err.empty() ? 0 : 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(read_file(dir.file("out/tape.cov")), tidewater(c.pictures));
    std::map<std::string, std::string> files;
    // Every file in out/ except the description is collected, so a picture written under an
    // unexpected name, or one too many, makes the maps differ.
    for (const auto& entry : fs::directory_iterator(dir.file("out"))) {
      std::string name = entry.path().filename().string();
      if (name != "tape.cov") files[name] = read_file(entry.path().string());
    }
    EXPECT_EQ(files, c.files);
  }
}

// To standard output: a picture file is named where it lies; one from the
// tags is written to the current folder, named after the album.
TEST(ImportPictures, ToStandardOutput) {
  ScratchDir dir;
  mp3_album(dir, "with file", {}, {});
  dir.write("with file/folder.jpg", kJpeg);
  // The importer runs in the scratch folder, which serves as its current folder.
  RunResult r = import({dir.file("with file")}, dir.path());
  EXPECT_EQ(r.err, "");
  // A picture file beside the songs is not copied; its own full path is named.
  EXPECT_EQ(r.out, tidewater("picture " + dir.file("with file/folder.jpg") + "\n"));

  // The album name has a slash, which cannot appear in a file name; the picture is named Salt-Tar
  // instead.
  mp3_album(dir, "tagged", {{3, kPng}}, {}, "Salt/Tar");
  dir.write("Salt-Tar.png", kOther);  // not overwritten
  fs::create_directories(dir.file("cwd"));
  // The run without a picture gives the baseline; the picture run must differ from it only by one
  // line.
  r = import({"--no-picture", dir.file("tagged")}, dir.path());
  const std::string without = r.out;
  EXPECT_EQ(without.find("picture"), std::string::npos);
  r = import({dir.file("tagged")}, dir.path());
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.status, 0);
  std::string expected = without;
  // The picture line is expected just before "left side", after the tabs.
  expected.insert(expected.find("left side\n"), "picture Salt-Tar-2.png\n");
  EXPECT_EQ(r.out, expected);
  EXPECT_EQ(read_file(dir.file("Salt-Tar.png")), kOther);
  EXPECT_EQ(read_file(dir.file("Salt-Tar-2.png")), kPng);
}

// Two albums a side each have their picture on their half; a mixtape of
// albums has none; a DAT cover has its album's.
TEST(ImportPictures, HalvesMixtapesAndDat) {
  ScratchDir dir;
  mp3_album(dir, "first", {{3, kJpeg}}, {}, "First Light");
  mp3_album(dir, "second", {}, {}, "Second Wind");
  dir.write("second/cover.png", kPng);
  const std::string one_album_a_side =
      kC90 +
      "left artist Harbour Lights\nright artist Harbour Lights\n"
      "left title First Light\nright title Second Wind\ndate 2020\n"
      "left tab First Light\nright tab Second Wind\n"
      "left picture tape.jpg\nright picture tape.png\n"
      "left side\ndoublesong One\t1:00\ndoublesong Two\t1:00\n% Side A: 2:00 of 45:00\n"
      "right side\ndoublesong One\t1:00\ndoublesong Two\t1:00\n% Side B: 2:00 of 45:00\n";
  // --split album puts each album on a side of its own, so each half gets that album's picture,
  // named after tape.cov with the picture's own extension.
  RunResult r = import({"-o", dir.file("tape.cov"), "--split", "album", dir.file("first/One.mp3"),
                        dir.file("first/Two.mp3"), dir.file("second/One.mp3"),
                        dir.file("second/Two.mp3")});
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(read_file(dir.file("tape.cov")), one_album_a_side);
  EXPECT_EQ(read_file(dir.file("tape.jpg")), kJpeg);
  EXPECT_EQ(read_file(dir.file("tape.png")), kPng);

  // Side A ends inside the first album: neither side is one album.
  r = import({"-o", dir.file("mix.cov"), "--split", "1", dir.file("first/One.mp3"),
              dir.file("first/Two.mp3"), dir.file("second/One.mp3")});
  EXPECT_EQ(r.err, "");
  // With no side holding one whole album, no picture line is written and no picture file is made.
  EXPECT_EQ(read_file(dir.file("mix.cov")).find("picture"), std::string::npos);
  EXPECT_FALSE(file_exists(dir.file("mix.jpg")));

  r = import({"-o", dir.file("dat.cov"), "--dat", "60", dir.file("first")});
  EXPECT_EQ(r.err, "");
  // A DAT cover has one side, so the album's picture is named on the whole cover.
  EXPECT_EQ(read_file(dir.file("dat.cov")),
            "%%Cover: DAT\n% Made by inlayer-import for a DAT tape of 60 minutes\n"
            "full artist Harbour Lights\nfull title First Light\ndate 2020\n"
            "set BottTab {BottTitle}\npicture dat.jpg\nfull side\n"
            "doublesong One\t1:00\ndoublesong Two\t1:00\n% Tape: 2:00 of 1:00:00\n");
}

// A picture that cannot be written: said in one line, the description
// written without it.
TEST(ImportPictures, PictureThatCannotBeWritten) {
  ScratchDir dir;
  mp3_album(dir, "album", {{3, kJpeg}}, {});
  // A name that fits with ".c" but not with ".jpg".
  const std::string stem(252, 's');
  // The stem plus ".c" is 254 bytes, within the 255-byte name limit common on Linux file systems;
  // with ".jpg" it is 256, one byte over.
  RunResult r = import({"-o", dir.file(stem + ".c"), dir.file("album")});
  EXPECT_EQ(r.err, "inlayer-import: cannot write the picture " + dir.file(stem + ".jpg") +
                       " (File name too long); the cover has none\n");
  // The description is still written in full, but the lost picture makes the status 1.
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(read_file(dir.file(stem + ".c")), tidewater(""));
}

}  // namespace

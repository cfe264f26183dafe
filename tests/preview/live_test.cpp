// The live preview's parts that need no server: following a file through
// the ways editors save it, and the render report the page reads.
#include <gtest/gtest.h>
#include <poll.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "named_pictures.h"
#include "page_state.h"
#include "save_watcher.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

TEST(PageState, JsonStrings) {
  struct Case {
    std::string text;
    const char* json;
  };
  const Case cases[] = {
      {"plain", R"("plain")"},
      {"say \"hi\"", R"("say \"hi\"")"},
      {"a\\b", R"("a\\b")"},
      {"line\nnext\ttab\rcr", R"("line\nnext\ttab\rcr")"},
      {std::string("nul\0bell\a", 9), R"("nul\u0000bell\u0007")"},
      {"del\x7f", R"("del\u007f")"},
      {"caf\xc3\xa9 \xe2\x99\xaa", "\"caf\xc3\xa9 \xe2\x99\xaa\""},  // UTF-8 as it stands
  };
  for (const Case& c : cases) EXPECT_EQ(json_string(c.text), c.json) << c.text;
}

TEST(PageState, MessageLines) {
  EXPECT_TRUE(message_lines("").empty());
  EXPECT_EQ(message_lines("a.cov:3: x\n"), (std::vector<std::string>{"a.cov:3: x"}));
  EXPECT_EQ(message_lines("one\ntwo"), (std::vector<std::string>{"one", "two"}));
  EXPECT_EQ(message_lines("one\n\nthree\n"), (std::vector<std::string>{"one", "", "three"}));
}

// A folder of its own for each test, with the file followed in it.
class Watching : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "inlayer-watch-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
    file_ = (folder_ / "cover.cov").string();
    write(file_, "full title One\n");
  }
  void TearDown() override { fs::remove_all(folder_); }

  static void write(const std::string& name, const std::string& text) {
    std::ofstream(name, std::ios::binary | std::ios::trunc) << text;
  }

  // The saves that `watcher` takes in `span`, as the render loop takes
  // them: waiting on its descriptor until it is due.
  static int saves_within(SaveWatcher& watcher, std::chrono::milliseconds span) {
    int saves = 0;
    const auto end = SaveWatcher::Clock::now() + span;
    for (auto now = SaveWatcher::Clock::now(); now < end; now = SaveWatcher::Clock::now()) {
      auto wait = end - now;
      if (const auto due = watcher.due(); due && *due - now < wait) wait = *due - now;
      pollfd fd{watcher.descriptor(), POLLIN, 0};
      poll(&fd, 1, static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(wait).count()));
      watcher.read_events(SaveWatcher::Clock::now());
      if (watcher.take_save(SaveWatcher::Clock::now())) ++saves;
    }
    return saves;
  }

  // Long enough for a save to be taken: its quiet time and second look,
  // with room for a busy machine.
  static constexpr std::chrono::milliseconds kTaken = 10 * SaveWatcher::kQuiet;

  fs::path folder_;
  std::string file_;
};

TEST_F(Watching, NothingHappensNoSave) {
  SaveWatcher watcher(file_);
  ASSERT_EQ(watcher.error(), "");
  EXPECT_EQ(saves_within(watcher, kTaken), 0);
}

// A writer that stops half-way, for longer than the quiet time, gives no
// save until it closes the file; then exactly one.
TEST_F(Watching, HalfWrittenFileWaitsForItsClose) {
  SaveWatcher watcher(file_);
  std::FILE* out = std::fopen(file_.c_str(), "w");
  ASSERT_NE(out, nullptr);
  std::fputs("full title T", out);
  std::fflush(out);
  EXPECT_EQ(saves_within(watcher, 5 * SaveWatcher::kQuiet), 0);
  std::fputs("wo\n", out);
  std::fclose(out);
  EXPECT_EQ(saves_within(watcher, kTaken), 1);
}

// An editor that writes a new file and renames it over the old one: the
// save is seen, and so is a save in place after it.
TEST_F(Watching, RenameOverTheFileKeepsTheWatch) {
  SaveWatcher watcher(file_);
  const std::string swap = (folder_ / ".cover.cov.swp").string();
  write(swap, "full title Two\n");
  EXPECT_EQ(saves_within(watcher, kTaken), 0) << "another file of the folder";
  fs::rename(swap, file_);
  EXPECT_EQ(saves_within(watcher, kTaken), 1);
  write(file_, "full title Three\n");
  EXPECT_EQ(saves_within(watcher, kTaken), 1);
  EXPECT_EQ(watcher.error(), "");
}

// Removed and written again (an editor that deletes before writing): no
// save while the file is gone, one when it is back.
TEST_F(Watching, RemovedFileIsTakenWhenItComesBack) {
  SaveWatcher watcher(file_);
  fs::remove(file_);
  EXPECT_EQ(saves_within(watcher, kTaken), 0);
  write(file_, "full title Four\n");
  EXPECT_EQ(saves_within(watcher, kTaken), 1);
}

// Many writes in a burst are one save.
TEST_F(Watching, BurstOfWritesIsOneSave) {
  SaveWatcher watcher(file_);
  for (int i = 0; i < 5; ++i) {
    write(file_, "full title " + std::to_string(i) + "\n");
    std::this_thread::sleep_for(SaveWatcher::kQuiet / 5);
  }
  EXPECT_EQ(saves_within(watcher, kTaken), 1);
}

// The pictures the description names, in a folder of their own: a save of
// one (in place, by rename, or its first) is a save; one no longer named
// is no longer followed, and its folder's other files never were.
TEST_F(Watching, PicturesNamedAreFollowed) {
  const fs::path art = folder_ / "art";
  fs::create_directory(art);
  const std::string front = (art / "front.png").string();
  const std::string inside = (art / "inside.jpg").string();  // not there yet
  write(front, "red");
  SaveWatcher watcher(file_);
  watcher.follow_also({front, inside});
  write((art / "other.png").string(), "x");
  EXPECT_EQ(saves_within(watcher, kTaken), 0) << "a file not named";
  write(front, "blue");
  EXPECT_EQ(saves_within(watcher, kTaken), 1) << "written in place";
  const std::string swap = (art / ".front.png.tmp").string();
  write(swap, "green");
  fs::rename(swap, front);
  EXPECT_EQ(saves_within(watcher, kTaken), 1) << "replaced by rename";
  write(inside, "new");
  EXPECT_EQ(saves_within(watcher, kTaken), 1) << "a picture named before it existed";
  write(front, "red");
  write(file_, "full title Five\n");
  EXPECT_EQ(saves_within(watcher, kTaken), 1) << "the input and a picture at once: one save";
  watcher.follow_also({});
  write(front, "black");
  EXPECT_EQ(saves_within(watcher, kTaken), 0) << "no longer named";
  write(file_, "full title Six\n");
  EXPECT_EQ(saves_within(watcher, kTaken), 1) << "the input is still followed";
  EXPECT_EQ(watcher.error(), "");
}

// A picture whose folder is removed: the input is still followed, with no
// error, and the picture is followed again once named in a folder there.
TEST_F(Watching, PictureFolderRemoved) {
  const fs::path art = folder_ / "art";
  fs::create_directory(art);
  const std::string front = (art / "front.png").string();
  SaveWatcher watcher(file_);
  watcher.follow_also({front, (folder_ / "missing" / "x.png").string()});
  fs::remove_all(art);
  EXPECT_EQ(saves_within(watcher, kTaken), 0);
  write(file_, "full title Seven\n");
  EXPECT_EQ(saves_within(watcher, kTaken), 1);
  EXPECT_EQ(watcher.error(), "");
  fs::create_directory(art);
  watcher.follow_also({front});
  write(front, "red");
  EXPECT_EQ(saves_within(watcher, kTaken), 1);
}

TEST_F(Watching, FolderThatCannotBeWatched) {
  SaveWatcher watcher((folder_ / "no-such-folder" / "cover.cov").string());
  EXPECT_EQ(watcher.error(), "No such file or directory");
  EXPECT_EQ(watcher.descriptor(), -1);
}

// Which lines name a picture, and the file each names, for a description
// in the folder "/covers".
TEST(NamedPictures, LinesThatNamePictures) {
  struct Case {
    const char* description;
    std::vector<std::string> files;
  };
  const Case cases[] = {
      {"picture front.jpg\n", {"/covers/front.jpg"}},
      {"insidepicture  art/band.png\n", {"/covers/art/band.png"}},
      {"left insidepicture\tleft.png\nright picture right.png\n",
       {"/covers/left.png", "/covers/right.png"}},
      {"leftpicture glued.eps\nPICTURE upper.jpg\nFull Picture mixed.jpg\n",
       {"/covers/glued.eps", "/covers/upper.jpg", "/covers/mixed.jpg"}},
      {"picture /elsewhere/front.jpg\n", {"/elsewhere/front.jpg"}},
      {"picture a b.jpg\r\npicture last.png", {"/covers/a b.jpg", "/covers/last.png"}},
      {"picture same.jpg\ninsidepicture same.jpg\n", {"/covers/same.jpg"}},
      {"\xef\xbb\xbfpicture marked.jpg\n", {"/covers/marked.jpg"}},
      // Comments, song lines, other commands, a line without a name and
      // words that are not the command name nothing; any variation will do.
      {"% picture c.jpg\n\tpicture song.jpg\n picture song.jpg\nfull title picture.jpg\n"
       "picture\npicture   \npictures p.jpg\ncenter picture centred.jpg\n",
       {"/covers/centred.jpg"}},
      // Nor does a user code block, up to the line that ends it.
      {"begcode\npicture code.jpg\n/picture 1 def\nendcode\npicture after.jpg\n",
       {"/covers/after.jpg"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(named_pictures(c.description, "/covers"), c.files) << c.description;
  }
  EXPECT_EQ(named_pictures("picture here.jpg\n", ""), (std::vector<std::string>{"here.jpg"}));
  EXPECT_EQ(named_pictures("picture up.jpg\n", "/"), (std::vector<std::string>{"/up.jpg"}));
}

}  // namespace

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

TEST_F(Watching, FolderThatCannotBeWatched) {
  SaveWatcher watcher((folder_ / "no-such-folder" / "cover.cov").string());
  EXPECT_EQ(watcher.error(), "No such file or directory");
  EXPECT_EQ(watcher.descriptor(), -1);
}

}  // namespace

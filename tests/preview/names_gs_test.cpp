// The preview with hostile and unlucky file names, inputs that can be read
// only once, and runs that are interrupted: a name is only a name, every
// output is named after it exactly, nothing else in the folder changes,
// and nothing is left behind.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <algorithm>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "preview_run.h"

namespace {

namespace fs = std::filesystem;

// 32 songs: a column holds 31, so the 32nd, on line 34, falls off.
std::string long_side() {
  std::string d = "full title Test\nleft side\n";
  for (int k = 1; k <= 32; ++k) d += "\tSong " + std::to_string(k) + "\n";
  return d;
}
const std::string kFinding = ":34: falls below the bottom edge of the cover: Song 32\n";

// Where a run looks for its programs, keeps its temporary files and finds
// its home: a folder of its own, with a Ghostscript stand-in that writes
// down its arguments (each ended by a NUL) in a file of each run's own,
// as runs go side by side, and then runs the real one.
struct Surroundings {
  ScratchDir tools, home, temporary, logs;

  Surroundings() {
    const std::string gs = tools.write(
        "gs", "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\0' \"$a\"; done > '" + logs.path() +
                  "/run-'$$\nexec /usr/bin/gs \"$@\"\n");
    fs::permissions(gs, fs::perms::owner_all);
  }

  std::vector<std::string> environment() const {
    return {"PATH=" + tools.path() + ":/usr/bin:/bin", "HOME=" + home.path(),
            "TMPDIR=" + temporary.path()};
  }

  // Runs the preview in `dir` with `args`, in these surroundings.
  RunResult preview(const ScratchDir& dir, const std::vector<std::string>& args,
                    const std::string& input = "") const {
    std::vector<std::string> argv = {"/usr/bin/env"};
    for (const std::string& e : environment()) argv.push_back(e);
    argv.push_back(preview_path());
    argv.insert(argv.end(), args.begin(), args.end());
    return run_program(argv, input, dir.path(), 300);
  }

  // Ghostscript's runs, each its list of arguments.
  std::vector<std::vector<std::string>> gs_runs() const {
    std::vector<std::vector<std::string>> runs;
    for (const std::string& name : files_in(logs)) {
      const std::string text = read_file(logs.file(name));
      std::vector<std::string>& run = runs.emplace_back();
      for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = text.find('\0', at);
        run.push_back(text.substr(at, end - at));
        at = end + 1;
      }
    }
    return runs;
  }
};

std::map<std::string, std::string> contents(const ScratchDir& d) {
  std::map<std::string, std::string> all;
  for (const std::string& name : files_in(d)) all[name] = read_file(d.file(name));
  return all;
}

TEST(PreviewNames, EveryNameIsOnlyAName) {
  const std::string kLong(251, 'n');  // with ".cov" or ".pdf", as long as a name can be
  const struct {
    std::string base;   // the input is named base + ".cov"
    std::string shown;  // the base as messages show it
  } cases[] = {
      {"|cd;touch PWNED;x", "|cd;touch PWNED;x"},
      {"%pipe%cd;touch PWNED", "%pipe%cd;touch PWNED"},
      {" -sOutputFile=|cd;touch PWNED;x", " -sOutputFile=|cd;touch PWNED;x"},
      {"\t@opts", "?@opts"},
      {"\t-sOutputFile=%pipe%cd;touch PWNED", "?-sOutputFile=%pipe%cd;touch PWNED"},
      {"@opts", "@opts"},
      {"%", "%"},
      {"%d", "%d"},
      {"50%d%%", "50%d%%"},
      {"-dNOSAFER", "-dNOSAFER"},
      {"-", "-"},
      {" lead", " lead"},
      {"\"quoted\" 'too'", "\"quoted\" 'too'"},
      {"$(cd;touch PWNED)", "$(cd;touch PWNED)"},
      {"`cd;touch PWNED`", "`cd;touch PWNED`"},
      {"a;cd;touch PWNED;b", "a;cd;touch PWNED;b"},
      {"new\nline", "new?line"},
      {"tab\there", "tab?here"},
      {"caf\xE9", "caf\xC3\xA9"},                           // Latin-1, read as windows-1252
      {"\xFF\xFE-dNOSAFER", "\xC3\xBF\xC3\xBE-dNOSAFER"},  // ÿþ
      {"Bj\xC3\xB6rk", "Bj\xC3\xB6rk"},                    // UTF-8 as it stands
      {kLong, kLong},
  };
  // Files that a wrong reading of a name would hit: "caf.pdf" for a
  // Latin-1 name cut at its first byte past ASCII, "-dNOSAFER.pdf" for one
  // cut after a UTF-16 mark, a file of further options for "@opts".
  const std::map<std::string, std::string> bystanders = {
      {"caf.pdf", "mine"},
      {"-dNOSAFER.pdf", "mine"},
      {"opts.ps", "-dNOSAFER\n"},
      {"opts.pdf", "mine"},
      {"cover.ps", "mine"},
      {"page-1.png", "mine"},
      {".pdf", "mine"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.base));
    Surroundings around;
    ScratchDir d;
    const std::string input = c.base + ".cov";
    d.write(input, long_side());
    for (const auto& [name, content] : bystanders) d.write(name, content);
    std::map<std::string, std::string> expected = contents(d);
    for (const char* ending : {".ps", ".pdf", ".png"}) expected.erase(c.base + ending);

    RunResult r = around.preview(d, {"--", input});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "wrote " + c.shown + ".ps\nwrote " + c.shown + ".pdf\nwrote " + c.shown +
                         ".png\n");
    EXPECT_EQ(r.err, c.shown + ".cov" + kFinding);

    // The outputs, named after the input exactly; nothing else changed.
    std::map<std::string, std::string> now = contents(d);
    RunResult reference = run_program({inlayer_path(), "./" + input}, "", d.path());
    EXPECT_EQ(now[c.base + ".ps"], reference.out);
    EXPECT_EQ(now[c.base + ".pdf"].rfind("%PDF-", 0), 0u);
    EXPECT_EQ(now[c.base + ".png"].rfind("\x89PNG", 0), 0u);
    for (const char* ending : {".ps", ".pdf", ".png"}) now.erase(c.base + ending);
    EXPECT_EQ(now, expected);

    // No command ran, Ghostscript was safe, and nothing was left behind.
    EXPECT_TRUE(files_in(around.home).empty()) << "a command in the name ran";
    EXPECT_TRUE(files_in(around.temporary).empty());
    const auto runs = around.gs_runs();
    EXPECT_EQ(runs.size(), 2u);
    for (const auto& run : runs) {
      EXPECT_NE(std::find(run.begin(), run.end(), "-dSAFER"), run.end());
      for (const std::string& arg : run) {
        EXPECT_EQ(arg.find("NOSAFER"), std::string::npos) << arg;
        if (c.base.size() > 2) {
          EXPECT_EQ(arg.find(c.base), std::string::npos) << arg;
        }
      }
    }
  }
}

// An input that can be read only once: a pipe, or standard input itself.
// Every step (the UTF-16 check, the translation, the lines of the report)
// works on what was read.
TEST(PreviewNames, InputReadOnce) {
  const std::string kUtf16 = std::string("\xFF\xFE" "f\0u\0l\0l\0\n\0", 12);
  const struct {
    std::string what, content, err;
    int status;
    bool written;
  } cases[] = {
      {"description", long_side(), "tape.fifo" + kFinding, 1, true},
      {"UTF-16", kUtf16,
       "inlayer-preview: Can't translate tape.fifo: UTF-16 text; save it as UTF-8\n", 2, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Surroundings around;
    ScratchDir d;
    d.write("content", c.content);
    ASSERT_EQ(::mkfifo(d.file("tape.fifo").c_str(), 0600), 0);
    std::vector<std::string> argv = {"/bin/sh", "-c",
                                     "cat content > tape.fifo & exec \"$0\" tape.fifo proof",
                                     preview_path()};
    RunResult r = run_program(argv, "", d.path(), 30);
    EXPECT_FALSE(r.timed_out);
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.err, c.err);
    EXPECT_EQ(file_exists(d.file("proof.png")), c.written);
  }

  // "-" reads standard input; the outputs need their name then.
  Surroundings around;
  ScratchDir d;
  RunResult r = around.preview(d, {"-d", "-", "proof"}, long_side());
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "wrote proof.ps\nwrote proof.pdf\nwrote proof.png\n");
  // A DAT column begins below the title box, so four songs fewer fit.
  EXPECT_EQ(r.err,
            "standard input:30: falls below the bottom edge of the cover (and 4 more lines): "
            "Song 28\n");
  ScratchDir by_hand;
  by_hand.write("tape.cov", long_side());
  RunResult reference = run_program({inlayer_path(), "-d", "tape.cov"}, "", by_hand.path());
  EXPECT_EQ(read_file(d.file("proof.ps")), reference.out);
}

// Standard output that cannot be written: the outputs are still made, the
// report still written, and the failure said at the end.
TEST(PreviewNames, StandardOutputThatFails) {
  const struct {
    std::string what, command;
  } cases[] = {
      {"a full disk", "\"$0\" tape.cov > /dev/full"},
      // The reader goes at once, long before the first line is written.
      {"a reader gone", "\"$0\" tape.cov | true; exit ${PIPESTATUS[0]}"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Surroundings around;
    ScratchDir d;
    d.write("tape.cov", "full title Test\n");
    std::vector<std::string> argv = {"/usr/bin/env"};
    for (const std::string& e : around.environment()) argv.push_back(e);
    argv.insert(argv.end(), {"/bin/bash", "-c", c.command, preview_path()});
    RunResult r = run_program(argv, "", d.path(), 120);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "inlayer-preview: Error writing standard output\n");
    EXPECT_EQ(files_in(d),
              (std::vector<std::string>{"tape.cov", "tape.pdf", "tape.png", "tape.ps"}));
    EXPECT_TRUE(files_in(around.temporary).empty());
  }
}

// A run ended by a signal while Ghostscript works: the temporary folder
// goes, Ghostscript is ended too, no output is made, and the run ends by
// that signal.
TEST(PreviewNames, EndedBySignal) {
  for (int signal_number : {SIGINT, SIGTERM, SIGHUP}) {
    SCOPED_TRACE(signal_number);
    Surroundings around;
    ScratchDir d;
    d.write("tape.cov", "full title Test\n");
    // The stand-in tells its process number, then sleeps in its place.
    const std::string told = around.tools.file("gs-pid");
    const std::string gs = around.tools.write(
        "gs", "#!/bin/sh\necho $$ > '" + told + ".new'\nmv '" + told + ".new' '" + told +
                  "'\nexec sleep 60\n");
    fs::permissions(gs, fs::perms::owner_all);

    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      if (::chdir(d.path().c_str()) != 0) ::_exit(127);
      std::vector<std::string> env = around.environment();
      std::vector<char*> envp;
      for (std::string& e : env) envp.push_back(e.data());
      envp.push_back(nullptr);
      std::string program = preview_path();
      std::string name = "tape.cov";
      char* argv[] = {program.data(), name.data(), nullptr};
      ::execve(argv[0], argv, envp.data());
      ::_exit(127);
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!file_exists(told) && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ASSERT_TRUE(file_exists(told));
    const pid_t gs_pid = std::stoi(read_file(told));
    ::kill(pid, signal_number);
    int wstatus = 0;
    ASSERT_EQ(::waitpid(pid, &wstatus, 0), pid);
    EXPECT_TRUE(WIFSIGNALED(wstatus));
    if (WIFSIGNALED(wstatus)) {
      EXPECT_EQ(WTERMSIG(wstatus), signal_number);
    }
    EXPECT_TRUE(files_in(around.temporary).empty());
    EXPECT_EQ(files_in(d), (std::vector<std::string>{"tape.cov"}));
    // Ghostscript's stand-in is gone (ended, and reaped by the system).
    bool gone = false;
    for (int i = 0; i < 250 && !gone; ++i) {
      gone = ::kill(gs_pid, 0) != 0;
      if (!gone) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_TRUE(gone);
    if (!gone) ::kill(gs_pid, SIGKILL);
  }
}

}  // namespace

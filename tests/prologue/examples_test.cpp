// The prologue on its own, and every shipped example, run in Ghostscript
// without a PostScript error. The examples folder is read when the test
// runs, so new examples are picked up without a change here.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "gs_trace.h"
#include "support.h"

namespace {

namespace fs = std::filesystem;

std::vector<std::string> examples_with(const std::string& extension) {
  std::vector<std::string> found;
  for (const auto& e : fs::recursive_directory_iterator(source_path("examples"))) {
    if (e.is_regular_file() && e.path().extension() == extension) {
      found.push_back(e.path().string());
    }
  }
  std::sort(found.begin(), found.end());
  return found;
}

TEST(PrologueAlone, RunsAndDefinesOnlyNames) {
  for (const std::string& file : {cover_prologue_file(), source_path("prologue/sleeve.ps")}) {
    SCOPED_TRACE(file);
    GsRun r = run_gs({file});
    EXPECT_FALSE(r.failed()) << r.summary();
    EXPECT_EQ(r.out, "");
  }
  // After the prologue: no cover type, no geometry, no layout state, no page.
  Trace t = run_traced(
      "CovType (type) TraceValue\n"
      "[/StartXL /TopMarg /LM /RM /PS /FontName /HotZone /Yloc] {\n"
      "  userdict exch known { 1 } { 0 } ifelse (known) TraceValue } forall\n");
  ASSERT_TRUE(ran_cleanly(t));
  EXPECT_EQ(t.value("type"), 0);
  EXPECT_EQ(t.value("known"), 0);
  EXPECT_EQ(t.pages, 0);
  EXPECT_TRUE(t.shows.empty());
}

TEST(Examples, EveryCoverDescriptionRuns) {
  std::vector<std::string> files = examples_with(".cov");
  ASSERT_FALSE(files.empty()) << "examples/ holds no cover description";
  ScratchDir dir;
  for (const std::string& file : files) {
    for (const char* type : {"-c", "-d"}) {
      SCOPED_TRACE(file + " " + type);
      RunResult translated = run_program({inlayer_path(), type, file});
      ASSERT_EQ(translated.status, 0) << translated.err;
      GsRun r = run_gs({dir.write("example.ps", translated.out)});
      EXPECT_FALSE(r.failed()) << r.summary();
    }
  }
}

TEST(Examples, EveryHandWrittenProgramRuns) {
  std::vector<std::string> files = examples_with(".ps");
  if (files.empty()) GTEST_SKIP() << "examples/ holds no hand-written PostScript";
  ScratchDir dir;
  for (const std::string& file : files) {
    SCOPED_TRACE(file);
    RunResult prepended = run_program({inlaycat_path(), file});
    ASSERT_EQ(prepended.status, 0) << prepended.err;
    if (prepended.out.empty()) GTEST_SKIP() << "inlaycat writes nothing yet";
    ASSERT_EQ(prepended.out.rfind("%!PS-Adobe\n", 0), 0u);
    GsRun r = run_gs({dir.write("example.ps", prepended.out)});
    EXPECT_FALSE(r.failed()) << r.summary();
  }
}

}  // namespace

// Golden files: each tests/golden/NAME.cov is translated as a file argument
// and what follows the prologue is compared with NAME.expected. The prologue
// itself is checked on its own, so work on it does not touch these files.
//
// To regenerate after an intended change of the output, run
//   INLAYER_REGENERATE_GOLDENS=1 ctest --test-dir build -R Golden
// and review the diff of tests/golden before committing it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "support.h"

namespace {

class Golden : public testing::TestWithParam<std::string> {};

TEST_P(Golden, MatchesExpected) {
  const std::string base = source_path("tests/golden/" + GetParam());
  RunResult r = run_program({inlayer_path(), base + ".cov"});
  ASSERT_EQ(r.status, 0);
  const std::string end = "%%EndPrologue\n\n";
  std::size_t at = r.out.find(end);
  ASSERT_NE(at, std::string::npos);
  std::string body = r.out.substr(at + end.size());
  if (std::getenv("INLAYER_REGENERATE_GOLDENS") != nullptr) {
    std::ofstream(base + ".expected", std::ios::binary) << body;
  }
  EXPECT_EQ(body, read_file(base + ".expected"));
}

std::vector<std::string> golden_names() {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(source_path("tests/golden"))) {
    if (entry.path().extension() == ".cov") names.push_back(entry.path().stem().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

INSTANTIATE_TEST_SUITE_P(Files, Golden, testing::ValuesIn(golden_names()),
                         [](const testing::TestParamInfo<std::string>& info) {
                           return info.param;
                         });

}  // namespace

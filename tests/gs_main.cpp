// main() of the test programs that run PostScript in Ghostscript. Without
// Ghostscript they exit with 77, which CTest counts as skipped, unless
// INLAYER_REQUIRE_GS is set (as tests/run.sh and CI do): then a missing
// interpreter fails the run.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "support.h"

int main(int argc, char** argv) {
  if (ghostscript_path().empty()) {
    if (std::getenv("INLAYER_REQUIRE_GS") != nullptr) {
      std::fprintf(stderr, "Ghostscript (gs) is required but not installed\n");
      return 1;
    }
    std::fprintf(stderr, "Ghostscript (gs) not installed: skipped\n");
    return 77;
  }
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}

// The preview's output names and the names its messages show, for chosen
// hostile names and for many random ones (the naming fuzz target's check).
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "names_check.h"
#include "outputs.h"
#include "shown_name.h"

namespace {

TEST(PreviewNaming, ShownNames) {
  const struct {
    std::string name, shown;
  } cases[] = {
      {"tape", "tape"},
      {"new\nline", "new?line"},
      {"\ttab\r\x7F", "?tab??"},
      {"caf\xE9", "caf\xC3\xA9"},
      {"\x80 euro", "\xE2\x82\xAC euro"},
      {"Bj\xC3\xB6rk", "Bj\xC3\xB6rk"},
      {"|%pipe%@-$(x)`y`;\"'", "|%pipe%@-$(x)`y`;\"'"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.name));
    EXPECT_EQ(shown_name(c.name), c.shown);
    EXPECT_EQ(check_names(c.name), "");
  }
  const PreviewFiles files("%d|x");
  EXPECT_EQ(files.picture(12), "%d|x-12.png");
}

TEST(PreviewNaming, RandomNames) {
  std::mt19937 random(16);
  for (int i = 0; i < 20000; ++i) {
    std::string name(random() % 256, ' ');
    for (char& c : name) c = static_cast<char>(1 + random() % 255);
    ASSERT_EQ(check_names(name), "") << testing::PrintToString(name);
  }
}

}  // namespace

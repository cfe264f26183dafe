// No mutable state at namespace scope or in function statics: the symbol
// tables of both programs' object files show nothing of theirs in a
// writable data section. Constant tables live in read-only sections
// (.rodata, .data.rel.ro), which are fine. One object is allowed by name:
// the paths that the preview's signal handler removes, which a handler can
// reach only at a fixed place.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "support.h"

namespace {

bool starts_with(std::string_view s, std::string_view prefix) {
  return s.substr(0, prefix.size()) == prefix;
}

// True for a section whose data a program may change: .bss, .data,
// .data.rel and .data.rel.local, and their subsections (".bss.name").
bool writable_section(std::string_view section) {
  if (section == ".data.rel.ro" || starts_with(section, ".data.rel.ro.")) return false;
  for (std::string_view kind : {".bss", ".data"}) {
    if (section == kind || starts_with(section, std::string(kind) + ".")) return true;
  }
  return false;
}

// Symbols that the compiler makes for its own use, not for a variable of
// the program: its exception-handling reference, and the data with which
// the sanitizers describe the code (unnamed in Clang's objects). And the
// one object that the standard <iostream> header puts in every object file
// that includes it (directly, or through a library's header): its
// initialiser of the standard streams, which holds no state of ours.
bool compiler_made(std::string_view name) {
  if (name == "_ZStL8__ioinit") return true;
  for (std::string_view prefix :
       {"DW.ref.", "__unnamed_", "__asan", "___asan", "__odr_asan", "__sancov", ".L"}) {
    if (starts_with(name, prefix)) return true;
  }
  return false;
}

// The symbols of an `objdump -t` listing that lie in a writable section,
// as "section name", leaving out section symbols and the compiler's own.
std::vector<std::string> writable_symbols(const std::string& listing) {
  std::vector<std::string> found;
  std::istringstream lines(listing);
  for (std::string line; std::getline(lines, line);) {
    // "<value> <7 flag characters> <section>\t<size> <name>"
    const std::size_t flags = line.find(' ');
    const std::size_t tab = line.find('\t');
    if (flags == std::string::npos || tab == std::string::npos || tab < flags + 9) continue;
    const std::string_view flag_chars = std::string_view(line).substr(flags + 1, 7);
    if (flag_chars.find_first_of("df") != std::string_view::npos) continue;  // section or file
    const std::string section = line.substr(flags + 9, tab - flags - 9);
    std::string name = line.substr(line.find(' ', tab) + 1);
    if (starts_with(name, ".hidden ")) name.erase(0, 8);
    if (writable_section(section) && !compiler_made(name)) found.push_back(section + " " + name);
  }
  return found;
}

std::string joined(const std::vector<std::string>& items) {
  std::string s;
  for (const std::string& item : items) s += item + "\n";
  return s;
}

TEST(StaticData, ListingCheck) {
  struct Case {
    const char* line;
    const char* found;  // empty when the line is fine
  };
  const Case cases[] = {
      {"0000000000000000 g     O .bss\t0000000000000008 PageNo", ".bss PageNo\n"},
      {"0000000000000000 l     O .bss\t0000000000000004 _ZZ4mainE5count", ".bss _ZZ4mainE5count\n"},
      {"0000000000000010 g     O .data\t0000000000000004 counter", ".data counter\n"},
      {"0000000000000000 l     O .data.rel.local\t0000000000000010 _ZL5table",
       ".data.rel.local _ZL5table\n"},
      {"0000000000000000 g     O .data.rel\t0000000000000008 hook", ".data.rel hook\n"},
      {"0000000000000000 g     O .bss._ZL4name\t0000000000000020 _ZL4name",
       ".bss._ZL4name _ZL4name\n"},
      {"0000000000000000  w    O .data.rel.local.DW.ref.__gxx_personality_v0\t"
       "0000000000000008 .hidden DW.ref.__gxx_personality_v0",
       ""},
      {"0000000000000000 l     O .data.rel.ro\t0000000000000a10 _ZN12_GLOBAL__N_1L9kCommandsE", ""},
      {"0000000000000860 l     O .data\t0000000000000680 __unnamed_84", ""},
      {"0000000000000000 l     O .data.rel.ro.local\t0000000000000060 _ZL11kUsageLines", ""},
      {"0000000000000000 l     O .rodata\t0000000000000100 _ZL16kSpecialInString", ""},
      {"0000000000000000 l     O .bss\t0000000000000001 _ZStL8__ioinit", ""},
      {"0000000000000000 l     O .bss\t0000000000000001 _ZL8__ioinit", ".bss _ZL8__ioinit\n"},
      {"0000000000000000 l    d  .bss\t0000000000000000 .bss", ""},
      {"0000000000000000 l    df *ABS*\t0000000000000000 main.cpp", ""},
      {"0000000000000000 g     F .text\t0000000000000042 main", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(joined(writable_symbols(c.line)), c.found);
  }
}

// The one writable object allowed: in the object file of this source, by
// this symbol, and nowhere else.
constexpr struct {
  std::string_view object_ending;
  std::string_view symbol;
} kAllowed = {"preview/signal_cleanup.cpp.o",
              ".bss _ZN12_GLOBAL__N_120signal_cleanup_stateE"};

bool ends_with(std::string_view s, std::string_view end) {
  return s.size() >= end.size() && s.substr(s.size() - end.size()) == end;
}

TEST(StaticData, ProgramObjectsHoldNone) {
  const std::string list = read_file(PROGRAM_OBJECTS_LIST);
  // Both programs' own objects are among those checked.
  for (const char* source : {"inlayer/main.cpp", "inlayer/translator.cpp", "inlaycat/inlaycat.cpp",
                             "prologue/prologue.cpp", "common/output.cpp",
                             "preview/signal_cleanup.cpp"}) {
    EXPECT_NE(list.find(source), std::string::npos) << source << " is missing from\n" << list;
  }
  std::istringstream objects(list);
  for (std::string object; std::getline(objects, object);) {
    if (object.empty()) continue;
    SCOPED_TRACE(object);
    RunResult r = run_program({OBJDUMP, "-t", object});
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_NE(r.out.find("SYMBOL TABLE"), std::string::npos) << r.out;
    std::vector<std::string> found = writable_symbols(r.out);
    if (ends_with(object, kAllowed.object_ending)) {
      // The allowance stays in use, or goes.
      EXPECT_EQ(joined(found), std::string(kAllowed.symbol) + "\n");
      continue;
    }
    EXPECT_EQ(joined(found), "");
  }
}

}  // namespace

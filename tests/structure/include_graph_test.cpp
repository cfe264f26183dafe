// No circle between the source units of the programs: a unit (a header and
// its source file, or either alone) never includes, directly or through
// others, a unit that includes it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "support.h"

namespace {

namespace fs = std::filesystem;

// Unit names ("inlayer/handlers") and the units each one includes.
using Graph = std::map<std::string, std::set<std::string>>;

const char* const kFolders[] = {"inlayer", "inlaycat", "common", "prologue", "preview"};

// The file that `line` includes with #include "...", or empty.
std::string quoted_include(const std::string& line) {
  std::size_t at = line.find_first_not_of(" \t");
  if (at == std::string::npos || line[at] != '#') return "";
  at = line.find_first_not_of(" \t", at + 1);
  if (at == std::string::npos || line.compare(at, 7, "include") != 0) return "";
  at = line.find_first_not_of(" \t", at + 7);
  if (at == std::string::npos || line[at] != '"') return "";
  const std::size_t end = line.find('"', at + 1);
  return end == std::string::npos ? "" : line.substr(at + 1, end - at - 1);
}

// The include graph of the programs' folders below `root`. An include of a
// file that none of the folders holds (a system or generated header) is no
// edge.
Graph include_graph(const fs::path& root) {
  std::map<std::string, std::string> unit_of_file;        // "stream.h" -> "common/stream"
  std::vector<std::pair<fs::path, std::string>> sources;  // each with its unit
  for (const char* folder : kFolders) {
    for (const auto& entry : fs::directory_iterator(root / folder)) {
      const fs::path& p = entry.path();
      if (p.extension() != ".h" && p.extension() != ".cpp") continue;
      // Every program has a main.cpp, which nothing includes.
      const std::string unit = std::string(folder) + "/" + p.stem().string();
      unit_of_file[p.filename().string()] = unit;
      sources.emplace_back(p, unit);
    }
  }
  Graph graph;
  for (const auto& [p, unit] : sources) {
    std::set<std::string>& edges = graph[unit];
    std::istringstream text(read_file(p.string()));
    for (std::string line; std::getline(text, line);) {
      const std::string included = quoted_include(line);
      auto found = unit_of_file.find(fs::path(included).filename().string());
      if (!included.empty() && found != unit_of_file.end() && found->second != unit) {
        edges.insert(found->second);
      }
    }
  }
  return graph;
}

// A circle of `graph`, as its units in order with the first one again at
// the end; empty when there is none.
std::vector<std::string> find_circle(const Graph& graph) {
  enum class Mark { unvisited, on_path, done };
  std::map<std::string, Mark> marks;
  std::vector<std::string> path;
  std::vector<std::string> circle;

  auto visit = [&](const std::string& unit, auto& self) -> bool {
    marks[unit] = Mark::on_path;
    path.push_back(unit);
    auto edges = graph.find(unit);
    if (edges != graph.end()) {
      for (const std::string& next : edges->second) {
        if (marks[next] == Mark::on_path) {
          circle.assign(std::find(path.begin(), path.end(), next), path.end());
          circle.push_back(next);
          return true;
        }
        if (marks[next] == Mark::unvisited && self(next, self)) return true;
      }
    }
    path.pop_back();
    marks[unit] = Mark::done;
    return false;
  };
  for (const auto& [unit, edges] : graph) {
    if (marks[unit] == Mark::unvisited && visit(unit, visit)) return circle;
  }
  return {};
}

std::string joined(const std::vector<std::string>& units) {
  std::string s;
  for (const std::string& u : units) s += (s.empty() ? "" : " -> ") + u;
  return s;
}

TEST(IncludeGraph, FindsCircles) {
  struct Case {
    Graph graph;
    std::string circle;
  };
  const Case cases[] = {
      {{{"a", {"b"}}, {"b", {"c"}}, {"c", {}}}, ""},
      {{{"a", {"b", "c"}}, {"b", {"c"}}, {"c", {}}}, ""},
      {{{"a", {"b"}}, {"b", {"a"}}}, "a -> b -> a"},
      {{{"a", {"b"}}, {"b", {"c"}}, {"c", {"a"}}}, "a -> b -> c -> a"},
      {{{"a", {"b"}}, {"b", {"c"}}, {"c", {"b"}}}, "b -> c -> b"},
      {{{"a", {}}, {"z", {"y"}}, {"y", {"z"}}}, "y -> z -> y"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(joined(find_circle(c.graph)), c.circle);
  }
}

TEST(IncludeGraph, ReadsIncludesAsEdgesBetweenUnits) {
  ScratchDir d;
  for (const char* folder : kFolders) fs::create_directories(fs::path(d.path()) / folder);
  d.write("common/low.h", "#pragma once\n#include <string>\n");
  d.write("common/low.cpp", "#include \"low.h\"\n");
  d.write("inlayer/high.h", "#pragma once\n  #  include \"low.h\"\n#include \"generated.h\"\n");
  d.write("inlayer/high.cpp", "#include \"high.h\"\n// #include \"loop.h\" is a comment\n");
  const Graph graph = include_graph(d.path());
  const Graph expected = {{"common/low", {}}, {"inlayer/high", {"common/low"}}};
  EXPECT_EQ(graph, expected);
}

TEST(IncludeGraph, ProgramsHaveNoCircle) {
  const Graph graph = include_graph(source_path(""));
  ASSERT_TRUE(graph.count("inlayer/translator")) << "the translator's sources were not found";
  EXPECT_EQ(joined(find_circle(graph)), "");
}

}  // namespace

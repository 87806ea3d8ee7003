#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "fixtures/TempDir.h"

namespace rg::test {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The folder table of cmake/folder-includes.txt: each folder and the folders right below it.
struct FolderTable {
  std::map<std::string, std::vector<std::string>> below;
  std::vector<std::string> errors;

  // The row that holds `path` (a path below src/): a row of that very file, else the longest
  // folder that is a prefix of it.
  const std::string* RowOf(const std::string& path) const {
    if (auto it = below.find(path); it != below.end()) return &it->first;
    const std::string* best = nullptr;
    for (const auto& [folder, _] : below)
      if (path.rfind(folder + "/", 0) == 0 && (!best || folder.size() > best->size())) best = &folder;
    return best;
  }

  // Every folder that `folder` reaches through the rows, itself included.
  std::set<std::string> Reach(const std::string& folder) const {
    std::set<std::string> seen;
    std::vector<std::string> todo{folder};
    while (!todo.empty()) {
      std::string f = todo.back();
      todo.pop_back();
      if (!seen.insert(f).second) continue;
      if (auto it = below.find(f); it != below.end()) todo.insert(todo.end(), it->second.begin(), it->second.end());
    }
    return seen;
  }
};

FolderTable ReadTable(const std::string& text) {
  FolderTable table;
  std::istringstream in(text);
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    line = line.substr(0, line.find('#'));
    if (line.find_first_not_of(" \t") == std::string::npos) continue;
    const auto colon = line.find(':');
    std::istringstream head(line.substr(0, colon)), rest(colon == std::string::npos ? "" : line.substr(colon + 1));
    std::string folder, name;
    head >> folder;
    if (colon == std::string::npos || folder.empty()) {
      table.errors.push_back("line " + std::to_string(number) + ": expected 'folder: folders below it'");
      continue;
    }
    if (table.below.count(folder))
      table.errors.push_back("line " + std::to_string(number) + ": " + folder + " has two rows");
    auto& row = table.below[folder];
    while (rest >> name) row.push_back(name);
  }
  for (const auto& [folder, names] : table.below)
    for (const auto& name : names)
      if (!table.below.count(name)) table.errors.push_back(folder + " names " + name + ", which has no row");
  return table;
}

// The rows that close a loop, each as "a -> b -> ... -> a".
std::vector<std::string> Loops(const FolderTable& table) {
  std::vector<std::string> loops;
  for (const auto& [folder, names] : table.below)
    for (const auto& name : names)
      if (table.Reach(name).count(folder)) loops.push_back(folder + " -> " + name + " -> ... -> " + folder);
  return loops;
}

// Each include of a file in a folder with a row that leaves what the row allows, as
// "file:line includes path (folder may not include folder)". Only quoted includes of files
// below `src` count: system and library headers are not folders of ours.
std::vector<std::string> ForbiddenIncludes(const fs::path& src, const FolderTable& table) {
  std::vector<std::string> found;
  for (const auto& entry : fs::recursive_directory_iterator(src)) {
    const auto ext = entry.path().extension();
    if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
    const std::string file = fs::relative(entry.path(), src).generic_string();
    const std::string* from = table.RowOf(file);
    if (!from) continue;
    const std::set<std::string> allowed = table.Reach(*from);
    std::ifstream in(entry.path());
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
      const auto hash = line.find_first_not_of(" \t");
      if (hash == std::string::npos || line[hash] != '#') continue;
      const auto directive = line.find_first_not_of(" \t", hash + 1);
      const auto quote = line.find('"');
      if (directive == std::string::npos || line.compare(directive, 7, "include") != 0 || quote == std::string::npos)
        continue;
      const std::string target = line.substr(quote + 1, line.find('"', quote + 1) - quote - 1);
      if (!fs::exists(src / target)) continue;  // beside the file, or not ours
      const std::string* to = table.RowOf(target);
      if (to && allowed.count(*to)) continue;
      found.push_back(file + ":" + std::to_string(number) + " includes " + target + " (" + *from +
                      (to ? " may not include " + *to : " may include no folder without a row") + ")");
    }
  }
  return found;
}

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

const fs::path kSource = ROBOGRIP_SOURCE_DIR;

TEST(FolderIncludesTest, TheTableIsAStackWithARowForEveryEngineFolder) {
  const FolderTable table = ReadTable(ReadFile(kSource / "cmake/folder-includes.txt"));
  EXPECT_THAT(table.errors, IsEmpty());
  EXPECT_THAT(Loops(table), IsEmpty());
  for (const auto& entry : fs::directory_iterator(kSource / "src/platform")) {
    if (!entry.is_directory()) continue;
    EXPECT_TRUE(table.below.count("platform/" + entry.path().filename().string()))
        << entry.path() << " has no row in cmake/folder-includes.txt";
  }
}

TEST(FolderIncludesTest, EveryIncludeOfAListedFolderIsOneItsRowsAllow) {
  const FolderTable table = ReadTable(ReadFile(kSource / "cmake/folder-includes.txt"));
  EXPECT_THAT(ForbiddenIncludes(kSource / "src", table), IsEmpty());
}

// The check itself, on a small tree: an include up the stack, one into a folder without a
// row, one through two rows, one of a file whose own row lets it reach above its folder, and
// the loop that a row back down would close.
TEST(FolderIncludesTest, IncludesUpTheStackIntoUnlistedFoldersAndLoopsAreFound) {
  TempDir src;
  src.Write("low/A.h", "#pragma once\n#include \"high/B.h\"\n#include <vector>\n");
  src.Write("mid/M.cpp", "#include \"low/A.h\"\n  #  include \"game/G.h\"\n#include \"mid/sub/S.h\"\n");
  src.Write("mid/sub/S.h", "#pragma once\n");
  src.Write("high/B.h", "#pragma once\n#include \"low/A.h\"\n#include \"Local.h\"\n");
  src.Write("high/Local.h", "#pragma once\n");
  src.Write("game/G.h", "#include \"high/B.h\"\n");
  src.Write("low/Up.cpp", "#include \"high/B.h\"\n#include \"low/A.h\"\n");
  const FolderTable table = ReadTable("low:\nmid: low  # comment\nhigh: mid\nlow/Up.cpp: low high\n");
  ASSERT_THAT(table.errors, IsEmpty());
  EXPECT_THAT(Loops(table), IsEmpty());
  std::vector<std::string> found = ForbiddenIncludes(src.Path(), table);
  std::sort(found.begin(), found.end());
  EXPECT_THAT(found, ElementsAre("low/A.h:2 includes high/B.h (low may not include high)",
                                 "mid/M.cpp:2 includes game/G.h (mid may include no folder without a row)"));

  const FolderTable looped = ReadTable("low: high\nmid: low\nhigh: mid\nstray\nother: nowhere\nlow:\n");
  EXPECT_THAT(looped.errors, ElementsAre("line 4: expected 'folder: folders below it'", "line 6: low has two rows",
                                         "other names nowhere, which has no row"));
  EXPECT_THAT(Loops(looped),
              ElementsAre("high -> mid -> ... -> high", "low -> high -> ... -> low", "mid -> low -> ... -> mid"));
}

}  // namespace
}  // namespace rg::test

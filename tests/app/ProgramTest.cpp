/*
 * Runs the built program through the shell and judges it from outside, by its exit code and by
 * standard output and error taken together. One table holds command lines with the code and text
 * they must give, and another test holds the README's synopses against the help texts. The content
 * tests write a small content folder into a TempDir, name it on the command line and expect check
 * and the commands that load a level to refuse it with the same message. Exit code 0 stands for
 * success, 2 for a refused command line or refused content.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "app/ProgramRunner.h"
#include "fixtures/TempDir.h"

namespace rg::test {
namespace {

using ::testing::HasSubstr;

using Result = ProgramResult;

Result RunProgram(const std::string& args) { return RunRobogrip(args); }

std::string Quote(const std::string& s) { return ShellQuote(s); }

TEST(ProgramTest, CommandLinesGetTheirExitCodeAndMessage) {
  struct Case {
    std::string args;
    int exit;
    std::string output;
  };
  // The args are shell text, so '' in the last row reaches the program as an empty argument and
  // the content folder goes through Quote. The output may stand anywhere in what was printed. An
  // empty command line prints the same usage as --help but exits 2. Rows such as "--seed=1 --seed
  // 1" check that both ways of giving a value count as the same option.
  const Case cases[] = {
      {"--help", 0, "usage: robogrip COMMAND"},
      {"", 2, "usage: robogrip COMMAND"},
      {"run --help", 0, "usage: robogrip run (--level N | --scene FILE)"},
      {"check --help", 0, "usage: robogrip check [--strict] [--play [--seeds K] [--jobs J]] [--content DIR | DIR]"},
      {"play --help", 0, "usage: robogrip play"},
      {"shot --help", 0, "usage: robogrip shot (--level N | --scene FILE) --out FILE.png"},
      {"play --level x", 2, "robogrip play: --level needs a build index"},
      {"shot --level 0", 2, "robogrip shot: --out FILE.png is required"},
      {"dance", 2, "unknown command 'dance'"},
      {"run", 2, "robogrip run: --level N is required"},
      {"run --level", 2, "option --level needs a value"},
      {"run --level zero", 2, "--level needs a build index (an integer from 0), got 'zero'"},
      {"run --level -1", 2, "--level needs a build index"},
      {"run --level 99", 2, "--level 99 is out of range: the build list has"},
      {"run --level 0 --frames 1e3", 2, "--frames needs an integer"},
      {"run --level 0 --dt 0", 2, "--dt needs seconds above 0"},
      {"run --level 0 --dt nan", 2, "--dt needs seconds above 0"},
      {"run --level 0 --seed -5", 2, "--seed needs an unsigned integer"},
      {"run --level 0 --speed 2", 2, "unknown option '--speed'"},
      {"run --level 0 extra", 2, "unexpected argument 'extra'"},
      {"run --level 0 --content /nonexistent/robogrip", 2, "project.json"},
      {"check a b", 2, "one content folder at most"},
      {"check --content a b", 2, "one content folder at most, got 'b' as well"},
      {"check --content /nonexistent/robogrip", 2, "not a folder"},
      {"check --content=" + Quote(ROBOGRIP_CONTENT_DIR), 0, "ok: "},
      {"check --content", 2, "option --content needs a value"},
      {"run --level 0 --level 1", 2, "robogrip run: option --level is given more than once"},
      {"run --level 0 --seed=1 --seed 1", 2, "option --seed is given more than once"},
      {"check --content a --content=b", 2, "robogrip check: option --content is given more than once"},
      {"play --content a --content a", 2, "robogrip play: option --content is given more than once"},
      {"check --stric", 2, "unknown option '--stric'"},
      {"check --seeds 2", 2, "--seeds and --jobs go with --play"},
      {"check --play --seeds 0", 2, "--seeds takes a whole number from 1 to 1000, got '0'"},
      {"check /nonexistent/robogrip", 2, "not a folder"},
      {"run --level 0 --frames 120 --dt 0.02 --seed 7", 0, "stage: FillingBox"},
      {"run --level=0 --frames=0", 0, "end: frame 0 t=0.000 stage None coins "},
      {"autoplay --help", 0, "usage: robogrip autoplay (--level N | --scene FILE)"},
      {"autoplay", 2, "robogrip autoplay: --level N is required"},
      {"autoplay --level 0 --timeout 0", 2, "--timeout needs seconds above 0"},
      {"autoplay --level 0 --record ''", 2, "--record needs a file name"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args);
    Result r = RunProgram(c.args);
    EXPECT_EQ(r.exit, c.exit) << r.output;
    if (c.output.empty()) {
      EXPECT_EQ(r.output, "");
    } else {
      EXPECT_THAT(r.output, HasSubstr(c.output));
    }
  }
}

// The options named in a text: every "--name" in it.
std::set<std::string> OptionsIn(const std::string& text) {
  // A set, so order and repetition do not count: "--level N | --scene FILE" gives --level and
  // --scene, the pattern stopping at each space.
  std::set<std::string> options;
  static const std::regex kOption("--[a-z][a-z-]*");
  for (auto it = std::sregex_iterator(text.begin(), text.end(), kOption); it != std::sregex_iterator(); ++it)
    options.insert(it->str());
  // Dropped so that a text naming --help still equals one that leaves it out; erase does nothing
  // when it is absent.
  options.erase("--help");
  return options;
}

TEST(ProgramTest, TheReadmeSynopsisOfEachCommandNamesTheOptionsItsHelpNames) {
  std::ifstream file(std::string(ROBOGRIP_SOURCE_DIR) + "/README.md");
  ASSERT_TRUE(file) << "no README.md in " << ROBOGRIP_SOURCE_DIR;
  std::stringstream readme;
  readme << file.rdbuf();
  for (const std::string command : {"play", "run", "shot", "check", "autoplay"}) {
    SCOPED_TRACE(command);
    std::smatch synopsis;
    // The match results keep iterators into the searched string, so it must be a named one that
    // outlives their use; a temporary would leave them dangling.
    const std::string text = readme.str();
    // The synopsis has to be one indented line. What follows the command must begin with a space,
    // so "run" cannot match a longer word starting with it, and options on a following line would
    // not be seen.
    ASSERT_TRUE(
        std::regex_search(text, synopsis, std::regex("\\n +build/release/robogrip " + command + "( [^\\n]*)?\\n")))
        << "the README has no synopsis of " << command;
    // The help's usage block runs to its first blank line.
    const std::string help = RunProgram(command + " --help").output;
    // Without a blank line find gives npos, and substr then keeps the whole help text.
    const std::string usage = help.substr(0, help.find("\n\n"));
    EXPECT_EQ(OptionsIn(synopsis.str()), OptionsIn(usage)) << synopsis.str() << "against\n" << usage;
  }
}

// Standard error is merged into the output, so a warning printed ahead of "ok: " fails this test
// as well.
TEST(ProgramTest, TheShippedContentChecksClean) {
  Result r = RunProgram("check");
  EXPECT_EQ(r.exit, 0) << r.output;
  EXPECT_THAT(r.output, ::testing::StartsWith("ok: "));
}

// One level has a field its component does not know and one template closes a bracket with a
// brace, which makes the "2 errors"; the text file under notes adds none.
TEST(ProgramTest, BrokenContentFailsCheckAndRunWithTheSameMessageNamingTheFile) {
  TempDir dir;
  dir.Write("project.json", R"({"buildList": ["levels/a.json"], "layers": ["Default"]})");
  dir.Write("levels/a.json", R"({"nodes": [{"name": "A", "components": [{"type": "TransformStart", "speed": 1}]}]})");
  dir.Write("templates/t.json", R"({"name": "T", "children": [}])");
  dir.Write("notes/readme.txt", "not content");

  Result check = RunProgram("check " + Quote(dir.Path().string()));
  EXPECT_EQ(check.exit, 2) << check.output;
  // The place is a path into the JSON: first node, first component, its field speed.
  const std::string levelError = "error: " + dir.Path().string() +
                                 "/levels/a.json: /nodes/0/components/0/speed: unknown field 'speed' "
                                 "(TransformStart has no fields)";
  EXPECT_THAT(check.output, HasSubstr(levelError + "\n"));
  EXPECT_THAT(check.output, HasSubstr("error: " + dir.Path().string() + "/templates/t.json: malformed JSON at line 1"));
  EXPECT_THAT(check.output, HasSubstr("failed: 2 errors"));

  Result run = RunProgram("run --level 0 --content " + Quote(dir.Path().string()));
  EXPECT_EQ(run.exit, 2) << run.output;
  // An exact match, unlike those for check: run prints the level's error alone and does not
  // mention the broken template.
  EXPECT_EQ(run.output, levelError + "\n");
}

TEST(ProgramTest, MeshFilesAreContentThatEveryCommandChecks) {
  struct Case {
    const char* fault;
    std::string mesh;     // what the level names
    std::string garbage;  // a file written at meshes/bad.gltf
    std::string message;
  };
  // In "\x01garbage" the escape ends before the g, which is no hex digit, so the file starts with
  // byte 1. The last row's level names the built-in "cube", which shows that check also reads mesh
  // files no level refers to.
  const Case cases[] = {
      {"missing", "meshes/missing.gltf", "", "no file 'meshes/missing.gltf' in the content folder"},
      {"leaving the folder", "../../etc/x.gltf", "", "'../../etc/x.gltf': '..' is refused"},
      {"garbage", "meshes/bad.gltf", "\x01garbage",
       "content/meshes/bad.gltf: not a glTF file: malformed JSON at line 1"},
      {"garbage nobody names", "cube", "{}", "content/meshes/bad.gltf: the glTF structure is invalid"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fault);
    TempDir dir;
    // A subfolder, so that a.png can lie beside the content and not in it; the expected messages
    // also contain its name.
    const std::string content = (dir.Path() / "content").string();
    dir.Write("content/project.json", R"({"buildList": ["levels/a.json"], "layers": ["Default"]})");
    dir.Write("content/levels/a.json",
              R"({"nodes": [{"name": "A", "components": [{"type": "MeshFilter", "mesh": ")" + c.mesh + R"("}]}]})");
    if (!c.garbage.empty()) dir.Write("content/meshes/bad.gltf", c.garbage);
    Result check = RunProgram("check " + Quote(content));
    EXPECT_EQ(check.exit, 2) << check.output;
    EXPECT_THAT(check.output, HasSubstr(c.message));
    if (c.mesh == "cube") continue;  // the level itself is sound
    for (const std::string& command :
         {std::string("run --level 0"), "shot --level 0 --out " + Quote((dir.Path() / "a.png").string())}) {
      Result r = RunProgram(command + " --content " + Quote(content));
      EXPECT_EQ(r.exit, 2) << command << ": " << r.output;
      EXPECT_THAT(r.output, HasSubstr(c.message)) << command;
      // A refused shot must leave no picture behind; for run the check holds trivially.
      EXPECT_FALSE(std::filesystem::exists(dir.Path() / "a.png"));
    }
  }
}

}  // namespace
}  // namespace rg::test

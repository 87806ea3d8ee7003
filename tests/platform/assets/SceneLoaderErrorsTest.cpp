/*
 * Writes small JSON levels, assets and templates with deliberate faults into a temporary content
 * folder and checks how SceneLoader refuses them. Most tests build the level text with Level or
 * Nested and pass it to LoadLevel, which writes the file, loads it through its own AssetDatabase,
 * expects a refusal and returns the collected ContentErrors. The tests then compare the file, JSON
 * path and message of those errors. The probe types and the base files have to be in place before
 * a level refers to them, so the fixture's constructor sets them up.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "ProbeTypes.h"
#include "fixtures/EngineFixture.h"
#include "fixtures/TempDir.h"
#include "platform/assets/SceneLoader.h"
#include "platform/codec/ContentFolder.h"

namespace rg::test {
namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;

// LoadLevel writes to the same levels/a.json on each call, so a table of cases can run through one
// fixture without a file per case.
class SceneLoaderErrorsTest : public EngineFixture {
 protected:
  // Both registrations come before any load, because the levels name component and asset types by
  // string. data/bad.json holds a string where the loader expects an integer, so a level can be
  // sound itself and still fail through the asset it refers to.
  SceneLoaderErrorsTest() {
    app::RegisterAllTypes();
    RegisterProbeTypes();
    dir.Write("data/good.json", R"({"type": "ProbeAsset", "title": "ok", "value": 1})");
    dir.Write("data/bad.json", R"({"type": "ProbeAsset", "value": "one"})");
    dir.Write("templates/box.json", R"({"name": "Box", "children": [{"name": "Lid"}]})");
  }

  // Loads levels/a.json holding `json`; the scene must be refused.
  ContentErrors LoadLevel(const std::string& json) {
    // The file is replaced and the database is local to the call, so a case works on its own text
    // and its own database object.
    dir.Write("levels/a.json", json);
    AssetDatabase db(dir.Path());
    ContentErrors errors;
    LoadedScene loaded;
    EXPECT_FALSE(SceneLoader::LoadFile(db, "levels/a.json", loaded, errors));
    // A refusal must hand out nothing: even when some nodes of the level are sound, no root may be
    // left in the result.
    EXPECT_TRUE(loaded.roots.empty());
    return errors;
  }

  // Errors name files in the form ContentFolder gives them, so expectations go through the same
  // conversion and do not depend on where the temporary folder lies.
  std::string Display(const std::string& path) { return ContentFolder(dir.Path()).Display(path); }

  TempDir dir;
};

// The component text is pasted in as raw JSON, so the caller supplies a whole object. It lands at
// index 0 of the only node, which is why the expected paths begin with /nodes/0/components/0. That
// node has id 'a' and name 'A', so a component can refer to its own node as '@a'.
std::string Level(const std::string& component) {
  return R"({"nodes": [{"id": "a", "name": "A", "components": [)" + component + "]}]}";
}

// A chain of `depth` nodes below one root, and the JSON path of the innermost list.
std::string Nested(int depth, std::string& innermost) {
  // The text is opened from the outside in and closed in a second loop, without recursion, so very
  // large depths can be built too.
  std::string json = R"({"nodes": [{"name": "Top")";
  innermost = "/nodes/0";
  for (int i = 0; i < depth; ++i) {
    json += R"(, "children": [{"name": "N")";
    // The last step names the list and not an element of it. For a depth of 2 the path is
    // /nodes/0/children/0/children.
    innermost += i + 1 < depth ? "/children/0" : "/children";
  }
  // Each pass closes one child object and its list; the final "}]}" closes the root node, the node
  // list and the document.
  for (int i = 0; i < depth; ++i) json += "}]";
  return json + "}]}";
}

TEST_F(SceneLoaderErrorsTest, EachFaultNamesTheFileTheJsonPathAndWhatWasExpected) {
  std::string deepPath;
  // With the root at depth 0, the innermost list holds the node at depth 129, the first one past
  // the limit of 128. Each child adds two JSON levels, a list and an object, so the text is 3 + 2
  // * 129 = 261 levels deep. That stays below the 512 levels allowed for JSON text, and it is the
  // node limit that refuses it.
  const std::string deep = Nested(129, deepPath);
  struct Case {
    const char* fault;
    std::string json;
    std::string file;  // content path of the file the message names
    std::string path;
    std::string message;  // start of the message
  };
  const Case cases[] = {
      {"malformed JSON", "{\n  \"nodes\": [\n    {\"name\": }\n  ]\n}", "levels/a.json", "",
       "malformed JSON at line 3, column 14: syntax error"},
      {"unknown component type", Level(R"({"type": "Prob"})"), "levels/a.json", "/nodes/0/components/0/type",
       "unknown component type 'Prob' (known types include: Probe"},
      {"asset type as component", Level(R"({"type": "ProbeAsset"})"), "levels/a.json", "/nodes/0/components/0/type",
       "'ProbeAsset' is an asset type, not a component"},
      {"unknown field", Level(R"({"type": "Probe", "sped": 1})"), "levels/a.json", "/nodes/0/components/0/sped",
       "unknown field 'sped' (nearest fields of Probe: speed"},
      {"wrong type", Level(R"({"type": "Probe", "speed": "fast"})"), "levels/a.json", "/nodes/0/components/0/speed",
       R"(expected a number, got "fast" (a string))"},
      {"value refused by its field's check", Level(R"({"type": "Probe", "speed": -1})"), "levels/a.json",
       "/nodes/0/components/0/speed", "must be at least 0"},
      {"wrong type in a list", Level(R"({"type": "Probe", "counts": [1, 2.5]})"), "levels/a.json",
       "/nodes/0/components/0/counts/1", "expected an integer, got 2.5 (a number)"},
      {"enum name", Level(R"({"type": "Probe", "flavour": "Salty"})"), "levels/a.json", "/nodes/0/components/0/flavour",
       "expected one of Sweet, Sour, Bitter, got \"Salty\""},
      {"dangling reference", Level(R"({"type": "Probe", "node": "@ghost"})"), "levels/a.json",
       "/nodes/0/components/0/node", "dangling reference '@ghost': no node of this file has id 'ghost'"},
      {"dangling child path", Level(R"({"type": "Probe", "node": "@a/Arm"})"), "levels/a.json",
       "/nodes/0/components/0/node", "dangling reference '@a/Arm': node '@a' has no descendant 'Arm'"},
      {"missing component", Level(R"({"type": "Probe", "ping": "@a"})"), "levels/a.json", "/nodes/0/components/0/ping",
       "'@a': node 'A' has no component that is a IPing (it has: Probe)"},
      {"component of another type", Level(R"({"type": "Probe", "ping": "@a:Probe"})"), "levels/a.json",
       "/nodes/0/components/0/ping", "'@a:Probe' is a Probe, which is not a IPing"},
      {"component type not on the node", Level(R"({"type": "Probe", "other": "@a:Pinger"})"), "levels/a.json",
       "/nodes/0/components/0/other", "'@a:Pinger': node 'A' has no Pinger (it has: Probe)"},
      {"duplicate id", R"({"nodes": [{"id": "a"}, {"children": [{"id": "a"}]}]})", "levels/a.json",
       "/nodes/1/children/0/id", "duplicate id 'a' (first given at /nodes/0/id)"},
      {"missing asset", Level(R"({"type": "Probe", "data": "data/missing.json"})"), "levels/a.json",
       "/nodes/0/components/0/data", "no file 'data/missing.json' in the content folder"},
      {"path leaving the content folder", Level(R"({"type": "Probe", "data": "../data/good.json"})"), "levels/a.json",
       "/nodes/0/components/0/data", "'../data/good.json': '..' is refused"},
      {"absolute path", Level(R"({"type": "Probe", "data": "/etc/hostname"})"), "levels/a.json",
       "/nodes/0/components/0/data", "'/etc/hostname': absolute paths are refused"},
      {"missing template", R"({"nodes": [{"template": "templates/nope.json"}]})", "levels/a.json", "/nodes/0/template",
       "no file 'templates/nope.json' in the content folder"},
      {"unknown local template", R"({"nodes": [{"template": "#nope"}]})", "levels/a.json", "/nodes/0/template",
       "no template '#nope' in this file (it has none)"},
      {"override of a missing node",
       R"({"nodes": [{"template": "templates/box.json", "overrides": {"Lud": {"active": false}}}]})", "levels/a.json",
       "/nodes/0/overrides/Lud", "the instance has no node 'Lud' (children of its root: Lid)"},
      {"unknown node key", R"({"nodes": [{"name": "A", "positon": [0, 0, 0]}]})", "levels/a.json", "/nodes/0/positon",
       "unknown key 'positon' of a node"},
      {"unknown layer", R"({"nodes": [{"layer": "Water"}]})", "levels/a.json", "/nodes/0/layer",
       "unknown layer 'Water' (layers: Default)"},
      {"empty file", "", "levels/a.json", "",
       "malformed JSON at line 1, column 1: syntax error while parsing value - unexpected end of input"},
      {"nesting too deep", deep, "levels/a.json", deepPath, "nodes nest deeper than 128 levels"},
      {"fault inside a referenced asset", Level(R"({"type": "Probe", "data": "data/bad.json"})"), "data/bad.json",
       "/value", R"(expected an integer, got "one" (a string))"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fault);
    ContentErrors errors = LoadLevel(c.json);
    // Stops the test before front() is called on an empty list. More than one error is allowed,
    // but the first has to be the one the case describes.
    ASSERT_GE(errors.Count(), 1u);
    const ContentError& e = errors.All().front();
    EXPECT_EQ(e.file, Display(c.file));
    EXPECT_EQ(e.jsonPath, c.path);
    // Only the start is compared, since a message may go on with lists of known types or near
    // names that grow as types are added.
    EXPECT_THAT(e.message, StartsWith(c.message));
    // Text() joins file, path and message with ": ", and an empty path must leave no separator of
    // its own behind.
    EXPECT_THAT(e.Text(), StartsWith(Display(c.file) + ": " + (c.path.empty() ? "" : c.path + ": ")));
  }
}

// The loader must go on after a fault: two are in one component, and another sits in a component
// that follows one of unknown type.
TEST_F(SceneLoaderErrorsTest, AFileWithSeveralFaultsListsThemAllAndIsRefusedWhole) {
  // Puts a scene into the engine first, so that the end of the test can tell a refused load from
  // one that cleared or replaced it.
  LoadSceneJson(R"({"nodes": [{"name": "Old"}]})");
  ContentErrors errors = LoadLevel(R"({"nodes": [
    {"name": "Fine", "components": [{"type": "Probe", "count": 3}]},
    {"name": "B", "components": [{"type": "Probe", "speed": "fast", "label": 4}]},
    {"name": "C", "components": [{"type": "Nope"}, {"type": "Probe", "node": "@ghost"}]}
  ]})");
  // The paths are compared without regard to order, so the test fixes which faults are reported
  // but not the sequence.
  std::vector<std::string> paths;
  for (const auto& e : errors.All()) paths.push_back(e.jsonPath);
  EXPECT_THAT(paths, ::testing::UnorderedElementsAre("/nodes/1/components/0/speed", "/nodes/1/components/0/label",
                                                     "/nodes/2/components/0/type", "/nodes/2/components/1/node"));

  // Through the fixture too: the scene in the engine stays the one that was there.
  EXPECT_EQ(LoadSceneJson(R"({"nodes": [{"name": "New", "components": [{"type": "Nope"}]}]})").size(), 1u);
  // The count is asserted first because Root(0) needs a root to exist.
  ASSERT_EQ(scene().RootCount(), 1);
  EXPECT_EQ(scene().Root(0)->Name(), "Old");
}

// The reference itself is a plain relative path inside the folder, so checking its text is not
// enough; the refusal has to come from where the link leads.
TEST_F(SceneLoaderErrorsTest, ALinkOutOfTheContentFolderIsRefused) {
  TempDir outside;
  outside.Write("secret.json", R"({"type": "ProbeAsset"})");
  std::filesystem::create_directories(dir.Path() / "data");
  // The target exists, so the refusal cannot be put down to a missing file.
  std::filesystem::create_symlink(outside.Path() / "secret.json", dir.Path() / "data/link.json");
  ContentErrors errors = LoadLevel(Level(R"({"type": "Probe", "data": "data/link.json"})"));
  ASSERT_EQ(errors.Count(), 1u);
  EXPECT_THAT(errors.All()[0].message, HasSubstr("leads out of the content folder through a link"));
}

// Covers two loops: template files x and y that contain each other as children, and local
// templates #a and #b that each are an instance of the other.
TEST_F(SceneLoaderErrorsTest, TemplatesThatContainThemselvesAreRefusedWithoutRecursingForever) {
  dir.Write("templates/x.json", R"({"children": [{"template": "templates/y.json"}]})");
  dir.Write("templates/y.json", R"({"children": [{"template": "templates/x.json"}]})");
  ContentErrors errors = LoadLevel(R"({"nodes": [{"template": "templates/x.json"},
    {"template": "#a"}], "templates": {"a": {"template": "#b"}, "b": {"template": "#a"}}})");
  std::string all;
  // All messages are joined into one text, so the checks do not depend on which error holds which
  // phrase or on their order.
  for (const auto& t : errors.Texts()) all += t + "\n";
  EXPECT_THAT(all, HasSubstr("refers back to itself"));
  EXPECT_THAT(all, HasSubstr("template '#a' contains itself"));
}

// Files referred to by a level that must be refused without reading them through, whatever
// kind of file they are.
TEST_F(SceneLoaderErrorsTest, HostileReferredFilesAreRefusedCleanly) {
  std::string path;
  std::string deepNodes = Nested(200000, path);
  // Skips to the root node's opening brace. The text ends in "}]}", so dropping two characters
  // removes the ends of the document and the node list and keeps the brace that closes the root
  // node.
  deepNodes = deepNodes.substr(deepNodes.find("[{") + 1);  // a template is one node
  deepNodes.pop_back();
  deepNodes.pop_back();
  dir.Write("templates/deep.json", deepNodes);
  // The brackets are never closed, yet the expected fault is the depth: the parser has to stop at
  // the limit, long before it reaches the end of the text.
  dir.Write("data/deep.json", R"({"type": "ProbeAsset", "title": )" + std::string(100000, '[') + "]}");
  // Column 36 in the expected message is the opening quote of the second "value" key.
  dir.Write("data/twice.json", R"({"type": "ProbeAsset", "value": 1, "value": 2})");
  // Opening a FIFO for reading normally blocks until a writer appears, and none does here, so a
  // loader that simply opened the file would hang the test. The error is expected in the level
  // that refers to the FIFO.
  ASSERT_EQ(::mkfifo((dir.Path() / "data/fifo.json").c_str(), 0600), 0);
  struct Case {
    const char* fault;
    std::string level;
    std::string file;
    const char* message;
  };
  const Case cases[] = {
      {"template nested 200,000 deep", R"({"nodes": [{"template": "templates/deep.json"}]})", "templates/deep.json",
       "nest deeper than the limit of 512 levels"},
      {"asset nested 100,000 deep", Level(R"({"type": "Probe", "data": "data/deep.json"})"), "data/deep.json",
       "nest deeper than the limit of 512 levels"},
      {"duplicate key", Level(R"({"type": "Probe", "data": "data/twice.json"})"), "data/twice.json",
       "malformed JSON at line 1, column 36: the key \"value\" appears twice in one object"},
      {"FIFO", Level(R"({"type": "Probe", "data": "data/fifo.json"})"), "levels/a.json",
       "'data/fifo.json' is not a regular file (a FIFO)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fault);
    ContentErrors errors = LoadLevel(c.level);
    ASSERT_GE(errors.Count(), 1u);
    EXPECT_EQ(errors.All().front().file, Display(c.file));
    EXPECT_THAT(errors.All().front().message, HasSubstr(c.message));
  }
}

// Each hint is a search through every id of the file, so a file of thousands of broken
// references gets near-name hints for its first few only, and the plain id list after.
TEST_F(SceneLoaderErrorsTest, ThousandsOfDanglingReferencesAreEachReportedWithAHint) {
  // Node i has id node<i> and refers to @nodx<i>, one letter off, so every reference dangles and
  // has a near name.
  const int n = 4000;
  std::string json = R"({"nodes": [)";
  for (int i = 0; i < n; ++i)
    json += (i ? "," : "") + std::string(R"({"id": "node)") + std::to_string(i) +
            R"(", "components": [{"type": "Probe", "node": "@nodx)" + std::to_string(i) + R"("}]})";
  ContentErrors errors = LoadLevel(json + "]}");
  // An exact count: one error per broken reference, with none cut off and none added.
  ASSERT_EQ(errors.Count(), static_cast<std::size_t>(n));
  EXPECT_THAT(errors.All().front().message,
              StartsWith("dangling reference '@nodx0': no node of this file has id 'nodx0' (nearest ids: node0"));
  // The whole message is compared here. The ids are listed in text order, which puts node10 and
  // node100 ahead of node2, and the list is cut after five.
  EXPECT_EQ(errors.All().back().message,
            "dangling reference '@nodx3999': no node of this file has id 'nodx3999' (its ids: node0, node1, "
            "node10, node100, node1000, ...)");
}

}  // namespace
}  // namespace rg::test

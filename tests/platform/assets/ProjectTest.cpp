/*
 * Writes project files into temporary directories, loads them with Project::Load and checks either
 * the resulting build list and layer table or the one error reported. A failed load returns an
 * empty result and leaves the details in the ContentErrors passed to it, so the tests look at
 * both. The last test loads the real content directory instead.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "fixtures/TempDir.h"
#include "platform/assets/Project.h"
#include "platform/codec/ContentFolder.h"

namespace rg::test {
namespace {

using ::testing::StartsWith;

// Builds a JSON list of layer names: Layers(3) gives ["Default", "L1", "L2"]. "Default" comes
// first because layer 0 must have that name.
std::string Layers(int count) {
  std::string out = R"(["Default")";
  for (int i = 1; i < count; ++i) out += R"(, "L)" + std::to_string(i) + "\"";
  return out + "]";
}

TEST(ProjectTest, ReadsBuildListLayersAndIgnoredPairs) {
  TempDir dir;
  dir.Write("levels/a.json", "{}");
  // The empty second name still takes up index 1, which puts "PackObject" at 2 and "Utils" at 3.
  // The build list names a file that was written beforehand, since a missing one is an error.
  dir.Write("project.json", R"({"buildList": ["levels/a.json"],
    "layers": ["Default", "", "PackObject", "Utils"],
    "collisionMatrix": {"ignore": [["Utils", "PackObject"], ["Utils", "Utils"]]},
    "referenceResolution": [1080, 1920]})");
  ContentErrors errors;
  auto project = Project::Load(dir.Path(), errors);
  ASSERT_TRUE(project) << errors.Texts()[0];
  EXPECT_EQ(project->BuildList(), std::vector<std::string>{"levels/a.json"});
  const LayerTable& layers = project->Layers();
  EXPECT_EQ(layers.NameToLayer("Utils"), 3);
  // A blank slot cannot be looked up, even though index 1 holds an empty name.
  EXPECT_EQ(layers.NameToLayer(""), -1);
  EXPECT_EQ(layers.NameToLayer("Nope"), -1);
  EXPECT_FALSE(layers.Collides(3, 2));
  // The file lists the pair only as Utils, PackObject, but it is ignored in both directions.
  EXPECT_FALSE(layers.Collides(2, 3));
  EXPECT_FALSE(layers.Collides(3, 3));
  EXPECT_TRUE(layers.Collides(2, 2));
  EXPECT_TRUE(layers.Collides(0, 3));
  // Clearing bits 2 and 3 from the full mask leaves 0xFFFFFFF3: layer 3 meets everything except
  // layer 2 and itself.
  EXPECT_EQ(layers.CollisionMasks()[3], 0xFFFFFFFFu & ~(1u << 2) & ~(1u << 3));
  EXPECT_EQ(project->ReferenceResolution().x, 1080);
}

TEST(ProjectTest, FaultsNameTheirPlace) {
  struct Case {
    std::string json, path, message;
  };
  // A valid build list shared by the cases whose fault lies elsewhere.
  const std::string build = R"("buildList": ["levels/a.json"])";
  // Each entry has a single fault. A missing key has no place of its own, so its path is empty,
  // while "/collisionMatrix/ignore/0/1" is the second name of the first pair. Layers(33) is one
  // more than the limit of 32.
  const Case cases[] = {
      {"{" + build + R"(, "layers": ["Default"], "collisionMatrix": {"ignore": [["Default", "Ghost"]]}})",
       "/collisionMatrix/ignore/0/1", "unknown layer 'Ghost' (layers: Default)"},
      {"{" + build + R"(, "layers": )" + Layers(33) + "}", "/layers", "there are 33 layers; at most 32"},
      {R"({"buildList": ["levels/a.json", "levels/gone.json"], "layers": ["Default"]})", "/buildList/1",
       "no file 'levels/gone.json' in the content folder"},
      {R"({"buildList": ["../a.json"], "layers": ["Default"]})", "/buildList/0", "'../a.json': '..' is refused"},
      {"{" + build + R"(, "layers": ["Utils"]})", "/layers/0", "layer 0 must be \"Default\""},
      {"{" + build + R"(, "layers": ["Default", "A", "A"]})", "/layers/2", "layer name 'A' is already layer 1"},
      {R"({"layers": ["Default"]})", "", "the project needs a \"buildList\""},
      {"{" + build + R"(, "layers": ["Default"], "referenceResolution": [0, 5]})", "/referenceResolution",
       "expected [width, height]"},
      {"{" + build + R"(, "layers": ["Default"], "buildlist": []})", "/buildlist", "unknown key 'buildlist'"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.json);
    // A new directory for each case, with the level file present, so that the case's own fault is
    // the only one to report.
    TempDir dir;
    dir.Write("levels/a.json", "{}");
    dir.Write("project.json", c.json);
    ContentErrors errors;
    EXPECT_FALSE(Project::Load(dir.Path(), errors));
    ASSERT_EQ(errors.Count(), 1u) << errors.Texts()[0];
    EXPECT_EQ(errors.All()[0].file, ContentFolder(dir.Path()).Display("project.json"));
    EXPECT_EQ(errors.All()[0].jsonPath, c.path);
    EXPECT_THAT(errors.All()[0].message, StartsWith(c.message));
  }
}

// Checks by name that the layers exist; only "Default" is tied to a fixed index, so the others may
// be reordered.
TEST(ProjectTest, TheShippedProjectDefinesTheGamesLayers) {
  ContentErrors errors;
  auto project = Project::Load(ROBOGRIP_CONTENT_DIR, errors);
  ASSERT_TRUE(project) << errors.Texts()[0];
  for (const char* name : {"Default", "PackObjectWithShadow", "PackObject", "Utils"})
    EXPECT_GE(project->Layers().NameToLayer(name), 0) << name;
  EXPECT_EQ(project->Layers().NameToLayer("Default"), 0);
  EXPECT_FALSE(project->BuildList().empty());
}

}  // namespace
}  // namespace rg::test

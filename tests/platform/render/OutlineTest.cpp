/*
 * Checks that an outline component appends a mask and a fill material to the renderers on its node
 * and below, and takes them away when it is disabled, deactivated or destroyed. The tests act on
 * the component or on a renderer's list and then read sharedMaterials back, by name or by pointer.
 * The parent starts with two materials and the child with one, so outlined lists have four and
 * three entries.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

#include "fixtures/SceneFixture.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Outline.h"

namespace rg::test {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// Comparing names rather than pointers lets a list still match after Materials() has replaced its
// entries with copies, which keep their names. An empty slot becomes "null" instead of being
// dereferenced.
std::vector<std::string> Names(const MeshRenderer& r) {
  std::vector<std::string> out;
  for (const auto& m : r.sharedMaterials) out.push_back(m ? m->name : "null");
  return out;
}

class OutlineTest : public SceneFixture {
 protected:
  OutlineTest() {
    // The materials are declared after the renderers, so the lists are filled here, where every
    // member has been built.
    renderer.sharedMaterials = {raw, top};
    child.sharedMaterials = {raw};
  }
  SceneNode& food = Node("food");
  MeshRenderer& renderer = food.AddComponent<MeshRenderer>();
  MeshRenderer& child = Node("slice", &food).AddComponent<MeshRenderer>();
  std::shared_ptr<Material> raw = Material::Create("raw");
  std::shared_ptr<Material> top = Material::Create("top");
};

// The cases form one sequence: each acts on the state that the one before it left, so reordering
// them changes what they test.
TEST_F(OutlineTest, ShownOutlineEndsEachListWithExactlyItsTwoPasses) {
  Outline& outline = food.AddComponent<Outline>();
  const std::vector<std::string> plain = {"raw", "top"};
  const std::vector<std::string> outlined = {"raw", "top", "OutlineMask", "OutlineFill"};
  struct Case {
    const char* what;
    std::function<void()> act;
    // This refers to one of the two vectors above, which have to outlive the cases.
    const std::vector<std::string>& expected;
    bool childOutlined = true;
  };
  const Case cases[] = {
      {"enabled", [] {}, outlined},
      {"rebuilt while shown", [&] { outline.Rebuild(); }, outlined},
      {"width 0 keeps the passes", [&] { outline.SetWidth(0); }, outlined},
      {"disabled", [&] { outline.SetEnabled(false); }, plain, false},
      {"rebuilt while disabled", [&] { outline.Rebuild(); }, plain, false},
      {"enabled again", [&] { outline.SetEnabled(true); }, outlined},
      {"list written without the passes",
       [&] {
         // Only the parent's list is rewritten, so it loses the passes while the child keeps its
         // three entries.
         renderer.SetMaterials({raw, top});
       },
       plain},
      {"then rebuilt", [&] { outline.Rebuild(); }, outlined},
      {"list copied with the passes, written back, rebuilt",
       [&] {
         // The copied list already contains both passes. Rebuilding must leave one pair, not add a
         // second.
         renderer.SetMaterials(renderer.Materials());
         outline.Rebuild();
       },
       outlined},
      {"node deactivated", [&] { food.SetActive(false); }, plain, false},
      {"node activated", [&] { food.SetActive(true); }, outlined},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    c.act();
    std::vector<std::string> names = Names(renderer);
    EXPECT_THAT(names, ElementsAreArray(c.expected));
    EXPECT_EQ(Names(child).size(), c.childOutlined ? 3u : 1u);  // renderers below follow too
  }
  // The last case leaves the outline shown, so the passes sit behind raw and top at indices 2 and
  // 3. They are still the component's own materials, even after the trip through Materials().
  EXPECT_EQ(renderer.sharedMaterials[2], outline.MaskMaterial());
  EXPECT_EQ(renderer.sharedMaterials[3], outline.FillMaterial());
  Destroy(&outline);
  Step();
  EXPECT_THAT(Names(renderer), ElementsAreArray(plain));
}

// No step is taken between the setters and the checks, so each setting has to reach the material
// at once.
TEST_F(OutlineTest, ColourWidthAndModeReachTheFillPass) {
  Outline& outline = food.AddComponent<Outline>();
  outline.SetColor({1, 0, 0, 1});
  outline.SetWidth(4);
  outline.SetMode(OutlineMode::VisibleOnly);
  const Material& fill = *outline.FillMaterial();
  EXPECT_EQ(fill.color, Rgba(1, 0, 0, 1));
  EXPECT_EQ(fill.outlineWidth, 4);
  EXPECT_EQ(fill.outlineMode, OutlineMode::VisibleOnly);
  EXPECT_EQ(outline.Color(), Rgba(1, 0, 0, 1));
  EXPECT_EQ(fill.shader, MaterialShader::OutlineFill);
  EXPECT_EQ(outline.MaskMaterial()->shader, MaterialShader::OutlineMask);
}

TEST_F(OutlineTest, MaterialsGivesEachRendererItsOwnCopiesOnce) {
  food.AddComponent<Outline>();
  auto own = renderer.Materials();
  // Two materials of its own plus the two outline passes.
  ASSERT_EQ(own.size(), 4u);
  EXPECT_NE(own[0], raw);
  EXPECT_EQ(own[0]->name, "raw");
  own[0]->color.a = 0.5f;
  EXPECT_EQ(raw->color.a, 1.0f);               // the shared material is untouched
  EXPECT_EQ(child.sharedMaterials[0], raw);    // and so is the other renderer
  EXPECT_EQ(renderer.Materials()[0], own[0]);  // copies are made once
  EXPECT_EQ(renderer.sharedMaterials[0], own[0]);
  EXPECT_EQ(own[3], food.GetComponent<Outline>()->FillMaterial());  // passes are not copied
}

}  // namespace
}  // namespace rg::test

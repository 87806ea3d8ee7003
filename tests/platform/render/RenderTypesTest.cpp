/*
 * Loads single component fields from JSON and checks the value that arrives or the error that is
 * reported. Load looks up the type and then the field in the registry and runs the field's loader
 * with a context that gathers errors in a list. A test reads that list and the component
 * afterwards.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "fixtures/SceneFixture.h"
#include "platform/codec/TypeRegistry.h"
#include "platform/render/Light.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/Outline.h"
#include "platform/render/RenderTypes.h"

namespace rg::test {
namespace {

// Collects errors; references and assets are not needed by these fields.
class StubContext : public LoadContext {
 public:
  std::vector<std::string> errors;
  // Path and message are joined so that a test can check in one match where an error was and what
  // it said.
  void Error(const std::string& path, const std::string& message) override { errors.push_back(path + ": " + message); }
  SceneNode* ResolveNode(const std::string&, const std::string&) override { return nullptr; }
  Component* ResolveComponent(const std::string&, const std::string&, const std::function<bool(const Component&)>&,
                              const std::string&) override {
    return nullptr;
  }
  std::shared_ptr<Template> LoadTemplate(const std::string&, const std::string&) override { return nullptr; }
  std::shared_ptr<Object> LoadAsset(std::type_index, const std::string&, const std::string&) override {
    return nullptr;
  }
};

class RenderTypesTest : public SceneFixture {
 protected:
  // The fixture is built anew for each test, so registration runs repeatedly in one process and
  // has to tolerate that.
  RenderTypesTest() { RegisterRenderTypes(); }
  // A failed ASSERT leaves only this helper, not the test that called it. The helper returns void
  // because ASSERT macros need that.
  void Load(Object& o, const char* type, const char* field, const Json& value) {
    const TypeInfo* info = TypeRegistry::Instance().Find(type);
    ASSERT_NE(info, nullptr) << type;
    const FieldInfo* f = info->FindField(field);
    ASSERT_NE(f, nullptr) << field;
    f->load(o, value, ctx, std::string("/c/") + field);
  }
  StubContext ctx;
};

TEST_F(RenderTypesTest, MeshReferencesArePrimitivesOrPaths) {
  struct Case {
    Json value;
    MeshRef expected;
    bool ok;
  };
  // Primitive names must match exactly, including case: "Cube" and "cubee" are errors and are not
  // taken as paths. Null is valid and means no mesh.
  const Case cases[] = {
      {"cube", {PrimitiveMesh::Cube, ""}, true},
      {"torus", {PrimitiveMesh::Torus, ""}, true},
      {"meshes/knife.obj", {PrimitiveMesh::None, "meshes/knife.obj"}, true},
      {nullptr, {}, true},
      {"cubee", {}, false},
      {"Cube", {}, false},
      {3, {}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value.dump());
    // The context is shared by all cases, so errors of an earlier one would otherwise be counted
    // here.
    ctx.errors.clear();
    // A new component for each case keeps a mesh loaded earlier from passing as this case's
    // result.
    MeshFilter& mf = Node().AddComponent<MeshFilter>();
    Load(mf, "MeshFilter", "mesh", c.value);
    if (c.ok) {
      EXPECT_THAT(ctx.errors, ::testing::IsEmpty());
      EXPECT_EQ(mf.mesh, c.expected);
      // A reference that names a mesh must dump back to the JSON it came from; the empty one is
      // left out of that check.
      if (!c.expected.Empty()) {
        EXPECT_EQ(FieldCodec<MeshRef>::Dump(mf.mesh), c.value);
      }
    } else {
      // ElementsAre with a single matcher also demands that there is exactly one error.
      EXPECT_THAT(ctx.errors, ::testing::ElementsAre(::testing::HasSubstr("/c/mesh: expected a primitive (cube")));
    }
  }
}

TEST_F(RenderTypesTest, OutlineFieldsLoadIntoItsSettings) {
  SceneNode& n = Node();
  n.SetActive(false);  // loaded before it wakes, as the loader does
  Outline& o = n.AddComponent<Outline>();
  Load(o, "Outline", "width", 3.5);
  // Three numbers are enough for a colour; the check below expects alpha to be filled in as 1.
  Load(o, "Outline", "color", Json::array({0, 1, 0}));
  Load(o, "Outline", "mode", "HiddenOnly");
  EXPECT_THAT(ctx.errors, ::testing::IsEmpty());
  // Waking must keep the loaded settings and carry them into the fill material, not reset them to
  // defaults.
  n.SetActive(true);
  EXPECT_EQ(o.Width(), 3.5f);
  EXPECT_EQ(o.FillMaterial()->outlineWidth, 3.5f);
  EXPECT_EQ(o.FillMaterial()->color, Rgba(0, 1, 0, 1));
  EXPECT_EQ(o.Mode(), OutlineMode::HiddenOnly);
}

// "type" is taken by the component's own type name in level files.
TEST_F(RenderTypesTest, ALightsKindLoadsFromLightType) {
  SceneNode& n = Node();
  Light& light = n.AddComponent<Light>();
  // The JSON key is lightType, but the member it fills is named type.
  Load(light, "Light", "lightType", "Ambient");
  EXPECT_THAT(ctx.errors, ::testing::IsEmpty());
  EXPECT_EQ(light.type, LightType::Ambient);
}

}  // namespace
}  // namespace rg::test

/*
 * Checks the registered descriptions through which level data sets the fields of physics
 * components. Load creates an object by type name, hands each JSON value to the matching field,
 * then asks the type for problems of the finished object; whatever goes wrong is gathered in ctx.
 * Good data must leave that list empty, while each bad case must add exactly one entry at the
 * right field. The last tests cover repeated registration and the codec that reads and writes
 * layer masks.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "fixtures/ParamNames.h"
#include "platform/codec/TypeRegistry.h"
#include "platform/physics/Collider.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/physics/RigidBody.h"

namespace rg::test {
namespace {

// Collects the errors a field load reports; references and assets do not occur here.
class ErrorsOnly final : public LoadContext {
 public:
  std::vector<std::string> errors;
  // Path and message are joined as "path: message", the form in which the expected errors of the
  // table below are written.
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

class PhysicsTypesTest : public ::testing::Test {
 protected:
  // This runs for every test, so it relies on a repeated registration being harmless, which
  // RegisteringTwiceChangesNothing checks.
  PhysicsTypesTest() { RegisterPhysicsTypes(); }

  // Builds a component of a registered type from JSON fields, as a level file would.
  std::unique_ptr<Object> Load(const std::string& type, const char* json) {
    const TypeInfo* info = TypeRegistry::Instance().Find(type);
    // ASSERT_NE works only in functions returning void, so the failure is recorded here and the
    // return follows by hand.
    EXPECT_NE(info, nullptr) << type;
    if (!info) return nullptr;
    std::unique_ptr<Object> obj = info->create();
    const Json fields = Json::parse(json);
    for (const auto& [key, value] : fields.items()) {
      const FieldInfo* f = info->FindField(key);
      if (!f) {
        // An unknown key is recorded and skipped, and the loop goes on, so one bad name does not
        // hide errors in the other fields.
        ctx.errors.push_back("/" + key + ": unknown field");
        continue;
      }
      f->load(*obj, value, ctx, "/" + key);
    }
    // This comes after all fields are loaded, because a rule may join several of them, and a
    // half-filled object could break it for no reason.
    for (const auto& [field, problem] : info->Problems(*obj)) ctx.errors.push_back("/" + field + ": " + problem);
    return obj;
  }
  ErrorsOnly ctx;
};

TEST_F(PhysicsTypesTest, LevelDataSetsEveryField) {
  auto body = Load("RigidBody", R"({"mass": 2.5, "drag": 0.5, "angularDrag": 1, "useGravity": false,
                                    "isKinematic": true, "constraints": ["FreezePositionY", "FreezeRotation"]})");
  // The reference points into body, which has to stay alive until rb is dumped at the end of the
  // test.
  auto& rb = static_cast<RigidBody&>(*body);
  EXPECT_EQ(rb.Mass(), 2.5f);
  EXPECT_EQ(rb.Drag(), 0.5f);
  EXPECT_EQ(rb.AngularDrag(), 1.0f);
  EXPECT_FALSE(rb.UseGravity());
  EXPECT_TRUE(rb.IsKinematic());
  EXPECT_EQ(rb.Constraints(), RigidbodyConstraints::FreezePositionY | RigidbodyConstraints::FreezeRotation);

  auto capsule = Load("CapsuleCollider", R"({"center": [0, 1, 0], "radius": 0.2, "height": 3, "direction": "Z",
                                             "isTrigger": true, "friction": 0.1, "bounciness": 0.5})");
  auto& cc = static_cast<CapsuleCollider&>(*capsule);
  EXPECT_TRUE(cc.Center() == Vec3(0, 1, 0));
  EXPECT_EQ(cc.Radius(), 0.2f);
  EXPECT_EQ(cc.Height(), 3.0f);
  EXPECT_EQ(cc.Direction(), Axis::Z);
  EXPECT_TRUE(cc.IsTrigger());
  EXPECT_EQ(cc.Material().friction, 0.1f);
  EXPECT_EQ(cc.Material().bounciness, 0.5f);

  auto mesh = Load("MeshCollider", R"({"convex": false, "vertices": [[0,0,0],[1,0,0],[0,0,1]], "indices": [0,2,1]})");
  EXPECT_EQ(static_cast<MeshCollider&>(*mesh).Indices().size(), 3u);
  Load("BoxCollider", R"({"center": [1, 2, 3], "size": [1, 2, 3]})");
  Load("SphereCollider", R"({"radius": 2})");
  // One check covers all five loads above, since they share ctx.
  EXPECT_THAT(ctx.errors, ::testing::IsEmpty());

  // FreezeRotation stands for three axes and is written out as such, so the two names from the
  // level come back as four.
  const Json dumped = TypeRegistry::Instance().Find("RigidBody")->FindField("constraints")->dump(rb);
  EXPECT_EQ(dumped, Json::parse(R"(["FreezePositionY", "FreezeRotationX", "FreezeRotationY", "FreezeRotationZ"])"));
}

struct BadCase {
  const char* type;
  const char* json;
  const char* error;  // the start of the one expected error
  // gtest finds this function by argument lookup and uses it to describe the parameter when a case
  // fails.
  friend void PrintTo(const BadCase& c, std::ostream* os) { *os << c.type << " " << c.json; }
};

// The base is a plain fixture, so the parameter support has to be mixed in through
// WithParamInterface.
class BadLevelDataTest : public PhysicsTypesTest, public ::testing::WithParamInterface<BadCase> {};

TEST_P(BadLevelDataTest, BecomesAnErrorAtTheField) {
  Load(GetParam().type, GetParam().json);
  ASSERT_EQ(ctx.errors.size(), 1u) << ::testing::PrintToString(ctx.errors);
  // rfind with position 0 can match only at the very start, so a result of 0 means "begins with".
  // That lets a case give just the first part of a long message, such as the list of constraint
  // names.
  EXPECT_EQ(ctx.errors[0].rfind(GetParam().error, 0), 0u) << ctx.errors[0];
}

// Limits are inclusive or not by field: drag may be 0 but mass may not. A bad list entry is
// reported under its index, as in /constraints/1. In "index 2 (7)" the 2 is the position in the
// index list and the 7 is its value, which exceeds 2, the last of three vertices. The final case
// has valid fields that only clash together.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadLevelDataTest,
    ::testing::Values(
        BadCase{"RigidBody", R"({"mass": -1})", "/mass: must be from 0.0001 to 10000, got -1"},
        BadCase{"RigidBody", R"({"mass": 0})", "/mass: must be from 0.0001 to 10000, got 0"},
        BadCase{"RigidBody", R"({"drag": -0.5})", "/drag: must be from 0 to 1000, got -0.5"},
        BadCase{"RigidBody", R"({"constraints": ["FreezePositionY", "Sideways"]})",
                "/constraints/1: expected one of None, FreezePositionX"},
        BadCase{"RigidBody", R"({"constraints": "FreezeAll"})", "/constraints: expected a list of constraints"},
        BadCase{"BoxCollider", R"({"size": [1, 0, 1]})", "/size: every edge length must be a finite number above 0"},
        BadCase{"BoxCollider", R"({"friction": -1})", "/friction: must be from 0 to 100, got -1"},
        BadCase{"BoxCollider", R"({"bounciness": 2})", "/bounciness: must be from 0 to 1, got 2"},
        BadCase{"SphereCollider", R"({"radius": 0})", "/radius: must be from 0.0001 to 1000, got 0"},
        BadCase{"CapsuleCollider", R"({"height": -1})", "/height: must be from 0 to 1000, got -1"},
        BadCase{"CapsuleCollider", R"({"direction": "W"})", "/direction: expected one of X, Y, Z"},
        BadCase{"MeshCollider", R"({"vertices": [[0,0,0],[1,0,0],[0,0,1]], "indices": [0,1,7]})",
                "/indices: index 2 (7) is outside the 3 vertices"},
        BadCase{"MeshCollider", R"({"vertices": [[0,0,0],[1,0,0],[0,0,1]], "indices": [0,1]})",
                "/indices: the index count 2 is not a multiple of 3"},
        BadCase{"MeshCollider",
                R"({"isTrigger": true, "convex": false, "vertices": [[0,0,0],[1,0,0],[0,0,1]],
                                    "indices": [0,1,2]})",
                "/convex: a trigger mesh must be convex"}),
    ReadableParamName{});

TEST_F(PhysicsTypesTest, RegisteringTwiceChangesNothing) {
  const std::size_t fields = TypeRegistry::Instance().Find("BoxCollider")->fields.size();
  // The fixture has already registered the types, so this is a repeat; if it appended the fields
  // again, the count would go from 5 to 10.
  RegisterPhysicsTypes();
  EXPECT_EQ(TypeRegistry::Instance().Find("BoxCollider")->fields.size(), fields);
  EXPECT_EQ(fields, 5u);  // isTrigger, friction, bounciness, center, size
}

TEST_F(PhysicsTypesTest, LayerMaskReadsLayerNamesAndRejectsUnknownOnes) {
  std::array<std::string, Layers::kCount> names{};
  names[0] = "Default";
  names[9] = "PackObject";
  std::array<std::uint32_t, Layers::kCount> masks;
  masks.fill(Layers::kAll);
  Layers::Configure(names, masks);
  LayerMask mask;
  // Load succeeds even though one entry is bad: the entry is reported at its index and the others
  // still count, giving bits 9 and 3. Names are case-sensitive, and a plain number works for a
  // layer without a name.
  EXPECT_TRUE(FieldCodec<LayerMask>::Load(mask, Json::parse(R"(["PackObject", "Packobject", 3])"), ctx, "/layers"));
  EXPECT_EQ(mask.value, 1u << 9 | 1u << 3);
  ASSERT_EQ(ctx.errors.size(), 1u);
  EXPECT_EQ(ctx.errors[0], "/layers/1: no physics layer is named 'Packobject' (named layers: Default, PackObject)");
  // A value that is not a list at all makes the load fail, unlike a single bad entry inside a
  // list.
  EXPECT_FALSE(FieldCodec<LayerMask>::Load(mask, Json("PackObject"), ctx, "/layers"));
  // Entries come out in bit order, by name where the layer has one and by number otherwise, so 3
  // stands before PackObject.
  EXPECT_EQ(FieldCodec<LayerMask>::Dump(LayerMask{1u << 9 | 1u << 3}), Json::parse(R"([3, "PackObject"])"));
  // This fixture does not reset the layers itself, so the test restores the shared table for those
  // that run after it.
  Layers::Reset();
}

}  // namespace
}  // namespace rg::test

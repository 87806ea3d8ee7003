/*
 * Loads small scene texts through the engine and compares the resulting component fields with what
 * the JSON said. The fixture constructor registers the probe types, writes two data files and
 * makes the temporary directory the content root, so asset paths in the scene texts resolve there
 * before a test body runs. LoadSceneJson returns the errors of a load, and an empty list means
 * success; the loading tests check that list first because the lookups after it dereference what
 * they find. Other tests send fields back through the registry's dump and load functions, or
 * register types of their own before using them.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "ProbeTypes.h"
#include "fixtures/EngineFixture.h"
#include "fixtures/TempDir.h"
#include "platform/codec/AssetLoaders.h"

namespace rg::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The directory is a member, so it exists before the constructor body writes into it, and it is
// destroyed before the EngineFixture base is.
class FieldKindsTest : public EngineFixture {
 protected:
  FieldKindsTest() {
    RegisterProbeTypes();
    dir.Write("data/probe.json", R"({"type": "ProbeAsset", "title": "Burger", "value": 3})");
    // The missing "type" key is deliberate: the type then has to come from the field that names
    // the file.
    dir.Write("data/plain.json", R"({"title": "No type named", "value": 4})");
    UseContent(dir.Path());
  }
  TempDir dir;
};

// Node "main" refers to "arm" and "pinger", which stand after it in the list, so references can
// only be resolved once the later nodes exist. Ids are lower case and names are capitalised to
// keep the two apart: "@arm/Hand" starts at an id and then steps down by child name.
constexpr const char* kEveryKind = R"({
  "nodes": [
    {"id": "main", "name": "Main", "components": [{
      "type": "Probe", "flag": true, "count": -12, "speed": 2.5, "label": "hello",
      "size": [1, 2], "offset": [1, 2, 3], "turn": [0, 90, 0],
      "tint": [1, 0, 0.5], "shade": "#ff000080", "flavour": "Bitter",
      "node": "@arm/Hand", "other": "@arm/Hand:Probe", "ping": "@pinger",
      "prefab": "#ball", "data": "data/probe.json",
      "counts": [1, 2, 3], "flags": [true, false, true], "nodes": ["@arm", "@pinger"]
    }]},
    {"id": "arm", "name": "Arm", "children": [
      {"name": "Hand", "components": [{"type": "Probe", "count": 1}]}
    ]},
    {"id": "pinger", "name": "Pinger", "components": [{"type": "Probe"}, {"type": "Pinger"}]}
  ],
  "templates": {"ball": {"name": "Ball", "components": [{"type": "Probe", "count": 9}]}}
})";

TEST_F(FieldKindsTest, EveryKindOfFieldLoads) {
  ASSERT_THAT(LoadSceneJson(kEveryKind), IsEmpty());
  SceneNode* main = scene().Find("Main");
  ASSERT_TRUE(main);
  const Probe& p = *main->GetComponent<Probe>();
  EXPECT_TRUE(p.flag);
  EXPECT_EQ(p.count, -12);
  EXPECT_FLOAT_EQ(p.speed, 2.5f);
  EXPECT_EQ(p.label, "hello");
  EXPECT_TRUE(p.size == Vec2(1, 2));
  EXPECT_TRUE(p.offset == Vec3(1, 2, 3));
  EXPECT_TRUE(p.turn == Quat::Euler(0, 90, 0));
  // The JSON gives three numbers for this colour, so the expected alpha of 1 is the value filled
  // in for a missing fourth.
  EXPECT_EQ(p.tint, Rgba(1, 0, 0.5f, 1));
  // The last two hex digits of "#ff000080" are the alpha: 0x80 is 128, which gives 128 / 255,
  // about 0.502.
  EXPECT_EQ(p.shade, Rgba(1, 0, 0, 128 / 255.0f));
  EXPECT_EQ(p.flavour, Flavour::Bitter);
  // Pointers are compared, so the reference must lead to the very node in the scene and not to an
  // equal one.
  EXPECT_EQ(p.node.get(), scene().Find("Arm/Hand"));
  EXPECT_EQ(p.other.get(), scene().Find("Arm/Hand")->GetComponent<Probe>());
  ASSERT_TRUE(p.ping);
  EXPECT_EQ(p.ping->Ping(), 7);  // the Pinger, not the Probe before it on that node
  ASSERT_TRUE(p.prefab);
  EXPECT_EQ(p.prefab->Root().Name(), "Ball");
  // A template's root belongs to no scene, so its components are not part of the running level.
  EXPECT_EQ(p.prefab->Root().GetScene(), nullptr);
  EXPECT_EQ(p.prefab->Root().GetComponent<Probe>()->count, 9);
  ASSERT_TRUE(p.data);
  EXPECT_EQ(p.data->title, "Burger");
  EXPECT_EQ(p.data->value, 3);
  EXPECT_EQ(p.data->AssetPath(), "data/probe.json");
  EXPECT_THAT(p.counts, ElementsAre(1, 2, 3));
  EXPECT_THAT(p.flags, ElementsAre(true, false, true));
  ASSERT_EQ(p.nodes.size(), 2u);
  EXPECT_EQ(p.nodes[0].get(), scene().Find("Arm"));
  EXPECT_EQ(p.nodes[1].get(), scene().Find("Pinger"));
}

TEST_F(FieldKindsTest, DumpWritesWhatLoadReads) {
  ASSERT_THAT(LoadSceneJson(kEveryKind), IsEmpty());
  const Probe& p = *scene().Find("Main")->GetComponent<Probe>();
  const TypeInfo* type = TypeRegistry::Instance().Find("Probe");
  ASSERT_TRUE(type);
  Json dumped = Json::object();
  // The field functions are reached through the registry, so this covers whatever fields are
  // registered for the type, under their JSON names.
  for (const auto& f : type->fields) dumped[f.name] = f.dump(p);
  // The colour was read from a hex string but is dumped as a list of four numbers, with the alpha
  // at index 3.
  ASSERT_EQ(dumped["shade"].size(), 4u);
  // The tolerance is needed because the alpha is held as a float while 128 / 255.0 is a double.
  EXPECT_NEAR(dumped["shade"][3].get<double>(), 128 / 255.0, 1e-6);
  EXPECT_EQ(dumped["flavour"], "Bitter");
  // The part before '#' names the source the template came from, here the scene text itself,
  // although the scene wrote only "#ball".
  EXPECT_EQ(dumped["prefab"], "<json>#ball");
  EXPECT_EQ(dumped["data"], "data/probe.json");
  // Read as "@arm/Hand" by id, written as "@Arm/Hand" by node name.
  EXPECT_EQ(dumped["node"], "@Arm/Hand");
  EXPECT_EQ(dumped["other"], "@Arm/Hand:Probe");
  // Values (not references, which name paths rather than ids) read back to the same values.
  struct ValuesOnly final : LoadContext {
    // A value that does not read back fails the test here, with its field name as the path.
    void Error(const std::string& path, const std::string& message) override {
      ADD_FAILURE() << path << ": " << message;
    }
    // The resolvers return null because the fields loaded below are plain values that ask for no
    // node, template or asset.
    SceneNode* ResolveNode(const std::string&, const std::string&) override { return nullptr; }
    Component* ResolveComponent(const std::string&, const std::string&, const std::function<bool(const Component&)>&,
                                const std::string&) override {
      return nullptr;
    }
    std::shared_ptr<Template> LoadTemplate(const std::string&, const std::string&) override { return nullptr; }
    std::shared_ptr<Object> LoadAsset(std::type_index, const std::string&, const std::string&) override {
      return nullptr;
    }
  } context;
  // Starts from the defaults, so count has to go from 0 to -12 and flavour from Sweet to Bitter
  // for the comparisons to hold.
  Probe copy;
  for (const char* name :
       {"flag", "count", "speed", "label", "size", "offset", "turn", "tint", "flavour", "counts", "flags"})
    type->FindField(name)->load(copy, dumped[name], context, name);
  EXPECT_EQ(copy.count, p.count);
  EXPECT_EQ(copy.label, p.label);
  EXPECT_TRUE(copy.turn == p.turn);
  EXPECT_EQ(copy.tint, p.tint);
  EXPECT_EQ(copy.flavour, p.flavour);
  EXPECT_EQ(copy.flags, p.flags);
}

TEST_F(FieldKindsTest, AnAssetFileWithoutTypeTakesTheFieldsTypeAndIsLoadedOncePerPath) {
  ASSERT_THAT(LoadSceneJson(R"({"nodes": [
    {"name": "A", "components": [{"type": "Probe", "data": "data/plain.json"}]},
    {"name": "B", "components": [{"type": "Probe", "data": "data/plain.json"}]}]})"),
              IsEmpty());
  auto a = scene().Find("A")->GetComponent<Probe>()->data;
  ASSERT_TRUE(a);
  EXPECT_EQ(a->value, 4);
  // Compares the shared pointers, not the contents: two separate loads of the same file would give
  // equal values and still fail.
  EXPECT_EQ(a, scene().Find("B")->GetComponent<Probe>()->data);
}

TEST_F(FieldKindsTest, NullClearsAReferenceAndRangesAreChecked) {
  // Each bad value breaks a different limit: 4000000000 is above the 32-bit int maximum of
  // 2147483647, 1e300 is far above what a float holds (about 3.4e38), and a tint channel of 2 is
  // above 1. "#-1ffff" has the right length for six hex digits, but a lenient number parser would
  // take its minus sign.
  const std::string level = R"({"nodes": [{"name": "A", "components": [{"type": "Probe", "node": null,
    "data": null, "prefab": null, "count": 4000000000, "speed": 1e300, "tint": [2, 0, 0],
    "shade": "#-1ffff"}]}]})";
  auto errors = LoadSceneJson(level);
  std::string all;
  for (const auto& e : errors) all += e + "\n";
  EXPECT_EQ(errors.size(), 4u) << all;  // null is fine for references
  for (const char* field : {"count", "tint", "shade"})
    EXPECT_THAT(all, ::testing::HasSubstr(std::string("/nodes/0/components/0/") + field + ": expected"));
  EXPECT_THAT(all, ::testing::HasSubstr("/nodes/0/components/0/speed: the number 1e+300 is out of range"));
}

TEST_F(FieldKindsTest, FileLoadersRegisteredPerAssetTypeServeTheirFiles) {
  struct Clip : Asset {
    std::size_t bytes = 0;
  };
  struct Player : Component {
    std::shared_ptr<Clip> clip;
  };
  TypeRegistry::Instance().Component<Player>("ClipPlayer").Field("clip", &Player::clip);
  // The loader still returns a clip after adding an error, and the load is expected to fail all
  // the same: an entry in the error list is enough to refuse the asset.
  AssetLoaders::Register<Clip>([](const std::filesystem::path& file, std::vector<std::string>& errors) {
    auto clip = std::make_shared<Clip>();
    clip->bytes = std::filesystem::file_size(file);
    if (clip->bytes < 4) errors.push_back("not a clip: " + std::to_string(clip->bytes) + " bytes");
    return clip;
  });
  // Eight bytes, above the loader's limit of 4; the bad file below has 2.
  dir.Write("clips/pop.wav", "RIFF....");
  dir.Write("clips/bad.wav", "RI");
  ASSERT_THAT(
      LoadSceneJson(R"({"nodes": [{"name": "A", "components": [{"type": "ClipPlayer", "clip": "clips/pop.wav"}]}]})"),
      IsEmpty());
  auto* player = scene().Find("A")->GetComponent<Player>();
  ASSERT_TRUE(player->clip);
  EXPECT_EQ(player->clip->bytes, 8u);
  EXPECT_EQ(player->clip->AssetPath(), "clips/pop.wav");

  auto errors = LoadSceneJson(R"({"nodes": [{"components": [{"type": "ClipPlayer", "clip": "clips/bad.wav"}]}]})");
  // One fault gives two errors in order: the loader's own, prefixed with the asset file, then the
  // scene's, which points at the field that asked for it.
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_EQ(errors[0], Assets().Folder().Display("clips/bad.wav") + ": not a clip: 2 bytes");
  EXPECT_THAT(errors[1],
              ::testing::StartsWith("<json>: /nodes/0/components/0/clip: asset 'clips/bad.wav' could not be loaded"));
}

}  // namespace
}  // namespace rg::test

namespace rg::test {
namespace {

TEST_F(FieldKindsTest, BaseThatIsNotRegisteredIsALoggedErrorNamingBothTypes) {
  struct UnregisteredBase : Component {
    int inherited = 0;
  };
  struct Derived : UnregisteredBase {
    int own = 0;
  };
  auto& registry = TypeRegistry::Instance();
  // Base only logs the problem and the chain goes on, so Field still registers "own" and the type
  // can be found afterwards.
  registry.Component<Derived>("DerivedOfUnregistered").Base<UnregisteredBase>().Field("own", &Derived::own);
  EXPECT_TRUE(
      log.Contains("type 'DerivedOfUnregistered' takes the fields of its base UnregisteredBase, which is "
                   "not registered: register UnregisteredBase before DerivedOfUnregistered"));
  const TypeInfo* info = registry.Find("DerivedOfUnregistered");
  ASSERT_NE(info, nullptr);
  EXPECT_NE(info->FindField("own"), nullptr);
}

}  // namespace
}  // namespace rg::test

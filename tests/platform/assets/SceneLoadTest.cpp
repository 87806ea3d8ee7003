/*
 * Checks the order of events around a scene load: fields and references are set before components
 * wake, and an old scene is taken down before the new one wakes. Two kinds of component do the
 * observing: Witness notes what it can see during Awake, and Recorder writes its callbacks to a
 * journal. Both report through static pointers that the fixture sets before a test and clears
 * after it.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "ProbeTypes.h"
#include "fixtures/EngineFixture.h"
#include "fixtures/TempDir.h"
#include "platform/assets/Project.h"

namespace rg::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// Notes, when it wakes, what its fields and the scene look like then.
struct Witness : Component {
  int count = 0;
  Ref<Probe> probe;
  // Awake writes through this without a check, so a Witness may only wake while the fixture has it
  // set.
  static inline std::vector<std::string>* notes = nullptr;
  void Awake() override {
    // The test puts the only Pinger on the last root, so finding it shows that the later roots are
    // already in the scene.
    auto* last = GetScene()->FindFirstObjectOfType<Pinger>();
    notes->push_back(Node().Name() + " count=" + std::to_string(count) +
                     " probe.count=" + (probe ? std::to_string(probe->count) : "none") +
                     " pinger=" + (last ? last->Node().Name() : "none"));
  }
};

class SceneLoadTest : public EngineFixture {
 protected:
  SceneLoadTest() {
    RegisterProbeTypes();
    TypeRegistry::Instance()
        .Component<Witness>("Witness")
        .Field("count", &Witness::count)
        .Field("probe", &Witness::probe);
    Witness::notes = &notes;
    Recorder::defaultJournal = &journal;
  }
  // The notes and the journal are destroyed right after this body, before the base fixture, so the
  // static pointers would otherwise dangle while the base is torn down.
  ~SceneLoadTest() override {
    Witness::notes = nullptr;
    Recorder::defaultJournal = nullptr;
  }
  std::vector<std::string> notes;
  Journal journal;
};

TEST_F(SceneLoadTest, AwakeRunsInHierarchyOrderAfterEveryFieldOfTheFileIsSetAndEveryRootIsIn) {
  ASSERT_THAT(LoadSceneJson(R"({"nodes": [
    {"name": "First", "components": [{"type": "Witness", "count": 1, "probe": "@late"}],
     "children": [{"name": "Child", "components": [{"type": "Recorder", "tag": "child"}]}]},
    {"name": "Off", "active": false, "components": [{"type": "Recorder", "tag": "off"}]},
    {"name": "Second", "components": [{"type": "Recorder", "tag": "second"}, {"type": "Witness", "count": 2}]},
    {"id": "late", "name": "Late", "components": [{"type": "Probe", "count": 42}, {"type": "Pinger"}]}
  ]})"),
              IsEmpty());
  // "First" reads 42 through a reference to a node further down the file, so that node's fields
  // were set before the first Awake ran.
  EXPECT_THAT(notes,
              ElementsAre("First count=1 probe.count=42 pinger=Late", "Second count=2 probe.count=none pinger=Late"));
  // The inactive node's "off" is missing, and a component gets OnEnable straight after its own
  // Awake, before the next one wakes.
  EXPECT_THAT(journal.calls, ElementsAre("child.Awake", "child.OnEnable", "second.Awake", "second.OnEnable"));
  journal.Clear();
  // In one frame all Start calls come before the first Update, and all Update calls before the
  // first LateUpdate.
  Step(1, 0.01f);
  EXPECT_THAT(journal.calls, ElementsAre("child.Start", "second.Start", "child.Update", "second.Update",
                                         "child.LateUpdate", "second.LateUpdate"));
}

TEST_F(SceneLoadTest, BuildListScenesReplaceTheOldSceneBeforeWakingAndRefuseBrokenFiles) {
  TempDir dir;
  dir.Write("project.json", R"({"buildList": ["levels/one.json", "levels/two.json", "levels/broken.json"],
                               "layers": ["Default"]})");
  dir.Write("levels/one.json", R"({"nodes": [{"name": "One", "components": [{"type": "Recorder", "tag": "one"}]}]})");
  dir.Write("levels/two.json", R"({"nodes": [{"name": "Two", "components": [{"type": "Recorder", "tag": "two"}]}]})");
  // The tag is a number where a string is expected. The project still loads, as the fault only
  // shows when this scene is opened.
  dir.Write("levels/broken.json", R"({"nodes": [{"name": "Bad", "components": [{"type": "Recorder", "tag": 3}]}]})");
  ContentErrors errors;
  auto project = Project::Load(dir.Path(), errors);
  ASSERT_TRUE(project) << errors.Texts()[0];
  auto shared = std::make_shared<const Project>(*project);
  // The database takes its layers from the same project that supplies the build list.
  UseBuildList(engine(), shared, std::make_shared<AssetDatabase>(dir.Path(), shared->Layers()));
  EXPECT_EQ(engine().SceneCount(), 3);

  ASSERT_TRUE(engine().LoadSceneNow(0));
  EXPECT_EQ(scene().Name(), "one");
  EXPECT_EQ(scene().BuildIndex(), 0);
  journal.Clear();
  // Only requests the change; the switch happens in the Step that follows. The journal's last four
  // entries are compared because the frame's own callbacks come before them.
  SceneManager::LoadSceneAsync(1);
  Step();
  EXPECT_EQ(scene().Name(), "two");
  // The frame's own callbacks, then the old scene's farewell, then the new scene's wake-up.
  EXPECT_THAT(std::vector<std::string>(journal.calls.end() - 4, journal.calls.end()),
              ElementsAre("one.OnDisable", "one.OnDestroy", "two.Awake", "two.OnEnable"));

  EXPECT_FALSE(engine().LoadSceneNow(2));
  // The refused load leaves the running scene in place.
  EXPECT_EQ(scene().Name(), "two");
  auto logged = log.Texts(LogLevel::Error);
  ASSERT_EQ(logged.size(), 1u);
  EXPECT_EQ(logged[0], ContentFolder(dir.Path()).Display("levels/broken.json") +
                           ": /nodes/0/components/0/tag: expected a string, got 3 (an integer)");
}

}  // namespace
}  // namespace rg::test

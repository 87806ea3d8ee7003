/*
 * Checks how node trees are instantiated, both from live nodes in the scene and from templates
 * loaded out of JSON. The tests build or load a source tree whose probe components refer to each
 * other, call Instantiate or let the scene loader do it, then compare pointers in the result with
 * the source. The shared rule is that references inside the copied tree move to the copy, while
 * references leading out of it stay as they were. The source is checked afterwards too, since a
 * copy must not alter it.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "ProbeTypes.h"
#include "fixtures/EngineFixture.h"
#include "platform/assets/Template.h"

namespace rg::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

class TemplateTest : public EngineFixture {
 protected:
  // Runs before each test body, because the loader and Instantiate need the probe types
  // registered; a component of an unregistered type is left out of a copy.
  TemplateTest() { RegisterProbeTypes(); }

  // Compares squared lengths, so the tolerance of 1e-8 means a distance below 1e-4.
  static bool Near(Vec3 a, Vec3 b) { return (a - b).SqrMagnitude() < 1e-8f; }
};

// Lid carries two Probes: lidProbe is added first and q last. The checks on the copy rely on that
// order, with lidProbes[0] matching lidProbe and lidProbes[1] matching q.
TEST_F(TemplateTest, CopyOfALiveSubtreeRemapsInnerReferencesAndKeepsOuterOnes) {
  SceneNode& outside = Node("Outside");
  Probe& outsideProbe = outside.AddComponent<Probe>();
  SceneNode& box = Node("Box");
  box.SetLocalPosition({1, 0, 0});
  SceneNode& lid = Node("Lid", &box);
  lid.SetLayer(3);
  lid.SetActive(false);
  Probe& lidProbe = lid.AddComponent<Probe>();
  lidProbe.SetEnabled(false);
  Pinger& pinger = lid.AddComponent<Pinger>();
  Probe& p = box.AddComponent<Probe>();
  p.count = 5;
  p.node = &lid;
  p.other = &lidProbe;
  // A reference held through an interface must be remapped as well, although its target is stored
  // as a Pinger.
  p.ping = RefAs<IPing>(&pinger);
  p.nodes = {Ref<SceneNode>(&lid), Ref<SceneNode>(&outside)};
  Probe& q = lid.AddComponent<Probe>();  // refers back up and out of the tree
  q.node = &box;
  q.other = &outsideProbe;

  SceneNode* copy = Instantiate(box);
  ASSERT_TRUE(copy);
  SceneNode* copyLid = copy->Find("Lid");
  ASSERT_TRUE(copyLid);
  EXPECT_NE(copyLid, &lid);
  EXPECT_TRUE(Near(copy->Position(), {1, 0, 0}));
  EXPECT_EQ(copyLid->Layer(), 3);
  EXPECT_FALSE(copyLid->ActiveSelf());

  const Probe& cp = *copy->GetComponent<Probe>();
  EXPECT_EQ(cp.count, 5);
  EXPECT_EQ(cp.node.get(), copyLid);
  auto lidProbes = copyLid->GetComponents<Probe>();
  ASSERT_EQ(lidProbes.size(), 2u);
  EXPECT_EQ(cp.other.get(), lidProbes[0]);
  EXPECT_FALSE(lidProbes[0]->Enabled());
  // The cast puts both sides in terms of IPing, so the interface pointer is compared with the
  // copied Pinger and not with the original one.
  EXPECT_EQ(cp.ping.get(), static_cast<IPing*>(copyLid->GetComponent<Pinger>()));
  ASSERT_EQ(cp.nodes.size(), 2u);
  EXPECT_EQ(cp.nodes[0].get(), copyLid);
  // Outside is not below Box, so this list entry keeps its target while its neighbour in the same
  // list is remapped.
  EXPECT_EQ(cp.nodes[1].get(), &outside);
  EXPECT_EQ(lidProbes[1]->node.get(), copy);
  EXPECT_EQ(lidProbes[1]->other.get(), &outsideProbe);
  // The original is untouched.
  EXPECT_EQ(p.node.get(), &lid);
  EXPECT_EQ(q.node.get(), &box);
}

TEST_F(TemplateTest, InstantiatingALoadedTemplatePointsItsReferencesAtTheCopyAndWakesIt) {
  // In the JSON, "#crate" refers to a template by name, "@lid" to a node by id, and "@lid:Probe"
  // to the Probe on that node. The references run both down from the root and back up from Lid.
  ASSERT_THAT(LoadSceneJson(R"({
    "nodes": [
      {"name": "Spawner", "components": [{"type": "Probe", "prefab": "#crate"}]},
      {"name": "Shelf", "position": [0, 2, 0], "rotation": [0, 90, 0]}
    ],
    "templates": {"crate": {"id": "root", "name": "Crate", "components": [
        {"type": "Probe", "node": "@lid", "other": "@lid:Probe"},
        {"type": "Recorder", "tag": "crate"}],
      "children": [{"id": "lid", "name": "Lid", "components": [{"type": "Probe", "node": "@root"}]}]}}
  })"),
              IsEmpty());
  const Template& crate = *scene().Find("Spawner")->GetComponent<Probe>()->prefab;
  const SceneNode& templateLid = *crate.Root().Find("Lid");
  EXPECT_EQ(crate.Root().GetComponent<Probe>()->node.get(), &templateLid);

  Journal journal;
  // The journal is installed after loading and removed right after Instantiate, so it records just
  // this one copy. It is a local object, so the static pointer must not outlive it.
  Recorder::defaultJournal = &journal;
  SceneNode* shelf = scene().Find("Shelf");
  SceneNode* copy = Instantiate(crate, {1, 2, 3}, Quat::Euler(0, 180, 0), shelf);
  Recorder::defaultJournal = nullptr;
  ASSERT_TRUE(copy);
  EXPECT_EQ(copy->Parent(), shelf);
  // The pose arguments are in world space even with a parent given. Taken relative to Shelf, which
  // sits at height 2 and is turned by 90 degrees, the copy would end up at height 4 and turned by
  // 270.
  EXPECT_TRUE(Near(copy->Position(), {1, 2, 3}));
  EXPECT_LT(Quat::Angle(copy->Rotation(), Quat::Euler(0, 180, 0)), 0.01f);
  // No frame is stepped before this check, so waking and enabling must have happened inside
  // Instantiate itself.
  EXPECT_THAT(journal.calls, ElementsAre("crate.Awake", "crate.OnEnable"));

  SceneNode* lid = copy->Find("Lid");
  const Probe& probe = *copy->GetComponent<Probe>();
  EXPECT_EQ(probe.node.get(), lid);
  EXPECT_EQ(probe.other.get(), lid->GetComponent<Probe>());
  EXPECT_EQ(lid->GetComponent<Probe>()->node.get(), copy);
  // The template itself stays outside the scene, its components asleep.
  EXPECT_EQ(crate.Root().GetScene(), nullptr);
  EXPECT_EQ(crate.Root().GetComponent<Probe>()->node.get(), &templateLid);

  // Without a pose or parent the copy becomes a root of the current scene.
  SceneNode* rootCopy = Instantiate(crate);
  ASSERT_TRUE(rootCopy);
  EXPECT_EQ(rootCopy->Parent(), nullptr);
  EXPECT_EQ(rootCopy->GetScene(), &scene());
}

TEST_F(TemplateTest, UnregisteredComponentsAreSkippedWithAnErrorNamingNodeAndType) {
  // Deliberately never registered, so the copier has no way to reproduce it.
  struct Unlisted : Component {};
  SceneNode& box = Node("Box");
  Node("Inner", &box).AddComponent<Unlisted>();
  box.AddComponent<Probe>().count = 2;
  SceneNode* copy = Instantiate(box);
  ASSERT_TRUE(copy);
  EXPECT_EQ(copy->GetComponent<Probe>()->count, 2);
  // Skipping a component does not drop its node: Inner is copied, just without the component.
  EXPECT_TRUE(copy->Find("Inner")->Components().empty());
  auto errors = log.Texts(LogLevel::Error);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_THAT(errors[0], HasSubstr("Unlisted"));
  EXPECT_THAT(errors[0], HasSubstr("'Box/Inner'"));
}

TEST_F(TemplateTest, InstanceKeysOverridesAndAddedPartsChangeOnlyTheirInstance) {
  // Keys beside "template" change the root of the instance, "overrides" addresses deeper nodes by
  // their path below that root, and "children" adds new nodes. An override can also give a node an
  // id: "knob" is set on the copied Lid/Knob so that the added Extra can refer to it.
  ASSERT_THAT(LoadSceneJson(R"({
    "nodes": [
      {"id": "plain", "template": "#crate"},
      {"id": "custom", "template": "#crate", "name": "Custom", "position": [5, 0, 0], "layer": 2,
       "components": [{"type": "Probe", "count": 5, "node": "@plain"}, {"type": "Pinger"}],
       "overrides": {"Lid": {"active": false, "components": [{"type": "Probe", "label": "patched"}]},
                     "Lid/Knob": {"id": "knob", "scale": [2, 2, 2]}},
       "children": [{"name": "Extra", "components": [{"type": "Probe", "node": "@knob"}]}]}
    ],
    "templates": {"crate": {"name": "Crate", "position": [1, 0, 0],
      "components": [{"type": "Probe", "count": 1, "speed": 2, "label": "crate"}],
      "children": [{"name": "Lid", "components": [{"type": "Probe", "label": "lid"}],
                    "children": [{"name": "Knob"}]}]}}
  })"),
              IsEmpty());
  SceneNode* plain = scene().Root(0);
  SceneNode* custom = scene().Root(1);
  EXPECT_EQ(plain->Name(), "Crate");
  EXPECT_TRUE(Near(plain->Position(), {1, 0, 0}));
  EXPECT_EQ(custom->Name(), "Custom");
  EXPECT_TRUE(Near(custom->Position(), {5, 0, 0}));
  EXPECT_EQ(custom->Layer(), 2);

  // Named fields change; the others keep the template's values; a new type is added.
  const auto probes = custom->GetComponents<Probe>();
  // The Probe listed on the instance is merged into the template's Probe, so there is still one:
  // count goes from 1 to 5 while speed stays 2.
  ASSERT_EQ(probes.size(), 1u);
  EXPECT_EQ(probes[0]->count, 5);
  EXPECT_FLOAT_EQ(probes[0]->speed, 2);
  EXPECT_EQ(probes[0]->label, "crate");
  // An id on an instance names the root node created from the template.
  EXPECT_EQ(probes[0]->node.get(), plain);
  EXPECT_TRUE(custom->GetComponent<Pinger>());

  SceneNode* lid = custom->Find("Lid");
  EXPECT_FALSE(lid->ActiveSelf());
  EXPECT_EQ(lid->GetComponent<Probe>()->label, "patched");
  EXPECT_TRUE(Near(custom->Find("Lid/Knob")->LocalScale(), {2, 2, 2}));
  // Added children come after those of the template, so Lid is child 0 and Extra is child 1.
  ASSERT_EQ(custom->ChildCount(), 2);
  EXPECT_EQ(custom->Child(1)->Name(), "Extra");
  EXPECT_EQ(custom->Child(1)->GetComponent<Probe>()->node.get(), custom->Find("Lid/Knob"));

  // The plain instance and the template itself are as the template says.
  EXPECT_EQ(plain->GetComponent<Probe>()->count, 1);
  EXPECT_FALSE(plain->GetComponent<Pinger>());
  EXPECT_TRUE(plain->Find("Lid")->ActiveSelf());
  EXPECT_EQ(plain->Find("Lid")->GetComponent<Probe>()->label, "lid");
  EXPECT_EQ(plain->ChildCount(), 1);
}

TEST_F(TemplateTest, TemplateFilesLoadOncePerPathWithTheirOwnIds) {
  ASSERT_THAT(LoadSceneJson(R"({"nodes": [
    {"id": "a", "template": "templates/crate.json"},
    {"template": "templates/crate.json", "overrides": {"Lid": {"active": true}}}]})"),
              IsEmpty());
  EXPECT_EQ(scene().Root(0)->Name(), "Crate");
  // The expected layer is looked up by name, so the test does not depend on its number.
  EXPECT_EQ(scene().Root(0)->Layer(), Assets().Layers().NameToLayer("PackObjectWithShadow"));
  ASSERT_TRUE(scene().Root(1)->Find("Lid"));
  ContentErrors errors;
  std::string failure;
  // Loading the same path twice must give equal results, which shows that the second call hands
  // back the template already loaded.
  EXPECT_EQ(Assets().LoadTemplate("templates/crate.json", errors, failure),
            Assets().LoadTemplate("templates/crate.json", errors, failure));
}

}  // namespace
}  // namespace rg::test

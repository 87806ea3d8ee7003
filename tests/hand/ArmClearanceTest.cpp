#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "fixtures/EngineFixture.h"
#include "hand/ControllerHand.h"
#include "hand/GripPoint.h"
#include "platform/input/Input.h"
#include "platform/physics/Layers.h"
#include "platform/render/MeshFilter.h"
#include "platform/services/Services.h"
#include "platform/solvers/ChainIKSolver.h"

namespace rg::test {
namespace {

// A drawn cylinder of the arm's base, upright: the primitive has radius 0.5 and height 2.
struct Cylinder {
  std::string name;
  Vec3 centre;
  float radius = 0;
  float halfHeight = 0;

  // How far inside the cylinder `p` lies, grown by `margin`; 0 or less when outside.
  float Depth(Vec3 p, float margin) const {
    const float radial = radius + margin - std::hypot(p.x - centre.x, p.z - centre.z);
    const float vertical = halfHeight + margin - std::abs(p.y - centre.y);
    return std::min(radial, vertical);
  }
};

std::vector<Cylinder> BaseCylinders(const SceneNode& armBase) {
  std::vector<Cylinder> parts;
  for (const auto& owned : armBase.Children()) {
    const SceneNode* child = owned.get();
    const auto* filter = child->GetComponent<MeshFilter>();
    if (!filter || filter->mesh.primitive != PrimitiveMesh::Cylinder) continue;
    const Vec3 scale = child->LossyScale();
    parts.push_back({child->Name(), child->Position(), 0.5f * scale.x, scale.y});
  }
  return parts;
}

// The eight stick directions, each held 20 s in turn from wherever the last one left the
// arm, on a shipped level's table: no link of the arm may pass through the base it stands
// on or dip into the table, and the claw's fingertips stay out of both.
class ArmClearanceTest : public EngineFixture, public ::testing::WithParamInterface<const char*> {
 protected:
  ArmClearanceTest() {
    Services::Reset();
    Input::Reset();
  }
  ~ArmClearanceTest() override {
    Input::Reset();
    Layers::Reset();
    Services::Reset();
  }

  // Half the thickness of a drawn link; a link's first stretch sits in its joint's hub.
  static constexpr float kLinkRadius = 0.025f;
  static constexpr float kHubShare = 0.2f;
  static constexpr float kFingertipGraze = 0.01f;
};

TEST_P(ArmClearanceTest, NoLinkPassesThroughTheBaseOrTheTableWhateverTheStick) {
  app::RegisterAllTypes();
  ContentErrors errors;
  auto project = Project::Load(ROBOGRIP_CONTENT_DIR, errors);
  ASSERT_TRUE(project);
  Layers::Configure(project->Layers().Names(), project->Layers().CollisionMasks());
  LoadedScene loaded;
  ASSERT_TRUE(SceneLoader::LoadFile(Assets(), GetParam(), loaded, errors)) << errors.Texts()[0];
  engine().SetScene(SceneLoader::MakeScene(std::move(loaded), GetParam(), 0));
  StepSeconds(2.0f);  // into the first stage

  ControllerHand* hand = ControllerHand::Instance();
  ASSERT_NE(hand, nullptr);
  ChainIKSolver* solver = hand->Solver();
  ASSERT_NE(solver, nullptr);
  const SceneNode* armBase = &solver->Node();
  const std::vector<Cylinder> base = BaseCylinders(*armBase);
  ASSERT_FALSE(base.empty());
  const float tableTop = armBase->Position().y;  // the base's foot stands on the table
  std::vector<const SceneNode*> chain;
  for (const SceneNode* n = &solver->TipNode(); n; n = n->Parent()) {
    chain.insert(chain.begin(), n);
    if (n == solver->root.get()) break;
  }
  ASSERT_GE(chain.size(), 3u);
  std::vector<const SceneNode*> fingertips;
  for (const auto& finger : solver->TipNode().Children())
    if (const SceneNode* tip = finger->Find("Tip")) fingertips.push_back(tip);
  ASSERT_FALSE(fingertips.empty());

  // The worst moment seen: how deep a point went into the base or below the table.
  float worstBase = 0, worstTable = 0;
  std::string worstBaseWhat, worstTableWhat;
  auto check = [&](const std::string& what, Vec3 p, float margin) {
    for (const Cylinder& part : base)
      if (float depth = part.Depth(p, margin); depth > worstBase) {
        worstBase = depth;
        worstBaseWhat = what + " in the base's " + part.name;
      }
    if (float depth = tableTop + margin - p.y; depth > worstTable) {
      worstTable = depth;
      worstTableWhat = what;
    }
  };
  const Vec2 directions[] = {{0, 1}, {1, 1}, {1, 0}, {1, -1}, {0, -1}, {-1, -1}, {-1, 0}, {-1, 1}};
  for (Vec2 d : directions) {
    const std::string held = "stick (" + std::to_string(int(d.x)) + ", " + std::to_string(int(d.y)) + ")";
    Input::Queue().SetAxis(Input::kStick, d.Normalized());
    for (int frame = 0; frame < 20 * 60; ++frame) {
      Step();
      const std::string when = held + " at " + std::to_string(frame / 60.0) + " s: ";
      for (std::size_t i = 0; i + 1 < chain.size(); ++i) {
        const Vec3 a = chain[i]->Position(), b = chain[i + 1]->Position();
        for (float t = kHubShare; t <= 1.0f; t += 0.05f)
          check(when + "link " + chain[i]->Name() + "-" + chain[i + 1]->Name(), Vec3::Lerp(a, b, t), kLinkRadius);
      }
      // A fingertip's node is the middle of its pad, which may just graze the table.
      for (const SceneNode* tip : fingertips)
        check(when + "fingertip " + tip->Parent()->Name(), tip->Position(), -kFingertipGraze);
    }
  }
  Input::Queue().ReleaseAxis(Input::kStick);
  EXPECT_LE(worstBase, 0.0f) << worstBaseWhat;
  EXPECT_LE(worstTable, 0.0f) << worstTableWhat;
}

INSTANTIATE_TEST_SUITE_P(ShippedLevels, ArmClearanceTest,
                         ::testing::Values("levels/packing1.json", "levels/burger_tomato.json",
                                           "levels/packing2.json", "levels/grilled_stack.json",
                                           "levels/pizza_salami.json", "levels/burger_onion.json"),
                         [](const auto& info) {
                           std::string name = info.param;
                           name = name.substr(name.find('/') + 1);
                           name = name.substr(0, name.find('.'));
                           return name;
                         });

}  // namespace
}  // namespace rg::test

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "fixtures/EngineFixture.h"
#include "hand/ControllerHand.h"
#include "hand/GripPoint.h"
#include "platform/input/Input.h"
#include "platform/physics/Layers.h"
#include "platform/render/Camera.h"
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

// A shipped level's arm driven with the stick held into each of the eight directions for
// 20 s in turn, from wherever the last one left it.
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
    Input::Queue().SetScreenSize(kDefaultScreen);
  }

  // Loads the level into its first stage and returns its arm's solver.
  ChainIKSolver* Load() {
    app::RegisterAllTypes();
    ContentErrors errors;
    auto project = Project::Load(ROBOGRIP_CONTENT_DIR, errors);
    if (!project) return nullptr;
    Layers::Configure(project->Layers().Names(), project->Layers().CollisionMasks());
    LoadedScene loaded;
    if (!SceneLoader::LoadFile(Assets(), GetParam(), loaded, errors)) return nullptr;
    engine().SetScene(SceneLoader::MakeScene(std::move(loaded), GetParam(), 0));
    StepSeconds(2.0f);
    ControllerHand* hand = ControllerHand::Instance();
    return hand ? hand->Solver() : nullptr;
  }
  // Holds the stick into each direction in turn; `check` sees every frame, told when it is.
  void SweepTheStick(const std::function<void(const std::string& when)>& check) {
    const Vec2 directions[] = {{0, 1}, {1, 1}, {1, 0}, {1, -1}, {0, -1}, {-1, -1}, {-1, 0}, {-1, 1}};
    for (Vec2 d : directions) {
      const std::string held = "stick (" + std::to_string(int(d.x)) + ", " + std::to_string(int(d.y)) + ")";
      Input::Queue().SetAxis(Input::kStick, d.Normalized());
      for (int frame = 0; frame < 20 * 60; ++frame) {
        Step();
        check(held + " at " + std::to_string(frame / 60.0) + " s: ");
      }
    }
    Input::Queue().ReleaseAxis(Input::kStick);
  }
  static std::vector<const SceneNode*> Fingertips(const ChainIKSolver& solver) {
    std::vector<const SceneNode*> tips;
    for (const auto& finger : const_cast<ChainIKSolver&>(solver).TipNode().Children())
      if (const SceneNode* tip = finger->Find("Tip")) tips.push_back(tip);
    return tips;
  }

  static constexpr Vec2 kDefaultScreen{540, 960};
  // Half the thickness of a drawn link; a link's first stretch sits in its joint's hub.
  static constexpr float kLinkRadius = 0.025f;
  static constexpr float kHubShare = 0.2f;
  static constexpr float kFingertipGraze = 0.01f;
};

// No link of the arm passes through the base it stands on or dips into the table, and the
// claw's fingertips stay out of both.
TEST_P(ArmClearanceTest, NoLinkPassesThroughTheBaseOrTheTableWhateverTheStick) {
  ChainIKSolver* solver = Load();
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
  const std::vector<const SceneNode*> fingertips = Fingertips(*solver);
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
  SweepTheStick([&](const std::string& when) {
    for (std::size_t i = 0; i + 1 < chain.size(); ++i) {
      const Vec3 a = chain[i]->Position(), b = chain[i + 1]->Position();
      for (float t = kHubShare; t <= 1.0f; t += 0.05f)
        check(when + "link " + chain[i]->Name() + "-" + chain[i + 1]->Name(), Vec3::Lerp(a, b, t), kLinkRadius);
    }
    // A fingertip's node is the middle of its pad, which may just graze the table.
    for (const SceneNode* tip : fingertips)
      check(when + "fingertip " + tip->Parent()->Name(), tip->Position(), -kFingertipGraze);
  });
  EXPECT_LE(worstBase, 0.0f) << worstBaseWhat;
  EXPECT_LE(worstTable, 0.0f) << worstTableWhat;
}

// The claw, its fingertips and the sides of its palm included, never leaves the picture,
// on the default screen and on the tallest phone's.
TEST_P(ArmClearanceTest, TheClawStaysInViewWhateverTheStick) {
  for (Vec2 screen : {kDefaultScreen, Vec2{1080, 2520}}) {
    SCOPED_TRACE(::testing::Message() << screen.x << "x" << screen.y);
    Input::Queue().SetScreenSize(screen);
    ChainIKSolver* solver = Load();
    ASSERT_NE(solver, nullptr);
    const Camera* camera = Camera::Main(scene());
    ASSERT_NE(camera, nullptr);
    const SceneNode& grip = solver->TipNode();
    const SceneNode* palm = grip.Find("Palm");
    ASSERT_NE(palm, nullptr);
    std::vector<const SceneNode*> claw = Fingertips(*solver);
    claw.push_back(palm);
    float worst = 0;
    std::string worstWhat;
    SweepTheStick([&](const std::string& when) {
      for (const SceneNode* part : claw)
        for (float side : {-0.5f, 0.5f}) {
          const Vec3 v = camera->WorldToViewportPoint(part->TransformPoint({side, 0, 0}));
          const float out = std::max({-v.x, v.x - 1, -v.y, v.y - 1});
          if (out > worst) {
            worst = out;
            worstWhat = when + part->Name() + " at viewport (" + std::to_string(v.x) + ", " + std::to_string(v.y) + ")";
          }
        }
    });
    EXPECT_LE(worst, 0.0f) << worstWhat;
  }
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

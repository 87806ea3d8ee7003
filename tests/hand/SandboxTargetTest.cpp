#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "common/TransformStart.h"
#include "fixtures/EngineFixture.h"
#include "hand/ControllerHand.h"
#include "hand/GripPoint.h"
#include "hand/PanelMoving.h"
#include "hand/SandboxLevel.h"
#include "hand/Target.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Layers.h"
#include "platform/physics/RigidBody.h"
#include "platform/services/Services.h"

namespace rg::test {
namespace {

// The shipped sandbox's target driven with the stick at a chosen frame time.
class SandboxTargetTest : public EngineFixture {
 protected:
  SandboxTargetTest() {
    Services::Reset();
    Input::Reset();
  }
  ~SandboxTargetTest() override {
    Input::Reset();
    Layers::Reset();
    Services::Reset();
  }

  void StepFor(double seconds, float dt) {
    const double end = Time::Now() + seconds;
    while (Time::Now() + dt / 2 < end) Step(1, dt);
  }

  // Loads the sandbox and waits out its first second; returns its target.
  Target& Start(float dt) {
    EXPECT_EQ(LoadSandbox(engine()), std::vector<std::string>{});
    StepFor(1.0, dt);
    return *ControllerHand::Instance()->GetTarget();
  }
  void HoldStick(Vec2 stick, double seconds, float dt) {
    Input::Queue().SetAxis(Input::kStick, stick);
    StepFor(seconds, dt);
    Input::Queue().ReleaseAxis(Input::kStick);
  }
  // How far the target goes for `stick` held `seconds`, once it has come to rest.
  float Travel(float dt, Vec2 stick, double seconds) {
    Target& target = Start(dt);
    const Vec3 start = target.Node().Position();
    HoldStick(stick, seconds, dt);
    StepFor(1.0, dt);
    return Vec3::Distance(start, target.Node().Position());
  }
  // Whether `p` rests on the table panel: at its height, inside its face.
  static void ExpectOnTheTable(Vec3 p) {
    EXPECT_NEAR(p.y, kRestHeight, 0.01f);
    EXPECT_LE(std::abs(p.x), kTableHalfWidth);
    EXPECT_GE(p.z, kTableNear);
    EXPECT_LE(p.z, kTableFar);
  }

  // The sandbox's table panel: its face is the table top, x in -1..1, z in -0.1..1.1; the
  // target's centre rests 0.01 above it.
  static constexpr float kRestHeight = 0.97f;
  static constexpr float kTableHalfWidth = 1.0f;
  static constexpr float kTableNear = -0.1f;
  static constexpr float kTableFar = 1.1f;
};

TEST_F(SandboxTargetTest, TheSameStickInputCoversTheSameDistanceAtEveryFrameTime) {
  const float reference = Travel(1.0f / 60, {0.6f, 0}, 1.0);
  ASSERT_GT(reference, 0.2f);
  struct Case {
    const char* name;
    float dt;
  };
  const std::vector<Case> cases = {
      {"120 fps", 1.0f / 120},
      {"50 fps", 1.0f / 50},
      {"30 fps", 1.0f / 30},
      {"20 fps", 1.0f / 20},
      {"10 fps", 1.0f / 10},
      {"5 fps", 1.0f / 5},
      {"3 fps, the cap", Time::kMaxDeltaTime},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const float travel = Travel(c.dt, {0.6f, 0}, 1.0);
    // One physics step of the second is 2 %; the 1/3 s cap itself drops 4 % of the time.
    EXPECT_NEAR(travel / reference, 1.0f, 0.05f) << travel << " units against " << reference << " at 60 fps";
  }
}

}  // namespace
}  // namespace rg::test

namespace rg::test {
namespace {

TEST_F(SandboxTargetTest, TheStickNeverPushesTheTargetOffTheTable) {
  struct Case {
    const char* name;
    Vec2 stick;
    float dt;
  };
  const std::vector<Case> cases = {
      {"toward the player", {0, -1}, 1.0f / 60},
      {"away", {0, 1}, 1.0f / 60},
      {"left", {-1, 0}, 1.0f / 60},
      {"right", {1, 0}, 1.0f / 60},
      {"toward the player at 5 fps", {0, -1}, 1.0f / 5},
      {"a corner at the 1/3 s cap", {-1, -1}, Time::kMaxDeltaTime},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Target& target = Start(c.dt);
    HoldStick(c.stick, 6.0, c.dt);
    ExpectOnTheTable(target.Node().Position());
    StepFor(1.0, c.dt);
    ExpectOnTheTable(target.Node().Position());
    EXPECT_GT(ControllerHand::Instance()->gripPoint->Node().Position().y, kRestHeight - 0.05f);
  }
}

TEST_F(SandboxTargetTest, TheTargetCrossesBetweenTwoTouchingTablePanelsAtEveryFrameTime) {
  for (float dt : {1.0f / 60, 1.0f / 20}) {
    SCOPED_TRACE(dt);
    Target& target = Start(dt);
    target.viewMargin = 0;  // to the table's ends, which lie beyond the camera's view
    // The table split in two panels that meet at x = 0.3, both at the table's height.
    SceneNode& shipped = *scene().Find("Panels/PanelTable");
    SceneNode& other = scene().CreateNode("PanelTableRight", shipped.Parent());
    other.SetLayer(shipped.Layer());
    other.SetPositionAndRotation(shipped.Position(), shipped.Rotation());
    auto span = [&](SceneNode& panel, float fromX, float toX) {
      // The panel's z runs along the table's x.
      const float z0 = panel.InverseTransformPoint({fromX, 0.95f, 0.5f}).z;
      const float z1 = panel.InverseTransformPoint({toX, 0.95f, 0.5f}).z;
      BoxCollider* box = panel.GetComponent<BoxCollider>();
      if (!box) {
        box = &panel.AddComponent<BoxCollider>();
        box->SetMaterial({0, 0});
      }
      box->SetSize({1.2f, 0.02f, std::abs(z1 - z0)});
      box->SetCenter({0, 0, (z0 + z1) / 2});
    };
    span(shipped, -kTableHalfWidth, 0.3f);
    span(other, 0.3f, kTableHalfWidth);
    other.AddComponent<TransformStart>();
    other.AddComponent<PanelMoving>();
    float least = 0, most = 0;
    for (Vec2 stick : {Vec2{1, 0}, Vec2{-1, 0}, Vec2{1, 0}}) {
      Input::Queue().SetAxis(Input::kStick, stick);
      for (const double end = Time::Now() + 5.0; Time::Now() < end; Step(1, dt)) {
        least = std::min(least, target.Node().Position().x);
        most = std::max(most, target.Node().Position().x);
      }
      ExpectOnTheTable(target.Node().Position());
    }
    Input::Queue().ReleaseAxis(Input::kStick);
    EXPECT_GT(most, kTableHalfWidth - 0.1f);
    EXPECT_LT(least, -kTableHalfWidth + 0.1f);
  }
}

TEST_F(SandboxTargetTest, ATargetThatLostItsPanelIsBroughtBackToIt) {
  Target& target = Start(1.0f / 60);
  const Vec3 onPanel = target.Node().Position();
  // Knocked over the table's edge, where no panel holds it.
  target.body()->SetPosition({kTableHalfWidth + 0.2f, 0.6f, onPanel.z});
  StepFor(0.4, 1.0f / 60);
  EXPECT_LT(target.Node().Position().y, 0.6f);
  StepFor(0.6, 1.0f / 60);
  ExpectOnTheTable(target.Node().Position());
  EXPECT_LT(Vec3::Distance(target.Node().Position(), onPanel), 0.02f);
  const auto warnings = log.Texts(LogLevel::Warning);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("lost its panel 'Panels/PanelTable'"), std::string::npos) << warnings[0];
}

}  // namespace
}  // namespace rg::test

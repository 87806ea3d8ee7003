#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/AllTypes.h"
#include "fixtures/EngineFixture.h"
#include "hand/ControllerHand.h"
#include "hand/GripPoint.h"
#include "movable/MovedObject.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/assets/Project.h"
#include "platform/assets/SceneLoader.h"
#include "platform/input/Input.h"
#include "platform/physics/Layers.h"
#include "platform/runtime/Engine.h"
#include "platform/services/Services.h"

namespace rg::test {

/// Loads content/levels/sandbox.json with the project's physics layers into `engine`;
/// returns the load's errors (empty on success). The layers stay configured until
/// `Layers::Reset()`.
inline std::vector<std::string> LoadSandbox(Engine& engine) {
  app::RegisterAllTypes();
  ContentErrors errors;
  auto project = Project::Load(ROBOGRIP_CONTENT_DIR, errors);
  if (!project) return errors.Texts();
  Layers::Configure(project->Layers().Names(), project->Layers().CollisionMasks());
  AssetDatabase db(ROBOGRIP_CONTENT_DIR, project->Layers());
  LoadedScene loaded;
  if (!SceneLoader::LoadFile(db, "levels/sandbox.json", loaded, errors)) return errors.Texts();
  engine.SetScene(SceneLoader::MakeScene(std::move(loaded), "sandbox", 0));
  return {};
}

/// The shipped sandbox, a second into play, driven with the stick and the interact button.
class SandboxFixture : public EngineFixture {
 protected:
  using State = GripPoint::State;

  SandboxFixture() {
    Services::Reset();
    Input::Reset();
  }
  ~SandboxFixture() override {
    Input::Reset();
    Layers::Reset();
    Services::Reset();
  }

  void SetUp() override {
    ASSERT_EQ(LoadSandbox(engine()), std::vector<std::string>{});
    StepFor(1.0);
    grip = ControllerHand::Instance()->gripPoint.get();
    cube = scene().Find("Objects/Cube1")->GetComponent<MovedObject>();
    ASSERT_TRUE(grip && cube);
  }

  void StepFor(double seconds) {
    const double end = Time::Now() + seconds;
    while (Time::Now() + kDt / 2 < end) Step();
  }
  void HoldStick(Vec2 stick, double seconds) {
    Input::Queue().SetAxis(Input::kStick, stick);
    StepFor(seconds);
    Input::Queue().ReleaseAxis(Input::kStick);
    Step();
  }
  void Tap() {
    Input::Queue().TapButton(Input::kInteract);
    Step(2);
  }
  // Steps until the gripper is in `state`, at most `seconds`; false when it never was.
  bool StepUntil(State state, double seconds) {
    for (const double end = Time::Now() + seconds; Time::Now() < end; Step())
      if (grip->state() == state) return true;
    return grip->state() == state;
  }

  GripPoint* grip = nullptr;
  MovedObject* cube = nullptr;  // the first cube
};

}  // namespace rg::test

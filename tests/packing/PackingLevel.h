#pragma once
#include <string>
#include <vector>

#include "fixtures/EngineFixture.h"
#include "hand/GripPoint.h"
#include "hand/Target.h"
#include "level_flow/ChangeStateLevelUtils.h"
#include "level_flow/ControllerScene.h"
#include "movable/MovedObject.h"
#include "packing/Box.h"
#include "packing/BoxContainer.h"
#include "packing/BoxForward.h"
#include "packing/BoxWing.h"
#include "packing/ControllerPackObjects.h"
#include "packing/WingPathFollower.h"
#include "platform/assets/Project.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Layers.h"
#include "platform/physics/RigidBody.h"
#include "platform/scene/Scene.h"

namespace rg::test {

/// A shipped packing level (the first, unless a test sets `levelFile` before `SetUp`), loaded
/// with the project's layers, with short ways to its box, wings, gripper and stages.
class PackingLevel : public EngineFixture {
 protected:
  using Stage = ControllerScene::Stage;

  void SetUp() override {
    app::RegisterAllTypes();
    ContentErrors errors;
    auto project = Project::Load(ROBOGRIP_CONTENT_DIR, errors);
    ASSERT_TRUE(project) << errors.Texts()[0];
    Layers::Configure(project->Layers().Names(), project->Layers().CollisionMasks());
    LoadedScene loaded;
    ASSERT_TRUE(SceneLoader::LoadFile(Assets(), levelFile, loaded, errors)) << errors.Texts()[0];
    engine().SetScene(SceneLoader::MakeScene(std::move(loaded), levelFile, 0));
    Step();
    level = scene().FindFirstObjectOfType<ControllerScene>();
    box = scene().FindFirstObjectOfType<Box>();
    grip = scene().FindFirstObjectOfType<GripPoint>();
    ASSERT_TRUE(level && box && grip);
    ASSERT_EQ(box->BoxWings().size(), 4u);
  }
  void TearDown() override {
    Input::Queue().ReleaseAxis(Input::kStick);
    Layers::Reset();
  }

  BoxWing& Wing(std::size_t i) const { return *box->BoxWings()[i]; }
  WingPathFollower& Follower(std::size_t i) const { return *box->PathFollowers()[i]; }
  Target& TargetPoint() const { return *grip->GetTarget(); }
  Stage CurrentStage() const { return level->State(); }

  /// Runs until the level enters `stage` or `seconds` pass.
  void StepUntilStage(Stage stage, float seconds = 3.0f) {
    for (float t = 0; t < seconds && CurrentStage() != stage; t += kDt) Step();
  }
  /// Into `ClosingBox` with every wing open and handed to the player.
  void OpenForClosing() {
    StepUntilStage(Stage::FillingBox);
    ChangeStateLevelUtils::StageComplete(BoxContainer::Instance()->Node());
    ASSERT_EQ(CurrentStage(), Stage::ClosingBox);
    StepSeconds(3.0f);
    for (std::size_t i = 0; i < 4; ++i) ASSERT_EQ(Follower(i).state_, WingPathFollower::State::GoToTarget) << i;
  }
  /// The gripper takes wing `i` as a player would: offered, faced, tapped, closed.
  void Grab(std::size_t i) {
    grip->ReadyToGrab(&Wing(i));
    for (int f = 0; f < 120 && !grip->HasActionInteract(); ++f) Step();
    ASSERT_TRUE(grip->HasActionInteract()) << "the gripper never faced wing " << i;
    grip->Interact();
    for (int f = 0; f < 120 && grip->state() != GripPointState::Raise; ++f) Step();
    ASSERT_EQ(grip->state(), GripPointState::Raise);
    ASSERT_EQ(grip->CurrentObject(), &Wing(i));
  }
  /// Pushes the stick along wing `i`'s forward until it lets itself go.
  void Fold(std::size_t i) {
    const Vec3 f = Wing(i).boxForward->Forward().Normalized();
    Input::Queue().SetAxis(Input::kStick, {f.x, f.z});
    for (int frame = 0; frame < 400 && Wing(i).IsRotate(); ++frame) Step();
    Input::Queue().ReleaseAxis(Input::kStick);
    ASSERT_FALSE(Wing(i).IsRotate()) << "wing " << i << " never let itself go";
  }

  /// Lets `item` go over the middle of the box, as the gripper does: out of play, under the
  /// box's release point, solid and falling; then waits for it to settle.
  void LetGoInTheBox(MovedObject& item) {
    SceneNode& opening = *scene().Find("Box/Opening");
    item.currentMovedState = MovedState::Inactive;
    item.Node().SetParent(&opening, true);
    item.Node().SetPosition(opening.Position() - Vec3{0, 0.05f, 0});
    item.Node().GetComponent<Collider>()->SetTrigger(false);
    RigidBody& body = *item.Node().GetComponent<RigidBody>();
    body.SetUseGravity(true);
    body.SetKinematic(false);
    StepSeconds(1.5f);
  }
  /// Every item of the level let go in the box in turn.
  void PackEveryItem() {
    for (const auto& item : ControllerPackObjects::Instance()->PackObjects())
      if (item && ControllerPackObjects::IsPackObject(*item)) LetGoInTheBox(*item);
  }

  std::string levelFile = "levels/packing1.json";
  ControllerScene* level = nullptr;
  Box* box = nullptr;
  GripPoint* grip = nullptr;
};

}  // namespace rg::test

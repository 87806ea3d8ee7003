#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "hand/IDishArea.h"
#include "hand/IWingBone.h"
#include "level_flow/IChangeStateLevelListener.h"
#include "movable/IGripper.h"
#include "platform/core/Action.h"
#include "platform/core/Ref.h"
#include "platform/math/Vec3.h"
#include "platform/scene/Component.h"
#include "platform/scene/SceneNode.h"

namespace rg {

class Camera;
class GripPoint;
class RigidBody;
struct Collision;

/// The point the player steers and the arm follows: a small physical body pulled against
/// the active movement panel and pushed along it, leashed to the gripper. Over the dish it
/// moves in an area mode with a third of the force and shows the dish's release area.
class Target final : public Component, public IChangeStateLevelListener, public IGripTarget {
 public:
  using Stage = ControllerScene::Stage;
  /// Whether stick input moves the target or a box wing.
  enum class State : std::int32_t { MoveObjects = 0, MoveBoxWings = 1 };
  using CollisionAction = std::function<void(const Collision&, Component&)>;

  /// Takes the body and registers with the node's stage listener.
  void Awake() override;
  /// Mirrors the position onto `localTarget` and works out whether the target moves.
  void Update() override;
  /// Gives each physics step the pull and the push of the last frame.
  void FixedUpdate() override;
  /// Reports a touched movement panel (on the "Utils" layer) to the listeners.
  void OnCollisionStay(const Collision& collision) override;
  void OnChangeStateLevel(Stage stage, bool isStrictRecipe) override;

  /// Pushes along the panel by `direction` (see the area and free modes); each physics step
  /// until the next frame's call takes the push.
  void Move(Vec3 direction, const std::string& namePanel);
  /// Unless kinematic: gravity off and velocity := the unit vector of `velocity`, now and
  /// at each physics step until the next frame's call.
  void SetGravity(Vec3 velocity);
  /// Freezes the body (kinematic) or releases it.
  void SetKinematic(bool kinematic) override;
  SceneNode& TargetNode() const override { return Node(); }
  /// The target that the carry protocol hands an object as an IGripTarget (the only kind), or null.
  static Target* Of(IGripTarget* target);
  void SetSpeedNormal() { coefficientSpeed_ = 1.0f; }
  void SetSpeedSlow() { coefficientSpeed_ = 0.5f; }
  void AddCollisionListener(CollisionAction listener) { CollisionListener += std::move(listener); }
  /// The same, for as long as `owner` lives.
  void AddCollisionListener(const Object& owner, CollisionAction listener) {
    CollisionListener.Add(owner, std::move(listener));
  }
  /// Area mode on, around `center` with `radius`, showing `dish`'s release area.
  void SetSphereAreaMoving(IDishArea* dish, Vec3 center, float radius);
  /// Area mode off; hides the dish's release area if the dish still exists.
  void RemoveArea();
  /// `push` (along a surface facing `up`) without the parts that would carry the target
  /// out of the main camera's view, `viewMargin` of the screen in from its edges: the claw
  /// and what it carries stay in sight.
  Vec3 KeepPushInView(Vec3 push, Vec3 up);

  float Speed() const { return speed * coefficientSpeed_; }
  /// The area centre at the target's own height.
  Vec3 pointRelease() const;
  bool IsAreaHas() const;
  bool IsTargetInArea() const;
  /// Whether the target moved since the last frame; worked out by the first caller of the
  /// frame (its own update or the hand controller's), so every reader sees this frame's.
  bool MovedThisFrame();
  bool IsMove() const { return isMove_; }
  RigidBody* body() const { return body_.get(); }
  Stage GetStage() const { return stage_; }

  std::string namePanelMoving;
  float speed = 1.0f;
  float viewMargin = 0.12f;  // a share of the screen's width and height; 0: anywhere
  Action<const Collision&, Component&> CollisionListener;
  Ref<GripPoint> gripPoint;
  Ref<SceneNode> localTarget;
  Ref<IWingBone> controllerBoxBone;
  State state = State::MoveObjects;
  bool IsMoveInArea = false;
  Vec3 CenterArea;
  float Radius = 0;
  bool isMoving = false;

 private:
  /// Keeps `force` for the physics steps to come; `needsFreeBody`: dropped once kinematic.
  void HoldForce(Vec3 force, bool needsFreeBody);
  void ApplyPull();
  /// Whether an input of frame `frame` still holds (set in this frame or the last).
  static bool HeldSinceLastFrame(std::int64_t frame);

  float coefficientSpeed_ = 1.0f;
  Ref<RigidBody> body_;
  Stage stage_ = Stage::None;
  bool isMove_ = true;
  Ref<IDishArea> dish_;
  Ref<Camera> camera_;  // the main camera, found once
  Vec3 lastPosition_;
  std::int64_t motionFrame_ = -1;
  Vec3 pull_;
  std::int64_t pullFrame_ = -1;
  Vec3 push_;
  bool pushNeedsFreeBody_ = true;
  std::int64_t pushFrame_ = -1;
};

}  // namespace rg

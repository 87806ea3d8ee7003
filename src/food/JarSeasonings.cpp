#include "food/JarSeasonings.h"

#include <algorithm>

#include "camera/ControllerMoveCamera.h"
#include "common/Wait.h"
#include "food/DishMarkers.h"
#include "food/JarPlace.h"
#include "hand/ControllerHand.h"
#include "hand/ControllerPanelsMoving.h"
#include "hand/GripPoint.h"
#include "hand/Target.h"
#include "platform/assets/Template.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/scene/Scene.h"
#include "platform/tween/Tweens.h"
#include "utils/Vibration.h"

namespace rg {

namespace {

// Where the jar's mouth is, from the gripper, while the gripper holds it at its angle: the
// dish keeps the pour point this far along -x from the top of the pile, so the mouth is
// over the pile; a little lower, so the jar tips toward it.
constexpr Vec3 kMouthFromGripper{0.15f, -0.08f, 0.0f};

}  // namespace

// JarShakeController

JarSeasonings::JarShakeController::JarShakeController(JarSeasonings& jar, float targetCount,
                                                      std::shared_ptr<Template> spawnObject, Ref<SceneNode> pointSpawn,
                                                      std::function<void()> shakeComplete)
    : jarSeasonings_(&jar),
      shakeComplete_(std::move(shakeComplete)),
      targetCount_(targetCount),
      spawnObject_(std::move(spawnObject)),
      pointSpawn_(std::move(pointSpawn)) {}

Vec3 JarSeasonings::JarShakeController::RandomOffset() const {
  const float ox = Random::Range(-offsetX_, offsetX_);
  const float oz = Random::Range(-offsetZ_, offsetZ_);
  return {ox, 0.0f, oz};
}

void JarSeasonings::JarShakeController::MoveTarget(Target* target, Vec3 positionTrigger, float dy) {
  const Vec3 offset = RandomOffset();
  if (target) Tweens::Move(&target->TargetNode(), positionTrigger + Vec3(offset.x, dy, offset.z), 0.15f);
}

void JarSeasonings::JarShakeController::JarUp(Target* target, Vec3 positionTrigger) {
  if (currentState_ != State::Down) return;
  if (targetCount_ <= curentCount_ && shakeComplete_) shakeComplete_();
  currentState_ = State::Up;
  MoveTarget(target, positionTrigger, offsetY_);
}

void JarSeasonings::JarShakeController::JarDown(Target* target, Vec3 positionTrigger) {
  if (currentState_ != State::Up) return;
  Vibration::Light(true);
  MoveTarget(target, positionTrigger, -offsetY_);
  currentState_ = State::Down;
  curentCount_ += 1;
  JarSeasonings* jar = jarSeasonings_.get();
  if (!jar) return;
  jar->ReportProgress(static_cast<int>(std::min(curentCount_, targetCount_)), static_cast<int>(targetCount_));
  // The controller may be replaced by a new pouring before the seeds fall: they belong to
  // the shake that made them, so the routine keeps what it needs by value.
  jar->StartRoutine(Wait::ForSeconds(0.15f, [self = Ref<JarSeasonings>(jar), complete = targetCount_ <= curentCount_,
                                             done = shakeComplete_, spawn = spawnObject_, point = pointSpawn_,
                                             bounds = numSpawnObjectPerShake_, spread = jar->seedSpread] {
    if (!self) return;
    if (complete && done) done();
    if (!spawn || !point) return;
    const float n = Random::Range(bounds.x, bounds.y);
    for (int k = 0; static_cast<float>(k) < n; ++k) {
      const float ox = Random::Range(-spread, spread);
      const Vec3 offset(ox, 0.0f, Random::Range(-spread, spread));
      Instantiate(*spawn, point->Position() + offset, Random::Rotation());
    }
  }));
}

// JarSeasonings

void JarSeasonings::OnAwake() {
  FoodObject::OnAwake();
  jarPlace_ = Node().GetComponentInParent<JarPlace>();
  if (!jarPlace_)
    Log::Error(Log::Cat("JarSeasonings on '", Node().Path(),
                        "': no JarPlace on its node or above; the gripper can never let it go at a place"));
  if (Scene* scene = GetScene()) controllerPanelsMoving_ = scene->FindFirstObjectOfType<ControllerPanelsMoving>();
  rotationEuler = Vec3(0.0f, 90.0f, 180.0f);
}

void JarSeasonings::OnGrab(SceneNode& parentTransform, IGripTarget* target, Vec3 positionStartGrab) {
  // The movable grab (the target back to where the grab began, then free again), kept so
  // that a pouring begun within its half second can take the target over.
  Node().SetParent(&parentTransform, true);
  if (target)
    grabSequence_ = Tweens::NewSequence()
                        .Append(Tweens::Move(&target->TargetNode(), positionStartGrab, 0.5f))
                        .AppendCallback([held = Ref<Target>(Target::Of(target))] {
                          if (held) held->SetKinematic(false);
                        });
  // Hung so that, with the gripper at the holding angle, the jar tips its mouth down to
  // `kMouthFromGripper`: the pour point then puts the mouth over the pile.
  const Vec3 mouth = pointSpawnSeed ? Node().InverseTransformPoint(pointSpawnSeed->Position()) : Vec3::Up();
  const Vec3 mouthScaled = Vec3::Scale(Node().LossyScale(), mouth);
  if (mouthScaled.Magnitude() > 1e-4f) {
    const Quat tipped = Quat::FromToRotation(mouthScaled.Normalized(), kMouthFromGripper.Normalized());
    const Vec3 root = kMouthFromGripper - tipped * mouthScaled;
    const Quat holding = HoldingRotation();
    Node().SetLocalRotation(Quat::Inverse(holding) * tipped);
    Node().SetLocalPosition(Quat::Inverse(holding) * root);
  }
  if (ControllerPanelsMoving* panels = controllerPanelsMoving_.get()) panels->MovePanelTableToTarget();
}

void JarSeasonings::Raise(IGripper& gripPoint, IGripTarget* target) {
  if (currentState_ == State::None) {
    FoodObject::Raise(gripPoint, target);
    return;
  }
  SceneNode& grip = gripPoint.GripperNode();
  grip.SetRotation(Quat::Slerp(grip.Rotation(), HoldingRotation(), SmoothingShare(10.0f)));
}

void JarSeasonings::OnRelease(IGripper&, PointRelease*, IGripTarget*, const Callback& onReleaseListener) {
  if (!ControllerHand::IsJoystickUp()) return;
  if (JarPlace* place = jarPlace_.get())
    place->Release();
  else
    JarPlace::Return(*this);
  if (ControllerPanelsMoving* panels = controllerPanelsMoving_.get()) panels->MovePanelTableToStart();
  if (onReleaseListener) onReleaseListener();
}

void JarSeasonings::StartPour(GripPoint& gripPoint, Target* target, Dish*, SceneNode& transformTrigger) {
  PointReleaseJarSeasonings* pour = transformTrigger.GetComponent<PointReleaseJarSeasonings>();
  if (!pour) pour = transformTrigger.GetComponentInChildren<PointReleaseJarSeasonings>();
  // Another trigger of the same dish (its release point's) has no pour point: pouring goes on.
  if (!pour) return;
  grabSequence_.Kill();
  if (ControllerMoveCamera* camera = gripPoint.controllerMoveCamera.get()) camera->LookAtDish();
  isShakeComplete_ = false;
  jarShakeController_ = std::make_unique<JarShakeController>(*this, kShakesToPour, seedPrefab, pointSpawnSeed,
                                                             [self = Ref<JarSeasonings>(this)] {
                                                               if (self) self->isShakeComplete_ = true;
                                                             });
  ReportProgress(0, static_cast<int>(kShakesToPour));
  target_ = target;
  transformTriggerPosition_ = pour->Node().Position();
  if (target) {
    target->SetKinematic(true);
    Tweens::Move(&target->TargetNode(), transformTriggerPosition_, 0.5f);
  }
  currentState_ = State::Shake;
}

void JarSeasonings::Update() {
  if (currentState_ != State::Shake || !jarShakeController_) return;
  const float y = ControllerHand::Direction().y;
  if (y > kShakeStick)
    jarShakeController_->JarUp(target_.get(), transformTriggerPosition_);
  else if (y < -kShakeStick)
    jarShakeController_->JarDown(target_.get(), transformTriggerPosition_);
  if (isShakeComplete_ && ControllerHand::IsJoystickUp()) CompletePouring();
}

void JarSeasonings::CompletePouring() {
  currentState_ = State::None;
  if (Target* target = target_.get()) target->SetKinematic(false);
  ReportStageComplete(TaskForThisObject());
  isShakeComplete_ = false;
}

}  // namespace rg

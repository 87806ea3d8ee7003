/*
 * Creates its balls up front and runs a carry, pour and return cycle on top of MovedObject. A grab
 * arms isOnRelease and cancels any swing back; the release spends that flag on one Pour routine,
 * which activates the balls, restores the parent and sets isGoToStart. Update then eases the node
 * home and, on arrival, tells onRestPositionListener. The ChainFollower, when there is one, gets
 * its state from these same steps.
 */
#include "movable/ContainerSoftBalls.h"

#include "level_flow/ChangeStateLevelUtils.h"
#include "movable/ChainFollower.h"
#include "movable/SoftBall.h"
#include "platform/core/Log.h"
#include "platform/math/Mathf.h"
#include "platform/scene/Time.h"
#include "utils/Vibration.h"

namespace rg {

namespace {
constexpr int kBatch = 3;
constexpr float kBatchPause = 0.1f;
// Shares of the way covered per frame at 60 fps; other frame rates keep the pace per second.
constexpr float kReturnFactor = 0.1f;
constexpr float kUprightFactor = 0.3f;
constexpr float kRestDistance = 0.1f;
const Quat kHanging = Quat::Euler(0, 0, 90);
}  // namespace

// FindParts is not called here, so rigidbody stays empty and the base FixedUpdate returns at once
// for the bag.
void ContainerSoftBalls::Awake() {
  ChangeStateLevelUtils::AddChangeStateLevelListener(Node(), this);
  startEndBonePosition_ = Node().Position();
  parent_ = Node().Parent();
  softBalls_.reserve(100);
  CreateBalls();
}

void ContainerSoftBalls::CreateBalls() {
  if (!softBall) return;
  SceneNode* under = container ? container.get() : &Node();
  for (int i = 0; i < countPull; ++i) {
    SceneNode* copy = Instantiate(*softBall, under);
    if (!copy) return;
    copy->SetActive(false);
    if (SoftBall* ball = copy->GetComponent<SoftBall>()) softBalls_.emplace_back(ball);
  }
}

void ContainerSoftBalls::OnStart() { MovedObject::OnStart(); }

void ContainerSoftBalls::OnChangeStateLevel(Stage stage, bool) {
  if (stage != Stage::PaintingBox) return;
  for (const auto& ball : softBalls_)
    if (ball) ball->Deactivate();
}

void ContainerSoftBalls::OnGrab(SceneNode& parentTransform, IGripTarget* target, Vec3 positionStartGrab) {
  MovedObject::OnGrab(parentTransform, target, positionStartGrab);
  onRestPositionListener.Invoke(false);
  isOnRelease = true;
  // A grab during the swing back takes the bag out of it.
  isGoToStart = false;
  if (chainFollower_) chainFollower_->state = ChainFollower::State::Move;
}

void ContainerSoftBalls::Raise(IGripper& gripPoint, IGripTarget* target) {
  MovedObject::Raise(gripPoint, target);
  SceneNode& grip = gripPoint.GripperNode();
  const Vec3 f = grip.Forward();
  grip.SetRotation(
      Quat::Slerp(grip.Rotation(), Quat::Euler(f.x, 0.0f, f.z), Mathf::FrameShare(kUprightFactor, Time::DeltaTime())));
}

void ContainerSoftBalls::OnRelease(IGripper&, PointRelease*, IGripTarget*, const Callback& onReleaseListener) {
  // The gripper calls this on each frame of its release state; without the flag every frame would
  // start another Pour.
  if (!isOnRelease) return;
  isOnRelease = false;
  StartRoutine(Pour(onReleaseListener));
}

Routine ContainerSoftBalls::Pour(Callback onReleaseListener) {
  int poured = 0;
  for (const Ref<SoftBall>& ball : std::vector<Ref<SoftBall>>(softBalls_)) {
    if (ball) ball->Activate(Node());
    // Ten balls pause after the third, sixth and ninth; the tenth follows without a pause of its
    // own.
    if (++poured % kBatch != 0) continue;
    Vibration::Light(true);
    co_await WaitSeconds{kBatchPause};
  }
  Node().SetParent(parent_.get(), true);
  isGoToStart = true;
  if (onReleaseListener) onReleaseListener();
}

void ContainerSoftBalls::Update() {
  Node().SetRotation(kHanging);
  if (!isGoToStart) return;
  if (chainFollower_) chainFollower_->state = ChainFollower::State::Back;
  Node().SetPosition(
      Vec3::Lerp(Node().Position(), startEndBonePosition_, Mathf::FrameShare(kReturnFactor, Time::DeltaTime())));
  // Each step at 60 fps leaves 90 percent of the distance, so the lerp alone never quite arrives:
  // from 1 unit away it takes 22 steps to get under 0.1, and the rest is a snap.
  if (Vec3::Distance(Node().Position(), startEndBonePosition_) >= kRestDistance) return;
  if (chainFollower_) chainFollower_->state = ChainFollower::State::Rest;
  Node().SetPosition(startEndBonePosition_);
  isGoToStart = false;
  onRestPositionListener.Invoke(true);
}

}  // namespace rg

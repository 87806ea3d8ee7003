/*
 * Runs the packing box through its level stages. A stage change starts a routine that moves the
 * wings in two waves by parity, even ones first when opening and uneven ones first when closing.
 * Wings, path followers and bone controllers are gathered in Awake into separate lists and matched
 * by index. Swipe drags push the rigid body found in Awake, and act only in the painting stage
 * while isRotate is set.
 */
#include "packing/Box.h"

#include "common/FindListener.h"
#include "common/TransformStart.h"
#include "hand/ControllerSwipe.h"
#include "level_flow/ChangeStateLevelUtils.h"
#include "packing/BoxContainer.h"
#include "packing/BoxWing.h"
#include "packing/ControllerBoxBone.h"
#include "packing/IBoxProgressListener.h"
#include "packing/WingPathFollower.h"
#include "platform/input/Input.h"
#include "platform/physics/RigidBody.h"
#include "platform/scene/Time.h"
#include "platform/tween/Tweens.h"

namespace rg {

namespace {
constexpr float kWave = 0.5f;
constexpr float kOpenSpeed = 0.5f;
// Drags are measured as if the screen were this many pixels wide.
constexpr float kReferenceWidth = 1080.0f;
constexpr float kFrameAt60 = 1.0f / 60.0f;

template <class T>
std::vector<Ref<T>> RefsOf(const std::vector<T*>& found) {
  return {found.begin(), found.end()};
}
}  // namespace

void Box::Awake() {
  ChangeStateLevelUtils::AddChangeStateLevelListener(Node(), this);
  transformStart_ = Node().GetComponent<TransformStart>();
  pathFollowers_ = RefsOf(Node().GetComponentsInChildren<WingPathFollower>());
  boxWings_ = RefsOf(Node().GetComponentsInChildren<BoxWing>());
  rigidbodyRotation_ = Node().GetComponentInChildren<RigidBody>();
  if (controllerSwipe) controllerSwipe->OnDragListener.Add(*this, [this](Vec2 delta) { RotateBox(delta); });
  controllerBoxBones_ = RefsOf(Node().GetComponentsInChildren<ControllerBoxBone>());
  for (const auto& bone : controllerBoxBones_)
    if (bone) bone->SetBox(this);
}

void Box::Update() {
  if (pointRotation && rigidbodyRotation_) pointRotation->SetRotation(rigidbodyRotation_->Node().Rotation());
}

void Box::OnChangeStateLevel(Stage stage, bool) {
  stage_ = stage;
  switch (stage) {
    case Stage::PaintingBox:
      StartRoutine(StartClose());
      break;
    case Stage::ClosingBox:
      StartRoutine(StartOpen());
      break;
    case Stage::FillingBox:
      // The count is cleared before the wings start to open, so filling begins with no item or
      // ball carried over.
      if (BoxContainer* container = BoxContainer::Instance()) container->Reload();
      StartRoutine(StartOpen());
      break;
    default:
      break;
  }
}

void Box::ReportClosedWings() {
  // Looked up on first use and kept; while none is found, each report searches again and tells no
  // one.
  if (!progressListener_) progressListener_ = FindListener<IBoxProgressListener>(GetScene());
  if (IBoxProgressListener* listener = progressListener_.get())
    listener->OnWingsClosed(closedWing, static_cast<int>(controllerBoxBones_.size()));
}

Routine Box::StartOpen() {
  // The reset comes before the report, so the listener hears 0 closed wings when the closing stage
  // starts. Even wings then open after 0.5 s and uneven ones after 1 s, together with the glide to
  // the start pose.
  closedWing = 0;
  if (stage_ == Stage::ClosingBox) ReportClosedWings();
  co_await WaitSeconds{kWave};
  Open(NumberParity::Even);
  co_await WaitSeconds{kWave};
  Open(NumberParity::Uneven);
  Spawn();
}

Routine Box::StartClose() {
  co_await WaitSeconds{kWave};
  Close(NumberParity::Uneven);
  co_await WaitSeconds{kWave};
  Close(NumberParity::Even);
}

Vec3 Box::StartPointWing() const { return pointStartWing ? pointStartWing->Position() : Node().Position(); }

void Box::Open(NumberParity parity) {
  for (std::size_t i = 0; i < pathFollowers_.size(); ++i) {
    // A follower without a wing still moves. Each wing reached here gets its start point in both
    // waves, before the parity test can skip it. That test compares raw values, so it relies on
    // Even being 0 and Uneven 1.
    BoxWing* wing = i < boxWings_.size() ? boxWings_[i].get() : nullptr;
    if (wing) wing->startPointWing = StartPointWing();
    if (static_cast<int>(i % 2) != static_cast<int>(parity)) continue;
    if (WingPathFollower* follower = pathFollowers_[i].get()) follower->GoToEnd(kOpenSpeed);
    if (wing) {
      wing->numberParity = parity;
      wing->Reload();
    }
    if (i < controllerBoxBones_.size() && controllerBoxBones_[i]) controllerBoxBones_[i]->Reload();
  }
}

void Box::Close(NumberParity parity) {
  for (std::size_t i = 0; i < pathFollowers_.size(); ++i) {
    BoxWing* wing = i < boxWings_.size() ? boxWings_[i].get() : nullptr;
    if (wing) wing->startPointWing = StartPointWing();
    if (static_cast<int>(i % 2) != static_cast<int>(parity)) continue;
    if (WingPathFollower* follower = pathFollowers_[i].get()) follower->GoToStart();
    if (wing) wing->numberParity = parity;
  }
}

void Box::Spawn() {
  TransformStart* start = transformStart_.get();
  if (!start) return;
  Tweens::Move(&Node(), start->Position(), kWave);
  // The turn is tweened on the body's node because drags spin that one.
  if (rigidbodyRotation_) Tweens::Rotate(&rigidbodyRotation_->Node(), start->Rotation().EulerAngles(), kWave);
  Tweens::Scale(&Node(), start->Scale(), kWave);
}

void Box::RotateBox(Vec2 delta) {
  if (stage_ != Stage::PaintingBox || !isRotate || !rigidbodyRotation_) return;
  const float width = Input::ScreenSize().x;
  if (width <= 0) return;
  // The turn follows how far the finger went, not how many frames the drag took: each drag
  // event gives the push that its torque gave over a physics step in a 60 fps frame.
  const float spin = delta.x / width * kReferenceWidth * speedRotation * kFrameAt60 * Time::kFixedDeltaTime;
  // On a 540-pixel-wide screen a 54-pixel drag counts as 108 reference pixels; at speed 1 that
  // gives 108 / 60 = 1.8 times the physics step.
  rigidbodyRotation_->AddTorque(Vec3::Down() * spin, ForceMode::Impulse);
}

void Box::MoveToScotchPoint() {
  isRotate = false;
  if (rigidbodyRotation_) Tweens::Rotate(&rigidbodyRotation_->Node(), Vec3{0, -90, 0}, kWave);
  if (pointScotch) Tweens::Move(&Node(), pointScotch->Position(), 1.0f);
}

void Box::HoldStill() {
  isRotate = false;
  // Clearing isRotate only blocks new drags; the spin already under way has to be zeroed here.
  if (rigidbodyRotation_) rigidbodyRotation_->SetAngularVelocity(Vec3::Zero());
}

void Box::MoveToStart() {
  isRotate = true;
  if (transformStart_) Tweens::Move(&Node(), transformStart_->Position(), 1.0f);
}

}  // namespace rg

#include "packing/Box.h"

#include "common/TransformStart.h"
#include "hand/ControllerSwipe.h"
#include "level_flow/ChangeStateLevelUtils.h"
#include "packing/BoxContainer.h"
#include "packing/BoxWing.h"
#include "packing/ControllerBoxBone.h"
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
  _transformStart = Node().GetComponent<TransformStart>();
  _pathFollowers = RefsOf(Node().GetComponentsInChildren<WingPathFollower>());
  _boxWings = RefsOf(Node().GetComponentsInChildren<BoxWing>());
  _rigidbodyRotation = Node().GetComponentInChildren<RigidBody>();
  if (controllerSwipe)
    controllerSwipe->OnDragListener.Add(*this, [this](Vec2 delta) { RotateBox(delta); });
  _controllerBoxBones = RefsOf(Node().GetComponentsInChildren<ControllerBoxBone>());
  for (const auto& bone : _controllerBoxBones)
    if (bone) bone->SetBox(this);
}

void Box::Update() {
  if (pointRotation && _rigidbodyRotation) pointRotation->SetRotation(_rigidbodyRotation->Node().Rotation());
}

void Box::OnChangeStateLevel(Stage stage, bool) {
  _stage = stage;
  switch (stage) {
    case Stage::PaintingBox:
      StartRoutine(StartClose());
      break;
    case Stage::ClosingBox:
      StartRoutine(StartOpen());
      break;
    case Stage::FillingBox:
      if (BoxContainer* container = BoxContainer::Instance()) container->Reload();
      StartRoutine(StartOpen());
      break;
    default:
      break;
  }
}

Routine Box::StartOpen() {
  closedWing = 0;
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
  for (std::size_t i = 0; i < _pathFollowers.size(); ++i) {
    BoxWing* wing = i < _boxWings.size() ? _boxWings[i].get() : nullptr;
    if (wing) wing->startPointWing = StartPointWing();
    if (static_cast<int>(i % 2) != static_cast<int>(parity)) continue;
    if (WingPathFollower* follower = _pathFollowers[i].get()) follower->GoToEnd(kOpenSpeed);
    if (wing) {
      wing->numberParity = parity;
      wing->Reload();
    }
    if (i < _controllerBoxBones.size() && _controllerBoxBones[i]) _controllerBoxBones[i]->Reload();
  }
}

void Box::Close(NumberParity parity) {
  for (std::size_t i = 0; i < _pathFollowers.size(); ++i) {
    BoxWing* wing = i < _boxWings.size() ? _boxWings[i].get() : nullptr;
    if (wing) wing->startPointWing = StartPointWing();
    if (static_cast<int>(i % 2) != static_cast<int>(parity)) continue;
    if (WingPathFollower* follower = _pathFollowers[i].get()) follower->GoToStart();
    if (wing) wing->numberParity = parity;
  }
}

void Box::Spawn() {
  TransformStart* start = _transformStart.get();
  if (!start) return;
  Tweens::Move(&Node(), start->Position(), kWave);
  if (_rigidbodyRotation) Tweens::Rotate(&_rigidbodyRotation->Node(), start->Rotation().EulerAngles(), kWave);
  Tweens::Scale(&Node(), start->Scale(), kWave);
}

void Box::RotateBox(Vec2 delta) {
  if (_stage != Stage::PaintingBox || !isRotate || !_rigidbodyRotation) return;
  const float width = Input::ScreenSize().x;
  if (width <= 0) return;
  // The turn follows how far the finger went, not how many frames the drag took: each drag
  // event gives the push that its torque gave over a physics step in a 60 fps frame.
  const float spin = delta.x / width * kReferenceWidth * speedRotation * kFrameAt60 * Time::kFixedDeltaTime;
  _rigidbodyRotation->AddTorque(Vec3::Down() * spin, ForceMode::Impulse);
}

void Box::MoveToScotchPoint() {
  isRotate = false;
  if (_rigidbodyRotation) Tweens::Rotate(&_rigidbodyRotation->Node(), Vec3{0, -90, 0}, kWave);
  if (pointScotch) Tweens::Move(&Node(), pointScotch->Position(), 1.0f);
}

void Box::HoldStill() {
  isRotate = false;
  if (_rigidbodyRotation) _rigidbodyRotation->SetAngularVelocity(Vec3::Zero());
}

void Box::MoveToStart() {
  isRotate = true;
  if (_transformStart) Tweens::Move(&Node(), _transformStart->Position(), 1.0f);
}

}  // namespace rg

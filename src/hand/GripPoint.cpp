#include "hand/GripPoint.h"

#include "camera/ControllerMoveCamera.h"
#include "common/Wait.h"
#include "hand/ControllerHand.h"
#include "hand/Fire.h"
#include "hand/GripperCase.h"
#include "hand/Knife.h"
#include "hand/Target.h"
#include "level_flow/ChangeStateLevelUtils.h"
#include "movable/MovedObject.h"
#include "movable/PointRelease.h"
#include "platform/anim/Animator.h"
#include "platform/core/Log.h"
#include "platform/math/Mathf.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Time.h"
#include "platform/solvers/ChainIKSolver.h"
#include "utils/Vibration.h"

namespace rg {

namespace {
// Whether any registered case answers `ask` with true; stops at the first that does.
template <class Ask>
bool AnyCase(Ask&& ask) {
  for (const auto& gripperCase : GripperCases::All())
    if (ask(*gripperCase)) return true;
  return false;
}

// The physics layers the burner toasts on.
std::uint32_t ToastLayerMask() {
  return Layers::GetMask({ControllerScene::LayerName(ControllerScene::Layer::PackObject),
                       ControllerScene::LayerName(ControllerScene::Layer::PackObjectWithShadow)});
}
}  // namespace

void GripPoint::Awake() {
  ChangeStateLevelUtils::AddChangeStateLevelListener(Node(), this);
  _state = State::None;
  if (Scene* scene = GetScene()) {
    _currentPointRelease = scene->FindFirstObjectOfType<PointRelease>();
    controllerMoveCamera = scene->FindFirstObjectOfType<ControllerMoveCamera>();
  }
  _animator = Node().GetComponent<Animator>();
}

void GripPoint::Start() {
  StartRoutine(Wait::ForSeconds(1.0f, [self = Ref<GripPoint>(this)] {
    Action<>* interact = ControllerHand::Interact();
    if (!self || !interact) return;
    interact->Add(*self, [gripPoint = self.get()] { gripPoint->Interact(); });
  }));
}

void GripPoint::OnChangeStateLevel(Stage stage, bool isStrictRecipe) {
  _stage = stage;
  _isStrictRecipe = isStrictRecipe;
}

Target* GripPoint::GetTarget() const { return _target.get(); }
void GripPoint::SetTarget(Target* target) { _target = target; }
PointRelease* GripPoint::CurrentPointRelease() const { return _currentPointRelease.get(); }
void GripPoint::SetCurrentPointRelease(PointRelease* release) { _currentPointRelease = release; }

void GripPoint::Interact() {
  auto action = std::move(_actionInteract);
  _actionInteract = nullptr;
  if (action) action();
}

bool GripPoint::CarriesObjectFor(const PointRelease& release) const {
  const IMovedObject* current = _currentObject.get();
  if (!current || (_state != State::Raise && _state != State::ReadyToRelease)) return false;
  for (const auto& gripperCase : GripperCases::All())
    if (std::optional<bool> marks = gripperCase->MarksRelease(*current, release)) return *marks;
  return dynamic_cast<const MovedObject*>(current) != nullptr;
}

void GripPoint::ReadyToRelease() {
  if (_state != State::Raise) return;
  VibrateLight();
  _state = State::ReadyToRelease;
}

Knife* GripPoint::ActivateKnife() {
  if (_animator) _animator->SetTrigger("GetKnife");
  if (controllerMoveCamera) controllerMoveCamera->LookAtCuttingBoard();
  return knife.get();
}

void GripPoint::DeactivateKnife() {
  if (controllerMoveCamera) controllerMoveCamera->LookAtScene();
}

void GripPoint::VibrateLight() { Vibration::Light(true); }

MovedObject* GripPoint::AsMovedObject(IMovedObject* object) { return dynamic_cast<MovedObject*>(object); }

void GripPoint::SetCurrentObject(IMovedObject* object) {
  IMovedObject* old = _currentObject.get();
  if (object) {
    if (old && old != object)
      if (PointHint* hint = old->GetPointHint()) hint->Unselected();
    if (PointHint* hint = object->GetPointHint()) hint->Selected(colorSelectObject);
  } else if (old) {
    if (PointHint* hint = old->GetPointHint()) hint->Unselected();
  }
  if (!object) {
    _currentObject.reset();
    return;
  }
  auto* owner = dynamic_cast<Object*>(object);
  _currentObject = owner ? Ref<IMovedObject>(object, *owner) : Ref<IMovedObject>();
}

bool GripPoint::IsCorrectStage(const IMovedObject* object) const {
  if (!_isStrictRecipe) return true;
  if (!object) return false;
  return object->TaskForThisObject() == _stage;
}

void GripPoint::ReadyToGrab(IMovedObject* object) {
  if (_state == State::None || _state == State::ReadyToGrab) {
    if (!object) return;
    if (!AsMovedObject(object) && !AnyCase([&](GripperCase& c) { return c.TakesObject(*object); })) return;
    if (object->movedState() != MovedState::Active) return;
    SetCurrentObject(object);
    _state = State::ReadyToGrab;
  } else if (_state == State::Raise) {
    Log::Info("Maybe SPRAY");
  } else if (IMovedObject* current = _currentObject.get();
             current && AnyCase([&](GripperCase& c) { return c.NotesOfferWhileBusy(*current); })) {
    Log::Info("Maybe SPRAY");
  }
}

void GripPoint::DropOffer() {
  if (_state != State::None && _state != State::ReadyToGrab) return;
  SetCurrentObject(nullptr);
  _state = State::None;
  // A start-grab armed for the object that left would find nothing to grab.
  _actionInteract = nullptr;
}

void GripPoint::ContactRule(SceneNode& other) {
  IMovedObject* current = _currentObject.get();
  if (current) {
    if (AnyCase([&](GripperCase& c) { return c.OnContactCarrying(*this, *current, other); })) return;
    if (AsMovedObject(current)) {
      if (PointRelease* release = other.GetComponent<PointRelease>()) {
        if (AnyCase([&](GripperCase& c) { return c.RefusesRelease(*this, *current, *release); })) return;
        _currentPointRelease = release;
        if (_state == State::Raise) {
          VibrateLight();
          _state = State::ReadyToRelease;
        }
        return;
      }
    }
  }
  if (AnyCase([&](GripperCase& c) { return c.OnContactOffer(*this, other); })) return;
  MovedObject* touched = other.GetComponent<MovedObject>();
  if (touched && touched != AsMovedObject(current) && IsCorrectStage(touched)) ReadyToGrab(touched);
}

void GripPoint::OnTriggerEnter(Collider& collider) {
  SceneNode& other = collider.Node();
  if (IMovedObject* current = _currentObject.get())
    if (AnyCase([&](GripperCase& c) { return c.OnEnterCarrying(*this, *current, other); })) return;
  if (AnyCase([&](GripperCase& c) { return c.OnEnter(*this, other); })) return;
  ContactRule(other);
}

void GripPoint::OnTriggerStay(Collider& collider) { ContactRule(collider.Node()); }

void GripPoint::OnTriggerExit(Collider& collider) {
  SceneNode& other = collider.Node();
  if (other.GetComponent<MovedObject>()) DropOffer();
  if (AnyCase([&](GripperCase& c) { return c.OnExit(*this, other); })) return;
  IMovedObject* current = _currentObject.get();
  if (!current || _state != State::ReadyToRelease) return;
  const bool leftPlace = AnyCase([&](GripperCase& c) { return c.LeavesPlace(*this, *current, other); }) ||
                         (AsMovedObject(current) && other.GetComponent<PointRelease>());
  if (leftPlace) _state = State::Raise;
}

void GripPoint::StartGrab() {
  if (Target* target = _target.get()) positionStartGrab = target->Node().Position();
  // A grab can start before the last release's routine has run (a box wing puts the gripper
  // back to None itself): that routine must leave this grab alone, and the claw is open.
  ++_grabSerial;
  _animationType = AnimationType::Idle;
  _state = State::TryStartGrab;
}

void GripPoint::OnReleased() {
  if (_animator) _animator->SetTrigger("Release");
  onRelease.Invoke();
  if (IMovedObject* released = _currentObject.get())
    for (const auto& gripperCase : GripperCases::All()) gripperCase->AfterRelease(*this, *released);
  SetCurrentObject(nullptr);
  StartRoutine(Wait::ForSeconds(0.5f, [self = Ref<GripPoint>(this), serial = _grabSerial] {
    if (!self || self->_grabSerial != serial) return;
    self->_state = State::None;
    self->_animationType = AnimationType::Idle;
  }));
}

void GripPoint::LateUpdate() {
  IMovedObject* current = _currentObject.get();
  if (!current) LetGoOfAVanishedObject();
  nameCurrentObject = current ? current->Transform().Name() : "null";
  Target* target = _target.get();
  const Ref<GripPoint> self(this);
  switch (_state) {
    case State::ReadyToGrab:
      if (current)
        current->ReadyToGrab(*this, [self] {
          if (self) self->_actionInteract = [self] {
            if (self) self->StartGrab();
          };
        });
      break;
    case State::TryStartGrab:
      if (current)
        current->TryStartGrab(*this, target, [self] {
          if (self) self->_state = State::Grab;
        });
      break;
    case State::Grab:
      if (current)
        if (PointHint* hint = current->GetPointHint()) hint->OnGrabed();
      if (_animationType == AnimationType::Idle) {
        if (_animator) _animator->SetTrigger("Grab");
        _animationType = AnimationType::Grab;
        onGrab.Invoke();
        StartRoutine(Wait::ForSeconds(0.2f, [self, serial = _grabSerial] {
          if (!self || self->_grabSerial != serial) return;
          self->_state = State::Raise;
          self->_animationType = AnimationType::GrabEnd;
          if (IMovedObject* object = self->_currentObject.get())
            object->OnGrab(self->Node(), self->_target.get(), self->positionStartGrab);
        }));
      }
      break;
    case State::Raise:
      if (current) current->Raise(*this, target);
      break;
    case State::ReadyToRelease:
      if (_oneVibrationInTryStartRelease) {
        VibrateLight();
        _oneVibrationInTryStartRelease = false;
      }
      if (current)
        current->TryStartRelease(*this, target, _state, [self](State next) {
          // A confirmation armed over a release point answers only while the gripper is
          // still there: a tap after it has moved on would drop the object anywhere.
          if (!self || self->_state != State::ReadyToRelease) return;
          self->_oneVibrationInTryStartRelease = true;
          self->_state = next;
        });
      break;
    case State::Release:
      TurnWithTheArm();
      if (current)
        current->OnRelease(*this, _currentPointRelease.get(), target, [self] {
          if (self) self->OnReleased();
        });
      break;
    case State::None:
      if (current) {
        if (Vec3::Distance(Node().Position(), current->Transform().Position()) > 0.5f) LookForward();
      } else if (IsFire()) {
        RunFire();
        if (controllerMoveCamera) controllerMoveCamera->LookAtDish();
      } else {
        if (fire) {
          fire->Node().SetActive(false);
          fire->Disable();
        }
        LookForward();
      }
      break;
  }
}

void GripPoint::LetGoOfAVanishedObject() {
  // An object destroyed while it was being taken or carried leaves no exit behind it, and
  // nothing would ever move the gripper on: it starts afresh, the target free to move.
  if (_state != State::TryStartGrab && _state != State::Grab && _state != State::Raise &&
      _state != State::ReadyToRelease)
    return;
  Log::Info(Log::Cat("GripPoint '", Node().Path(), "': the object it held is gone; the gripper is free again"));
  ++_grabSerial;
  _state = State::None;
  _animationType = AnimationType::Idle;
  _actionInteract = nullptr;
  if (_animator) _animator->SetTrigger("Release");
  if (Target* target = _target.get(); target && !target->IsMove()) target->SetKinematic(false);
}

void GripPoint::LookForward() {
  TurnWithTheArm();
  Node().SetLocalRotation(Quat::Slerp(Node().LocalRotation(), Quat::Identity(), Mathf::FrameShare(0.2f, Time::DeltaTime())));
}

void GripPoint::TurnWithTheArm() {
  // The arm's solver keeps the gripper's world rotation for the aiming states; while the
  // gripper eases straight on the arm that would undo each frame's turn as the arm moves.
  if (auto* solver = Node().GetComponentInParent<ChainIKSolver>(); solver && &solver->TipNode() == &Node())
    solver->TipFollowsArmThisFrame();
}

void GripPoint::RunFire() {
  if (fire) {
    fire->Node().SetActive(true);
    fire->Enable();
  }
  Node().SetRotation(Quat::Euler(90, 90, 0));
  // The count is of 60 fps frames, and what runs past the cast carries over, so the burner
  // casts as often a second at any frame rate (every eleventh frame at 60 fps).
  if (_countFireNum > static_cast<float>(_targetFireNum)) {
    _countFireNum -= static_cast<float>(_targetFireNum) + 1.0f;
    for (const RaycastHit& hit :
         Physics::SphereCastAll(Node().Position(), radiusFire, Node().Forward(), 2.0f, ToastLayerMask()))
      if (hit.collider)
        for (const auto& gripperCase : GripperCases::All()) gripperCase->OnBurnerHit(*this, hit.collider->Node());
  }
  _countFireNum += Mathf::ReferenceFrames(Time::DeltaTime());
}

}  // namespace rg

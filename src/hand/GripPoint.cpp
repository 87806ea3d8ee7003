#include "hand/GripPoint.h"

#include <cassert>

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
#include "platform/physics/Layers.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Time.h"
#include "platform/solvers/ChainIKSolver.h"
#include "utils/Vibration.h"

namespace rg {

namespace {
// Whether any registered case answers `ask` with true; stops at the first that does.
template <class Ask>
bool AnyCase(Ask&& ask) {
  // Later cases are not asked once one has answered true, so the order of registration decides
  // which case handles a contact.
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
  state_ = State::None;
  if (Scene* scene = GetScene()) {
    currentPointRelease_ = scene->FindFirstObjectOfType<PointRelease>();
    controllerMoveCamera = scene->FindFirstObjectOfType<ControllerMoveCamera>();
  }
  animator_ = Node().GetComponent<Animator>();
}

void GripPoint::Start() {
  // ControllerHand looks up its swipe area in its own Start, so the interact action may still be
  // null at this point. It is asked for once after a second; if it is null then, the gripper stays
  // unsubscribed.
  StartRoutine(Wait::ForSeconds(1.0f, [self = Ref<GripPoint>(this)] {
    Action<>* interact = ControllerHand::Interact();
    if (!self || !interact) return;
    interact->Add(*self, [gripPoint = self.get()] { gripPoint->Interact(); });
  }));
}

void GripPoint::OnChangeStateLevel(Stage stage, bool isStrictRecipe) {
  stage_ = stage;
  isStrictRecipe_ = isStrictRecipe;
}

Target* GripPoint::GetTarget() const { return target_.get(); }

GripPoint& GripPoint::Of(IGripper& gripper) {
  assert(dynamic_cast<GripPoint*>(&gripper) && "the carry protocol's gripper is a GripPoint");
  return static_cast<GripPoint&>(gripper);
}
void GripPoint::SetTarget(Target* target) { target_ = target; }
PointRelease* GripPoint::CurrentPointRelease() const { return currentPointRelease_.get(); }
void GripPoint::SetCurrentPointRelease(PointRelease* release) { currentPointRelease_ = release; }

void GripPoint::Interact() {
  auto action = std::move(actionInteract_);
  actionInteract_ = nullptr;
  if (action) action();
}

bool GripPoint::CarriesObjectFor(const PointRelease& release) const {
  const IMovedObject* current = currentObject_.get();
  if (!current || (state_ != State::Raise && state_ != State::ReadyToRelease)) return false;
  for (const auto& gripperCase : GripperCases::All())
    if (std::optional<bool> marks = gripperCase->MarksRelease(*current, release)) return *marks;
  return dynamic_cast<const MovedObject*>(current) != nullptr;
}

void GripPoint::ReadyToRelease() {
  if (state_ != State::Raise) return;
  VibrateLight();
  state_ = State::ReadyToRelease;
}

Knife* GripPoint::ActivateKnife() {
  if (animator_) animator_->SetTrigger("GetKnife");
  if (controllerMoveCamera) controllerMoveCamera->LookAtCuttingBoard();
  return knife.get();
}

void GripPoint::DeactivateKnife() {
  if (controllerMoveCamera) controllerMoveCamera->LookAtScene();
}

void GripPoint::VibrateLight() { Vibration::Light(true); }

MovedObject* GripPoint::AsMovedObject(IMovedObject* object) { return dynamic_cast<MovedObject*>(object); }

void GripPoint::SetCurrentObject(IMovedObject* object) {
  IMovedObject* old = currentObject_.get();
  if (object) {
    if (old && old != object)
      if (PointHint* hint = old->GetPointHint()) hint->Unselected();
    if (PointHint* hint = object->GetPointHint()) hint->Selected(colorSelectObject);
  } else if (old) {
    if (PointHint* hint = old->GetPointHint()) hint->Unselected();
  }
  if (!object) {
    currentObject_.reset();
    return;
  }
  auto* owner = dynamic_cast<Object*>(object);
  currentObject_ = owner ? Ref<IMovedObject>(object, *owner) : Ref<IMovedObject>();
}

bool GripPoint::IsCorrectStage(const IMovedObject* object) const {
  if (!isStrictRecipe_) return true;
  if (!object) return false;
  return object->TaskForThisObject() == stage_;
}

void GripPoint::ReadyToGrab(IMovedObject* object) {
  if (state_ == State::None || state_ == State::ReadyToGrab) {
    if (!object) return;
    if (!AsMovedObject(object) && !AnyCase([&](GripperCase& c) { return c.TakesObject(*object); })) return;
    if (object->movedState() != MovedState::Active) return;
    SetCurrentObject(object);
    state_ = State::ReadyToGrab;
    offeredBySight_ = false;
  } else if (state_ == State::Raise) {
    Log::Info("Maybe SPRAY");
  } else if (IMovedObject* current = currentObject_.get();
             current && AnyCase([&](GripperCase& c) { return c.NotesOfferWhileBusy(*current); })) {
    Log::Info("Maybe SPRAY");
  }
}

void GripPoint::DropOffer() {
  if (state_ != State::None && state_ != State::ReadyToGrab) return;
  SetCurrentObject(nullptr);
  state_ = State::None;
  // A start-grab armed for the object that left would find nothing to grab.
  actionInteract_ = nullptr;
}

void GripPoint::ContactRule(SceneNode& other) {
  IMovedObject* current = currentObject_.get();
  if (current) {
    if (AnyCase([&](GripperCase& c) { return c.OnContactCarrying(*this, *current, other); })) return;
    if (AsMovedObject(current)) {
      if (PointRelease* release = other.GetComponent<PointRelease>()) {
        if (AnyCase([&](GripperCase& c) { return c.RefusesRelease(*this, *current, *release); })) return;
        currentPointRelease_ = release;
        if (state_ == State::Raise) {
          VibrateLight();
          state_ = State::ReadyToRelease;
        }
        return;
      }
    }
  }
  if (AnyCase([&](GripperCase& c) { return c.OnContactOffer(*this, other); })) return;
  MovedObject* touched = other.GetComponent<MovedObject>();
  if (touched && touched != AsMovedObject(current) && IsCorrectStage(touched)) ReadyToGrab(touched);
}

MovedObject* GripPoint::CoveredObject(float radius) {
  if (!camera_)
    if (Scene* scene = GetScene()) camera_ = Camera::Main(*scene);
  const Camera* camera = camera_.get();
  if (!camera || radius <= 0) return nullptr;
  const Vec3 claw = Node().Position() + Vec3::Down() * sightDrop;
  const Vec3 away = (claw - camera->Node().Position()).Normalized();
  // Spheres a radius apart along the line of sight, from the claw's front to the sight's
  // depth, nearest first; past the target and its panels, which are no things to see.
  const std::uint32_t mask = ~Layers::GetMask({ControllerScene::LayerName(ControllerScene::Layer::Utils)});
  for (float along = -radius; along <= sightDepth; along += radius) {
    Physics::OverlapSphere(claw + away * along, radius, sightFinds_, mask, QueryTriggers::Ignore);
    for (Collider* collider : sightFinds_) {
      MovedObject* object = collider->Node().GetComponent<MovedObject>();
      if (object && object->movedState() == MovedState::Active && IsCorrectStage(object)) return object;
    }
  }
  return nullptr;
}

void GripPoint::OfferWhatTheClawCovers() {
  const bool free = state_ == State::None && !currentObject_;
  const bool held = state_ == State::ReadyToGrab && offeredBySight_;
  if (!free && !held) return;
  // An offer stays until the claw is clearly off it, so that its light does not flicker at
  // the edge.
  MovedObject* covered = CoveredObject(held ? sightRadius * kSightKeepShare : sightRadius);
  if (held) {
    if (covered == AsMovedObject(currentObject_.get())) return;
    DropOffer();
  }
  if (!covered) return;
  ReadyToGrab(covered);
  offeredBySight_ = state_ == State::ReadyToGrab;
}

void GripPoint::OnTriggerEnter(Collider& collider) {
  SceneNode& other = collider.Node();
  if (IMovedObject* current = currentObject_.get())
    if (AnyCase([&](GripperCase& c) { return c.OnEnterCarrying(*this, *current, other); })) return;
  if (AnyCase([&](GripperCase& c) { return c.OnEnter(*this, other); })) return;
  ContactRule(other);
}

// Repeating the rule while contact lasts catches changes made during it: a gripper already over a
// release point when the state becomes Raise gets no new enter event.
void GripPoint::OnTriggerStay(Collider& collider) { ContactRule(collider.Node()); }

void GripPoint::OnTriggerExit(Collider& collider) {
  SceneNode& other = collider.Node();
  if (other.GetComponent<MovedObject>()) DropOffer();
  if (AnyCase([&](GripperCase& c) { return c.OnExit(*this, other); })) return;
  IMovedObject* current = currentObject_.get();
  if (!current || state_ != State::ReadyToRelease) return;
  const bool leftPlace = AnyCase([&](GripperCase& c) { return c.LeavesPlace(*this, *current, other); }) ||
                         (AsMovedObject(current) && other.GetComponent<PointRelease>());
  if (leftPlace) state_ = State::Raise;
}

void GripPoint::ArmStartGrab() {
  if (actionInteract_) return;
  actionInteract_ = [self = Ref<GripPoint>(this)] {
    if (self) self->StartGrab();
  };
}

void GripPoint::StartGrab() {
  if (Target* target = target_.get()) positionStartGrab = target->Node().Position();
  // A grab can start before the last release's routine has run (a box wing puts the gripper
  // back to None itself): that routine must leave this grab alone, and the claw is open.
  ++grabSerial_;
  animationType_ = AnimationType::Idle;
  state_ = State::TryStartGrab;
}

void GripPoint::OnReleased() {
  if (animator_) animator_->SetTrigger("Release");
  onRelease.Invoke();
  if (IMovedObject* released = currentObject_.get())
    for (const auto& gripperCase : GripperCases::All()) gripperCase->AfterRelease(*this, *released);
  SetCurrentObject(nullptr);
  StartRoutine(Wait::ForSeconds(0.5f, [self = Ref<GripPoint>(this), serial = grabSerial_] {
    if (!self || self->grabSerial_ != serial) return;
    self->state_ = State::None;
    self->animationType_ = AnimationType::Idle;
  }));
}

void GripPoint::LateUpdate() {
  LeaveAnObjectOfAnotherStage();
  OfferWhatTheClawCovers();
  IMovedObject* current = currentObject_.get();
  if (!current) LetGoOfAVanishedObject();
  nameCurrentObject = current ? current->Transform().Name() : "null";
  Target* target = target_.get();
  const Ref<GripPoint> self(this);
  switch (state_) {
    case State::ReadyToGrab:
      // The tap is armed from the offer on, so the button lights as the claw reaches the
      // object; the grab itself turns the gripper to face it.
      if (current) {
        ArmStartGrab();
        current->ReadyToGrab(*this, {});
      }
      break;
    case State::TryStartGrab:
      if (current)
        current->TryStartGrab(*this, target, [self] {
          if (self) self->state_ = State::Grab;
        });
      break;
    case State::Grab:
      if (current)
        if (PointHint* hint = current->GetPointHint()) hint->OnGrabed();
      if (animationType_ == AnimationType::Idle) {
        if (animator_) animator_->SetTrigger("Grab");
        animationType_ = AnimationType::Grab;
        onGrab.Invoke();
        StartRoutine(Wait::ForSeconds(0.2f, [self, serial = grabSerial_] {
          if (!self || self->grabSerial_ != serial) return;
          self->state_ = State::Raise;
          self->animationType_ = AnimationType::GrabEnd;
          if (IMovedObject* object = self->currentObject_.get())
            object->OnGrab(self->Node(), self->target_.get(), self->positionStartGrab);
        }));
      }
      break;
    case State::Raise:
      if (current) current->Raise(*this, target);
      break;
    case State::ReadyToRelease:
      if (oneVibrationInTryStartRelease_) {
        VibrateLight();
        oneVibrationInTryStartRelease_ = false;
      }
      if (current)
        current->TryStartRelease(*this, target, state_, [self](State next) {
          // A confirmation armed over a release point answers only while the gripper is
          // still there: a tap after it has moved on would drop the object anywhere.
          if (!self || self->state_ != State::ReadyToRelease) return;
          self->oneVibrationInTryStartRelease_ = true;
          self->state_ = next;
        });
      break;
    case State::Release:
      TurnWithTheArm();
      if (current)
        current->OnRelease(*this, currentPointRelease_.get(), target, [self] {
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
  if (state_ != State::TryStartGrab && state_ != State::Grab && state_ != State::Raise &&
      state_ != State::ReadyToRelease)
    return;
  Log::Info(Log::Cat("GripPoint '", Node().Path(), "': the object it held is gone; the gripper is free again"));
  StartAfresh();
}

void GripPoint::LeaveAnObjectOfAnotherStage() {
  // The stage may move on while an object of the last one is offered or being taken (a tap
  // on it as the one before lands): under a strict recipe it is never taken.
  const bool taking = state_ == State::ReadyToGrab || state_ == State::TryStartGrab || state_ == State::Grab;
  const bool carrying = state_ == State::Raise || state_ == State::ReadyToRelease;
  MovedObject* object = AsMovedObject(currentObject_.get());
  if ((!taking && !carrying) || !object || IsCorrectStage(object)) return;
  if (state_ == State::ReadyToGrab) {
    DropOffer();
    return;
  }
  if (carrying) {
    // Taken while its stage was still played (a second cutlet lifted while the first settles
    // on the plate), it has no place left to go, and nothing would let it go: it goes back
    // to its start, as one that fell, and the gripper is free for the next stage.
    if (!object->TransformStart()) return;
    Log::Info(Log::Cat("GripPoint '", Node().Path(), "': '", object->Node().Name(),
                       "' belongs to a stage that is over; it goes back to its start"));
    SetCurrentObject(nullptr);
    StartAfresh();
    object->Spawn();
    return;
  }
  Log::Info(Log::Cat("GripPoint '", Node().Path(), "': '", object->Node().Name(),
                     "' belongs to a stage that is over; the gripper lets it be"));
  SetCurrentObject(nullptr);
  StartAfresh();
}

void GripPoint::StartAfresh() {
  ++grabSerial_;
  state_ = State::None;
  animationType_ = AnimationType::Idle;
  actionInteract_ = nullptr;
  if (animator_) animator_->SetTrigger("Release");
  if (Target* target = target_.get(); target && !target->IsMove()) target->SetKinematic(false);
}

void GripPoint::LookForward() {
  TurnWithTheArm();
  // Straight on the arm, but hanging upright: a claw tilted with a slanting last link would
  // dip its fingers into the table.
  const SceneNode* parent = Node().Parent();
  Vec3 heading = parent ? parent->Forward() : Vec3::Forward();
  heading.y = 0;
  const Quat straight = heading.SqrMagnitude() > 1e-8f ? Quat::LookRotation(heading) : Quat::Identity();
  Node().SetRotation(Quat::Slerp(Node().Rotation(), straight, Mathf::FrameShare(0.2f, Time::DeltaTime())));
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
  if (countFireNum_ > static_cast<float>(targetFireNum_)) {
    countFireNum_ -= static_cast<float>(targetFireNum_) + 1.0f;
    for (const RaycastHit& hit :
         Physics::SphereCastAll(Node().Position(), radiusFire, Node().Forward(), 2.0f, ToastLayerMask()))
      if (hit.collider)
        for (const auto& gripperCase : GripperCases::All()) gripperCase->OnBurnerHit(*this, hit.collider->Node());
  }
  countFireNum_ += Mathf::ReferenceFrames(Time::DeltaTime());
}

}  // namespace rg

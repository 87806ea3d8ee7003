#include "hand/ControllerHand.h"

#include "hand/ControllerSwipe.h"
#include "hand/GripPoint.h"
#include "hand/Joystick3D.h"
#include "hand/PanelMoving.h"
#include "hand/Target.h"
#include "level_flow/ChangeStateLevelUtils.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/physics/RigidBody.h"
#include "platform/scene/Time.h"
#include "platform/scene/Scene.h"
#include "platform/solvers/ChainIKSolver.h"
#include "platform/widgets/Joystick.h"

namespace rg {

void ControllerHand::Awake() {
  if (Scene* scene = GetScene()) SceneSingleton<ControllerHand>::Register(*scene, this);
  ChangeStateLevelUtils::AddChangeStateLevelListener(Node(), this);
}

void ControllerHand::Start() {
  if (Scene* scene = GetScene()) {
    _joystick = scene->FindFirstObjectOfType<Joystick>();
    _joystick3D = scene->FindFirstObjectOfType<Joystick3D>();
    _controllerSwipe = scene->FindFirstObjectOfType<ControllerSwipe>();
  }
  _controllersHandPlatform = Node().GetComponentInChildren<ChainIKSolver>();
  _target = Node().GetComponentInChildren<Target>(true);
  if (gripPoint) gripPoint->SetTarget(_target.get());
  if (_target)
    _target->AddCollisionListener(
        *this, [this](const Collision& collision, Component& component) { OnNewCollision(collision, component); });
}

void ControllerHand::FeedVirtualStick() {
  Joystick* joystick = _joystick.get();
  if (!joystick) return;
  if (Input::AxisHeld(Input::kStick)) {
    joystick->Hold(Input::GetAxis(Input::kStick));
    _virtualStickHeld = true;
  } else if (_virtualStickHeld) {
    joystick->Release();
    _virtualStickHeld = false;
  }
}

void ControllerHand::Update() {
  FeedVirtualStick();
  Target* target = _target.get();
  if (!target) return;
  if (PanelMoving* panel = _panelMoving.get()) {
    if (target->state == Target::State::MoveObjects) {
      const SceneNode& p = panel->Node();
      const Vec3 right = p.Right();
      const Vec3 back = -p.Forward();
      const Vec3 d = Direction();
      if (panel->typeSurface == PanelMoving::TypeSurface::Panel) {
        target->SetGravity(p.Up() * -1.0f);
        const Vec3 push = panel->KeepPushOnFace(target->Node().Position(), right * d.y + back * d.x, kPanelEdgeMargin);
        target->Move(push, p.Name());
      } else {
        target->SetGravity(p.Position() - target->Node().Position());
        target->Move(right * d.y + back * d.x, "none");
      }
    } else if (target->state == Target::State::MoveBoxWings && target->controllerBoxBone) {
      target->controllerBoxBone->Move(Direction(), [](Vec3) {});
    }
  }
  BringBackLostTarget(*target);
  // This frame's motion: the target's own update, later in the frame, would leave the flag
  // a frame behind, and at low frame rates the gripper would trail the target out of its
  // leash.
  if (ChainIKSolver* solver = _controllersHandPlatform.get()) solver->IsMove = target->MovedThisFrame();
}

bool ControllerHand::TargetRestsOnPanel(const Target& target) const {
  return target.IsMove() && target.state == Target::State::MoveObjects && _panelMoving &&
         _panelMoving->Node().ActiveInHierarchy();
}

void ControllerHand::FixedUpdate() {
  // Frames longer than a physics step carry the target several steps at once: each step
  // stops it at an edge of a flat panel with no panel beyond, where the stick's push has
  // already been cut.
  Target* target = _target.get();
  if (!target || !TargetRestsOnPanel(*target)) return;
  const Vec3 position = target->Node().Position();
  const Vec3 onFace = _panelMoving->ClampOntoSurface(position, kPanelEdgeMargin);
  if (RigidBody* body = target->body(); body && !(onFace == position)) body->SetPosition(onFace);
}

void ControllerHand::BringBackLostTarget(Target& target) {
  const double now = Time::Now();
  // The clock runs only while the target is free to slide: objects that hold it kinematic,
  // and wing folding, keep it off the panel on purpose.
  if (!TargetRestsOnPanel(target)) {
    _lastPanelContactTime = now;
    return;
  }
  if (now - _lastPanelContactTime <= kLostPanelSeconds) return;
  PanelMoving& panel = *_panelMoving;
  const Vec3 back = panel.ClampOntoFace(panel.Node().TransformPoint(_lastPanelContactLocal), kPanelEdgeMargin);
  Log::Warning(Log::Cat("Target '", target.Node().Path(), "' lost its panel '", panel.Node().Path(),
                        "'; brought back to where it last touched it"));
  if (RigidBody* body = target.body()) {
    body->SetPosition(back);
    body->SetVelocity(Vec3::Zero());
  } else {
    target.Node().SetPosition(back);
  }
  _lastPanelContactTime = now;
}

void ControllerHand::OnChangeStateLevel(Stage stage, bool) { SetStage(stage); }

void ControllerHand::SetStage(Stage stage) {
  _stage = stage;
  if (gripPoint) gripPoint->SetStage(stage);
}

void ControllerHand::OnNewCollision(const Collision&, Component& component) {
  auto* panel = dynamic_cast<PanelMoving*>(&component);
  if (!panel) return;
  _panelMoving = panel;
  _lastPanelContactTime = Time::Now();
  if (Target* target = _target.get()) _lastPanelContactLocal = panel->Node().InverseTransformPoint(target->Node().Position());
}

Vec3 ControllerHand::Direction() {
  ControllerHand* hand = Instance();
  if (!hand) return Vec3::Zero();
  if (Joystick* joystick = hand->_joystick.get()) {
    const Vec2 d = joystick->Direction();
    return {d.x, d.y, 0.0f};
  }
  if (Joystick3D* joystick3D = hand->_joystick3D.get()) return joystick3D->Direction();
  return Vec3::Zero();
}

bool ControllerHand::IsJoystickUp() {
  ControllerHand* hand = Instance();
  if (!hand) return false;
  if (Joystick* joystick = hand->_joystick.get()) return joystick->IsReleased();
  if (Joystick3D* joystick3D = hand->_joystick3D.get()) return joystick3D->isJoystickUp;
  return false;
}

Action<>* ControllerHand::Touch() {
  ControllerHand* hand = Instance();
  return hand && hand->_controllerSwipe ? &hand->_controllerSwipe->OnTouch : nullptr;
}

Action<>* ControllerHand::Interact() {
  ControllerHand* hand = Instance();
  return hand && hand->_controllerSwipe ? &hand->_controllerSwipe->OnInteract : nullptr;
}

PanelMoving* ControllerHand::ActivePanel() const { return _panelMoving.get(); }
Target* ControllerHand::GetTarget() const { return _target.get(); }
ChainIKSolver* ControllerHand::Solver() const { return _controllersHandPlatform.get(); }

}  // namespace rg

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
#include "platform/scene/Scene.h"
#include "platform/scene/Time.h"
#include "platform/solvers/ChainIKSolver.h"
#include "platform/widgets/Joystick.h"

namespace rg {

void ControllerHand::Awake() {
  if (Scene* scene = GetScene()) {
    SceneSingleton<ControllerHand>::Register(*scene, this);
    SceneSingleton<IInteractTaps>::Register(*scene, this, *this);
  }
  ChangeStateLevelUtils::AddChangeStateLevelListener(Node(), this);
}

void ControllerHand::Start() {
  if (Scene* scene = GetScene()) {
    joystick_ = scene->FindFirstObjectOfType<Joystick>();
    joystick3D_ = scene->FindFirstObjectOfType<Joystick3D>();
    controllerSwipe_ = scene->FindFirstObjectOfType<ControllerSwipe>();
  }
  controllersHandPlatform_ = Node().GetComponentInChildren<ChainIKSolver>();
  target_ = Node().GetComponentInChildren<Target>(true);
  if (gripPoint) gripPoint->SetTarget(target_.get());
  if (target_)
    target_->AddCollisionListener(
        *this, [this](const Collision& collision, Component& component) { OnNewCollision(collision, component); });
}

void ControllerHand::FeedVirtualStick() {
  Joystick* joystick = joystick_.get();
  if (!joystick) return;
  if (Input::AxisHeld(Input::kStick)) {
    joystick->Hold(Input::GetAxis(Input::kStick));
    virtualStickHeld_ = true;
  } else if (virtualStickHeld_) {
    joystick->Release();
    virtualStickHeld_ = false;
  }
}

void ControllerHand::Update() {
  FeedVirtualStick();
  Target* target = target_.get();
  if (!target) return;
  if (PanelMoving* panel = panelMoving_.get()) {
    if (target->state == Target::State::MoveObjects) {
      const SceneNode& p = panel->Node();
      const Vec3 right = p.Right();
      const Vec3 back = -p.Forward();
      const Vec3 d = Direction();
      if (panel->typeSurface == PanelMoving::TypeSurface::Panel) {
        target->SetGravity(p.Up() * -1.0f);
        target->Move(KeepPushInBounds(*target, *panel, right * d.y + back * d.x), p.Name());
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
  if (ChainIKSolver* solver = controllersHandPlatform_.get()) solver->IsMove = target->MovedThisFrame();
}

Vec3 ControllerHand::KeepPushInBounds(Target& target, const PanelMoving& panel, Vec3 push) const {
  // Each bound cut alone would leave a push along its edge that the next one turns outward
  // again (along the panel's far edge into the view's side, say): a few rounds settle them.
  constexpr int kRounds = 3;
  const Vec3 at = target.Node().Position();
  const ChainIKSolver* solver = controllersHandPlatform_.get();
  for (int round = 0; round < kRounds; ++round) {
    push = panel.KeepPushOnFace(at, push, kPanelEdgeMargin);
    if (solver) push = solver->PushKeptClearOfStand(at, push);
    push = target.KeepPushInView(push, panel.Node().Up());
  }
  return push;
}

bool ControllerHand::TargetRestsOnPanel(const Target& target) const {
  return target.IsMove() && target.state == Target::State::MoveObjects && panelMoving_ &&
         panelMoving_->Node().ActiveInHierarchy();
}

void ControllerHand::FixedUpdate() {
  // Frames longer than a physics step carry the target several steps at once: each step
  // stops it at an edge of a flat panel with no panel beyond, where the stick's push has
  // already been cut.
  Target* target = target_.get();
  if (!target || !TargetRestsOnPanel(*target)) return;
  const Vec3 position = target->Node().Position();
  const Vec3 onFace = panelMoving_->ClampOntoSurface(position, kPanelEdgeMargin);
  if (RigidBody* body = target->body(); body && !(onFace == position)) body->SetPosition(onFace);
}

void ControllerHand::BringBackLostTarget(Target& target) {
  const double now = Time::Now();
  // The clock runs only while the target is free to slide: objects that hold it kinematic,
  // and wing folding, keep it off the panel on purpose.
  if (!TargetRestsOnPanel(target)) {
    lastPanelContactTime_ = now;
    return;
  }
  if (now - lastPanelContactTime_ <= kLostPanelSeconds) return;
  PanelMoving& panel = *panelMoving_;
  const Vec3 back = panel.ClampOntoFace(panel.Node().TransformPoint(lastPanelContactLocal_), kPanelEdgeMargin);
  Log::Warning(Log::Cat("Target '", target.Node().Path(), "' lost its panel '", panel.Node().Path(),
                        "'; brought back to where it last touched it"));
  if (RigidBody* body = target.body()) {
    body->SetPosition(back);
    body->SetVelocity(Vec3::Zero());
  } else {
    target.Node().SetPosition(back);
  }
  lastPanelContactTime_ = now;
}

void ControllerHand::OnChangeStateLevel(Stage stage, bool) { SetStage(stage); }

void ControllerHand::SetStage(Stage stage) {
  stage_ = stage;
  if (gripPoint) gripPoint->SetStage(stage);
}

void ControllerHand::OnNewCollision(const Collision&, Component& component) {
  auto* panel = dynamic_cast<PanelMoving*>(&component);
  if (!panel) return;
  panelMoving_ = panel;
  lastPanelContactTime_ = Time::Now();
  if (Target* target = target_.get())
    lastPanelContactLocal_ = panel->Node().InverseTransformPoint(target->Node().Position());
}

Vec3 ControllerHand::Direction() {
  ControllerHand* hand = Instance();
  if (!hand) return Vec3::Zero();
  if (Joystick* joystick = hand->joystick_.get()) {
    const Vec2 d = joystick->Direction();
    return {d.x, d.y, 0.0f};
  }
  if (Joystick3D* joystick3D = hand->joystick3D_.get()) return joystick3D->Direction();
  return Vec3::Zero();
}

bool ControllerHand::IsJoystickUp() {
  ControllerHand* hand = Instance();
  if (!hand) return false;
  if (Joystick* joystick = hand->joystick_.get()) return joystick->IsReleased();
  if (Joystick3D* joystick3D = hand->joystick3D_.get()) return joystick3D->isJoystickUp;
  return false;
}

Action<>* ControllerHand::Touch() {
  ControllerHand* hand = Instance();
  return hand && hand->controllerSwipe_ ? &hand->controllerSwipe_->OnTouch : nullptr;
}

Action<>* ControllerHand::Interact() {
  ControllerHand* hand = Instance();
  return hand ? hand->InteractTap() : nullptr;
}

Action<>* ControllerHand::InteractTap() const { return controllerSwipe_ ? &controllerSwipe_->OnInteract : nullptr; }

PanelMoving* ControllerHand::ActivePanel() const { return panelMoving_.get(); }
Target* ControllerHand::GetTarget() const { return target_.get(); }
ChainIKSolver* ControllerHand::Solver() const { return controllersHandPlatform_.get(); }

}  // namespace rg

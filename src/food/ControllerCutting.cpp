/*
 * Cuts a food stroke by stroke. Awake derives the pieces, the cut points between them and the end
 * to begin at from the node's hierarchy. KnifeDown and KnifeUp must then alternate, and
 * currentState_ turns away a call out of turn. The down-stroke moves currentSlice_ on at once, so
 * the following up-stroke already aims at the next cut. Swings are tweens on the grip; timed
 * routines beside them call the caller back and free the severed piece.
 */
#include "food/ControllerCutting.h"

#include "common/Wait.h"
#include "hand/ControllerHand.h"
#include "hand/GripPoint.h"
#include "hand/Target.h"
#include "platform/assets/Template.h"
#include "platform/core/Log.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/tween/Tweens.h"
#include "utils/PhysicImpulse.h"

namespace rg {

namespace {

// Components of type T on the nodes at and below `node` that are switched on themselves, in
// hierarchy order. The copy's own flags decide: it is collected while it is being woken,
// before its nodes count as active in the scene.
template <class T>
void CollectActive(const SceneNode& node, std::vector<T*>& out) {
  // A node that is switched off hides its whole branch, even children whose own flag is on.
  if (!node.ActiveSelf()) return;
  if (auto* component = node.GetComponent<T>()) out.push_back(component);
  for (const auto& child : node.Children()) CollectActive(*child, out);
}

// Seconds a freed piece's puff stays before it is destroyed.
constexpr float kEffectLife = 1.0f;

}  // namespace

namespace {

// A piece is the outermost rendered node of its branch: the renderers below it (a tomato
// slice's skin, an onion's rings) are its looks, not pieces of their own.
void CollectOutermost(const SceneNode& node, std::vector<MeshRenderer*>& out) {
  if (!node.ActiveSelf()) return;
  if (auto* renderer = node.GetComponent<MeshRenderer>()) {
    out.push_back(renderer);
    return;
  }
  for (const auto& child : node.Children()) CollectOutermost(*child, out);
}

}  // namespace

std::vector<MeshRenderer*> ControllerCutting::CollectPieces(const SceneNode& root) {
  std::vector<MeshRenderer*> out;
  // Starts at the children, so a renderer on the root itself is not taken for a piece.
  for (const auto& child : root.Children()) CollectOutermost(*child, out);
  return out;
}

void ControllerCutting::Awake() {
  std::vector<PointStartCutting*> starts;
  CollectActive(Node(), starts);
  positionStartCutting.assign(starts.begin(), starts.end());
  std::vector<PointTopPositionCutting*> tops;
  CollectActive(Node(), tops);
  pointTopPositionCutting = tops.empty() ? nullptr : tops.front();
  const std::vector<MeshRenderer*> pieces = CollectPieces(Node());
  meshSlices_.assign(pieces.begin(), pieces.end());

  const int n = static_cast<int>(meshSlices_.size());
  positionSlices_.clear();
  // Cut i lies midway between pieces i and i + 1, so four pieces give cuts 0, 1 and 2; a single
  // piece or none gives no cut.
  for (int i = 0; i + 1 < n; ++i)
    positionSlices_.push_back((meshSlices_[i]->Node().Position() + meshSlices_[i + 1]->Node().Position()) * 0.5f);

  // The strokes run from piece 0 upward only if pointForward1 is strictly nearer the camera than
  // pointForward; equal distances, a missing marker or no main camera leave the opposite
  // direction.
  bool firstToLast = false;
  if (Camera* camera = Camera::Main(); camera && pointForward && pointForward1) {
    const Vec3 eye = camera->Node().Position();
    firstToLast = Vec3::Distance(pointForward1->Position(), eye) < Vec3::Distance(pointForward->Position(), eye);
  }
  stateMove_ = firstToLast ? StateMove::FirstToLast : StateMove::LastToFirst;
  indexCoefficient_ = firstToLast ? 1 : -1;
  // With four pieces the first cut is 0 going up or 2 going down. With fewer than two pieces
  // numSlice_ is 0 or -1, and the range check in KnifeDown refuses the stroke.
  currentSlice_ = firstToLast ? 0 : n - 2;
  numSlice_ = n - 1;
}

Vec3 ControllerCutting::TopMarkerPosition() const {
  return pointTopPositionCutting ? pointTopPositionCutting->Node().Position() : Node().Position();
}

Vec3 ControllerCutting::GetTopPointPosition() const {
  const Vec3 top = TopMarkerPosition();
  // Once the last cut is made the index stands at numSlice_ or -1, and the marker itself becomes
  // the aim.
  if (currentSlice_ < 0 || currentSlice_ >= numSlice_) return top;
  const Vec3 cut = positionSlices_[static_cast<std::size_t>(currentSlice_)];
  return Vec3(cut.x, top.y, cut.z);
}

PointStartCutting* ControllerCutting::NearStartPoint() const {
  ControllerHand* hand = ControllerHand::Instance();
  const Vec3 from = hand ? hand->Node().Position() : Node().Position();
  PointStartCutting* nearest = nullptr;
  float best = 0;
  for (const Ref<PointStartCutting>& start : positionStartCutting) {
    if (!start) continue;
    const float d = Vec3::Distance(start->Node().Position(), from);
    if (!nearest || d < best) {
      nearest = start.get();
      best = d;
    }
  }
  return nearest;
}

Vec3 ControllerCutting::GetNearPositionTarget() const {
  PointStartCutting* start = NearStartPoint();
  const Vec3 base = start ? start->Node().Position() : TopMarkerPosition();
  // Both terms share the marker's height, so the base is shifted in x and z only and keeps its own
  // y.
  return base + (GetTopPointPosition() - TopMarkerPosition());
}

void ControllerCutting::PreparePieces() {
  for (const Ref<MeshRenderer>& piece : meshSlices_) {
    if (!piece) continue;
    if (auto* collider = piece->Node().GetComponent<Collider>()) collider->SetEnabled(true);
    if (auto* body = piece->Node().GetComponent<RigidBody>()) {
      body->SetUseGravity(true);
      body->SetKinematic(false);
    }
  }
}

void ControllerCutting::KnifeDown(GripPoint& gripPoint, std::function<void()> onDown, std::function<void()> complete) {
  if (currentState_ != State::Up) return;
  if (currentSlice_ < 0 || currentSlice_ >= numSlice_) return;  // no cut left (a copy of fewer than two pieces)
  if (!wasFirstHit_) {
    wasFirstHit_ = true;
    // Done once, at the first stroke: the bodies become dynamic but keep their constraints until
    // FreePiece clears them.
    PreparePieces();
  }
  SceneNode& grip = gripPoint.Node();
  const Vec3 down = positionSlices_[static_cast<std::size_t>(currentSlice_)] - grip.Position() + Vec3(0, -0.05f, 0);
  Tweens::Rotate(&grip, Quat::LookRotation(down), kSwing);

  currentState_ = State::Down;
  const int j = currentSlice_ + indexCoefficient_;
  currentSlice_ = j;
  const bool firstToLast = stateMove_ == StateMove::FirstToLast;
  // The piece on the side already worked comes off. Of four pieces, cut 0 going up gives j = 1 and
  // frees piece 0; cut 2 going down gives j = 1 and frees piece 3.
  const int cutOff = firstToLast ? j - 1 : j + 2;

  gripPoint.StartRoutine(Wait::ForSeconds(kHit, std::move(onDown)));
  gripPoint.StartRoutine(
      Wait::ForSeconds(kSwing, [self = Ref<ControllerCutting>(this), complete = std::move(complete), cutOff] {
        // The caller is told even if this controller is gone by then; only the freeing needs it.
        if (complete) complete();
        if (self) self->FreePiece(cutOff);
      }));

  // The last cut leaves a piece that no later stroke would free: of four, piece 3 going up (j = 3)
  // or piece 0 going down (j = -1). It is let go at once, while the severed one waits for the
  // swing to end.
  const bool last = firstToLast ? j == numSlice_ : j == -1;
  if (!last) return;
  onCuttingCompleteListener();
  FreePiece(firstToLast ? numSlice_ : 0);
}

void ControllerCutting::KnifeUp(GripPoint& gripPoint, Target* target, std::function<void()> complete) {
  if (currentState_ != State::Down) return;
  currentState_ = State::Up;
  SceneNode& grip = gripPoint.Node();
  Tweens::Rotate(&grip, Quat::LookRotation(GetTopPointPosition() - grip.Position()), kSwing);
  gripPoint.StartRoutine(Wait::ForSeconds(kSwing, std::move(complete)));
  if (target) Tweens::Move(&target->Node(), GetNearPositionTarget(), 0.1f);
}

void ControllerCutting::FreePiece(int index) {
  if (index < 0 || index >= static_cast<int>(meshSlices_.size())) return;
  MeshRenderer* piece = meshSlices_[static_cast<std::size_t>(index)].get();
  if (!piece) return;
  SceneNode& node = piece->Node();
  auto* body = node.GetComponent<RigidBody>();
  auto* collider = node.GetComponent<Collider>();
  if (!body || !collider) return;
  collider->SetEnabled(true);
  body->SetKinematic(false);
  body->SetUseGravity(true);
  // The constraints go before the impulse, so that the push meets a body free to move.
  body->SetConstraints(RigidbodyConstraints::None);
  if (auto* impulse = node.GetComponent<PhysicImpulse>()) {
    Log::Info("Impulse");
    impulse->Impulse();
  }
  if (effect) PlayEffect(node.Position());
}

void ControllerCutting::PlayEffect(Vec3 at) {
  SceneNode* puff = Instantiate(*effect, at, Quat::Identity(), nullptr);
  if (!puff) return;
  if (auto* particles = puff->GetComponent<ParticleSystem>()) particles->Play();
  // The routine runs on this controller, which outlives the puff.
  StartRoutine(Wait::ForSeconds(kEffectLife, [puff = Ref<SceneNode>(puff)] {
    if (puff) Destroy(puff.get());
  }));
}

}  // namespace rg

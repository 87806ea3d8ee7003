/*
 * Stretches a strip of tape along a seam while a roll is drawing. Each late update projects the
 * roll's target onto the line between the two seam points, keeps the largest share reached so far,
 * and sizes the strip to it.
 */
#include "packing/TapeStrip.h"

#include <algorithm>

#include "hand/Target.h"
#include "packing/ScotchObject.h"
#include "platform/scene/SceneNode.h"

namespace rg {

float TapeStrip::Along() const {
  const ScotchObject* scotch = roll.get();
  if (!scotch || scotch->scotchingState() != ScotchObject::ScotchingState::Scotching) return 0;
  const Target* target = scotch->GetTarget();
  const SceneNode* from = scotch->pointTargetInStart.get();
  const SceneNode* to = scotch->pointTargetScotching.get();
  if (!target || !from || !to) return 0;
  const Vec3 seam = to->Position() - from->Position();
  const float seamLength = seam.SqrMagnitude();
  if (seamLength <= 0) return 0;
  // Dividing by the squared length gives the share without a square root: 0.05 along a 0.2 seam is
  // 0.01 / 0.04 = 0.25.
  return std::clamp(Vec3::Dot(target->Node().Position() - from->Position(), seam) / seamLength, 0.0f, 1.0f);
}

float TapeStrip::Progress() const { return std::max(progress_, Along()); }

void TapeStrip::LateUpdate() {
  const ScotchObject* scotch = roll.get();
  if (!scotch || scotch->scotchingState() != ScotchObject::ScotchingState::Scotching) return;
  progress_ = Progress();
  Show();
}

void TapeStrip::Show() {
  SceneNode* visual = strip.get();
  if (!visual) return;
  const float laid = length * progress_;
  visual->SetActive(laid > 0);
  Vec3 scale = visual->LocalScale();
  scale.z = laid;
  visual->SetLocalScale(scale);
  // Moving by half the laid length keeps the near end of a centred mesh at the seam's start.
  visual->SetLocalPosition({0, 0, laid * 0.5f});
}

}  // namespace rg

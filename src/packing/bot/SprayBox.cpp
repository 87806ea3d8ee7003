/*
 * Leads a held can's target round the four corners of the box until enough of the visible faces
 * carry the can's colour. Each step checks the coverage before steering, so a box that is already
 * painted enough ends the goal at once. Corners are worked out in the box's own axes and then
 * turned into world points.
 */
#include "packing/bot/SprayBox.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "autoplay/Bot.h"
#include "hand/GripPoint.h"
#include "packing/Box.h"
#include "packing/BoxPaintCoverage.h"
#include "packing/SprayObject.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/SceneNode.h"

namespace rg {

namespace {
constexpr float kCornerWithin = 0.015f;
constexpr double kMeasureEvery = 0.25;
constexpr std::size_t kCorners = 4;

// The footprint of the box in its own axes: the farthest of its meshes' middles (its walls).
Vec3 FootprintHalfSize(const Box& box) {
  Vec3 half;
  for (const MeshRenderer* renderer : box.Node().GetComponentsInChildren<MeshRenderer>()) {
    const Vec3 local = box.Node().InverseTransformPoint(renderer->Node().Position());
    // Only the size of an offset counts, not its side: walls at x = -0.10 and 0.12 give a half
    // size of 0.12.
    half.x = std::max(half.x, std::fabs(local.x));
    half.z = std::max(half.z, std::fabs(local.z));
  }
  return half;
}
}  // namespace

SprayBox::SprayBox(Ref<SprayObject> can, Ref<Box> box, float share)
    : can_(std::move(can)), box_(std::move(box)), share_(share) {}

std::string SprayBox::Name() const {
  return "paint " + (box_ ? box_->Node().Name() : std::string("(gone)")) + " with " +
         (can_ ? can_->Node().Name() : std::string("(gone)"));
}

Vec3 SprayBox::Corner(std::size_t i) const {
  // Front left, front right, back right, back left: round the box, the side that faces the
  // arm (and the camera) first.
  static constexpr float kSigns[kCorners][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
  const SceneNode& box = box_->Node();
  // With a half size of 0.12 the corner lies 0.12 + 0.075 = 0.195 from the box's origin along that
  // axis.
  const Vec3 local{kSigns[i][0] * (halfSize_.x + kStandOff), 0, kSigns[i][1] * (halfSize_.z + kStandOff)};
  return box.TransformPoint(local);
}

float SprayBox::Coverage(Bot& bot) {
  // The negative start value forces a measurement on the first call; after that the stored share
  // may lag the paint by about a quarter second.
  if (coverageAt_ < 0 || bot.Time() - coverageAt_ >= kMeasureEvery) {
    coverage_ = measure_.Measure(*box_, can_->color).Fraction();
    coverageAt_ = bot.Time();
  }
  return coverage_;
}

GoalStatus SprayBox::Step(Bot& bot) {
  if (!can_) return GoalStatus::Stuck("the can is gone");
  if (!box_) return GoalStatus::Stuck("the box is gone");
  GripPoint* grip = bot.Gripper();
  if (!grip) return GoalStatus::Stuck("the level has no gripper");
  if (grip->CurrentObject() != can_.get()) return GoalStatus::Stuck("the gripper does not hold " + can_->Node().Name());
  // The plan creates this goal before the wings have had time to fold, so the footprint is taken
  // on the first step and not in the constructor.
  if (!measured_) {
    halfSize_ = FootprintHalfSize(*box_);
    measured_ = true;
  }
  if (Coverage(bot) >= share_) {
    bot.Input().ReleaseStick();
    return GoalStatus::Done();
  }
  // After corner 3 the index wraps to 0, so the rounds go on until the coverage is reached.
  if (bot.SteerToward(Corner(corner_), kCornerWithin * 0.5f) <= kCornerWithin) corner_ = (corner_ + 1) % kCorners;
  return GoalStatus::Running();
}

std::string SprayBox::Waiting(Bot& bot) const {
  char text[96];
  std::snprintf(text, sizeof text, "%.3f of the visible faces painted (%.2f wanted), heading for corner %zu", coverage_,
                share_, corner_);
  return text + (box_ ? ", " + std::to_string(bot.PlanarDistance(Corner(corner_))) + " away" : std::string());
}

}  // namespace rg

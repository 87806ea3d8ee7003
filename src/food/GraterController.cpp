/*
 * Carries out the strokes of a block. The state alternates: ObjectUp works only from Down and
 * ObjectDown only from Up, and each changes it when its move starts, not when it ends. The moves
 * are tweens, and timed routines of the same length call the continuation passed in by the block.
 */
#include <utility>

#include "common/Wait.h"
#include "food/Dish.h"
#include "food/GratedFoodObject.h"
#include "hand/Target.h"
#include "platform/assets/Template.h"
#include "platform/core/Random.h"
#include "platform/render/MeshRenderer.h"
#include "platform/tween/Tweens.h"
#include "utils/Vibration.h"

namespace rg {

using GraterController = GratedFoodObject::GraterController;

GraterController::GraterController(GratedFoodObject& owner, Dish* dish,
                                   std::vector<std::shared_ptr<Template>> spawnObjects, SceneNode* grater,
                                   const std::vector<Ref<MeshRenderer>>& slices, std::function<void()> grateComplete)
    : gratedFoodObject_(&owner),
      spawnObjects_(std::move(spawnObjects)),
      grater_(grater),
      grateComplete_(std::move(grateComplete)),
      dish_(dish) {
  for (const Ref<MeshRenderer>& slice : slices)
    if (slice) slices_.push_back(slice);
  // Four slices give three gaps. Writing i + 1 < size keeps an empty list from wrapping the
  // unsigned count.
  for (std::size_t i = 0; i + 1 < slices_.size(); ++i)
    distances_.push_back(Vec3::Distance(slices_[i]->Node().Position(), slices_[i + 1]->Node().Position()));
}

std::shared_ptr<Template> GraterController::SpawnObject() const {
  if (spawnObjects_.empty()) return nullptr;
  return spawnObjects_[static_cast<std::size_t>(Random::Range(0, static_cast<int>(spawnObjects_.size())))];
}

void GraterController::ObjectUp(Target& target, Vec3 positionTrigger, std::function<void()> complete) {
  if (currentState_ != State::Down) return;
  currentState_ = State::Up;
  Tweens::Move(&target.Node(), positionTrigger + Vec3(offsetX_, offsetY_, 0), kStrokeSeconds);
  target.StartRoutine(Wait::ForSeconds(kStrokeSeconds, std::move(complete)));
}

void GraterController::ObjectDown(Target& target, Vec3 positionTrigger, std::function<void()> complete) {
  if (currentState_ != State::Up) return;
  // The last slice is never rubbed off. The state stays Up and `complete` is not called, so the
  // owner's stroke stays open and further taps are ignored.
  if (slices_.size() < 2) {
    if (grateComplete_) grateComplete_();
    return;
  }
  Vibration::Light(true);
  // The shift adds up and later lifts include it: with a gap of 0.03, the first down move ends
  // 0.03 along x, and the next lift rises at that same shift.
  offsetX_ += distances_.back();
  currentState_ = State::Down;
  Tweens::Move(&target.Node(), positionTrigger + Vec3(offsetX_, 0, 0), kStrokeSeconds);
  target.StartRoutine(Wait::ForSeconds(kStrokeSeconds, std::move(complete)));
  SpawnShreds();
  // The block owns this controller, so a routine on the block never outlives it.
  if (GratedFoodObject* owner = gratedFoodObject_.get())
    owner->StartRoutine(Wait::ForSeconds(kStrokeSeconds, [this] { RemoveLastSlice(); }));
}

void GraterController::SpawnShreds() {
  // The shreds appear in a cube of side 0.1, up to 0.05 from this centre on each axis.
  const Vec3 centre = grater_ ? grater_->Position() : Vec3::Zero();
  SceneNode* parent = dish_ ? &dish_->Node() : nullptr;
  for (int i = 0; i < kShredsPerStroke; ++i) {
    const std::shared_ptr<Template> shred = SpawnObject();
    const float x = Random::Range(-kShredSpread, kShredSpread);
    const float y = Random::Range(-kShredSpread, kShredSpread);
    const float z = Random::Range(-kShredSpread, kShredSpread);
    if (shred) Instantiate(*shred, centre + Vec3(x, y, z), Quat::Identity(), parent);
  }
}

void GraterController::RemoveLastSlice() {
  if (slices_.empty()) return;
  // Copied first, because pop_back destroys the list's entry. This runs 0.2 s into the
  // down-stroke, before another tap can count the slices.
  const Ref<MeshRenderer> slice = slices_.back();
  slices_.pop_back();
  if (slice) Destroy(&slice->Node());
}

}  // namespace rg

/*
 * Moves the target up and down for the strokes and keeps the list of slices that are left. The two
 * halves must alternate, which `_currentState` enforces: a call out of turn is dropped together
 * with its `complete`, so the caller's chain stops there. A half that moves the target starts a
 * tween and a wait of the same length, and the wait, not the tween, drives the next step.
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
                                   const std::vector<Ref<MeshRenderer>>& slices,
                                   std::function<void()> grateComplete)
    : _gratedFoodObject(&owner),
      _spawnObjects(std::move(spawnObjects)),
      _grater(grater),
      _grateComplete(std::move(grateComplete)),
      _dish(dish) {
  for (const Ref<MeshRenderer>& slice : slices)
    if (slice) _slices.push_back(slice);
  // One distance per neighbouring pair: 4 slices give 3, a single slice gives none. Writing `i +
  // 1` avoids the unsigned wrap of `size() - 1` on an empty list.
  for (std::size_t i = 0; i + 1 < _slices.size(); ++i)
    _distances.push_back(Vec3::Distance(_slices[i]->Node().Position(), _slices[i + 1]->Node().Position()));
}

std::shared_ptr<Template> GraterController::SpawnObject() const {
  if (_spawnObjects.empty()) return nullptr;
  return _spawnObjects[static_cast<std::size_t>(Random::Range(0, static_cast<int>(_spawnObjects.size())))];
}

void GraterController::ObjectUp(Target& target, Vec3 positionTrigger, std::function<void()> complete) {
  if (_currentState != State::Down) return;
  _currentState = State::Up;
  // The offset is still that of the last down-stroke, so the sideways step comes only on the way
  // down.
  Tweens::Move(&target.Node(), positionTrigger + Vec3(_offsetX, _offsetY, 0), kStrokeSeconds);
  target.StartRoutine(Wait::ForSeconds(kStrokeSeconds, std::move(complete)));
}

void GraterController::ObjectDown(Target& target, Vec3 positionTrigger, std::function<void()> complete) {
  if (_currentState != State::Up) return;
  // Three slices allow two strokes, leaving 2 and then 1; the third tap lifts the target and ends
  // here, with the last slice kept. Past this check `_distances` has an entry, as the slice list
  // only shrinks.
  if (_slices.size() < 2) {
    if (_grateComplete) _grateComplete();
    return;
  }
  Vibration::Light(true);
  _offsetX += _distances.back();
  _currentState = State::Down;
  Tweens::Move(&target.Node(), positionTrigger + Vec3(_offsetX, 0, 0), kStrokeSeconds);
  target.StartRoutine(Wait::ForSeconds(kStrokeSeconds, std::move(complete)));
  SpawnShreds();
  // The block owns this controller, so a routine on the block never outlives it.
  if (GratedFoodObject* owner = _gratedFoodObject.get())
    owner->StartRoutine(Wait::ForSeconds(kStrokeSeconds, [this] { RemoveLastSlice(); }));
}

void GraterController::SpawnShreds() {
  const Vec3 centre = _grater ? _grater->Position() : Vec3::Zero();
  SceneNode* parent = _dish ? &_dish->Node() : nullptr;
  for (int i = 0; i < kShredsPerStroke; ++i) {
    const std::shared_ptr<Template> shred = SpawnObject();
    const float x = Random::Range(-kShredSpread, kShredSpread);
    const float y = Random::Range(-kShredSpread, kShredSpread);
    const float z = Random::Range(-kShredSpread, kShredSpread);
    if (shred) Instantiate(*shred, centre + Vec3(x, y, z), Quat::Identity(), parent);
  }
}

void GraterController::RemoveLastSlice() {
  if (_slices.empty()) return;
  const Ref<MeshRenderer> slice = _slices.back();
  _slices.pop_back();
  if (slice) Destroy(&slice->Node());
}

}  // namespace rg

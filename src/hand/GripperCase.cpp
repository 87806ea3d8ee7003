/*
 * Gives each hook its neutral answer and holds the process-wide list of cases that the gripper
 * asks. Registration builds one instance per type, and the list owns it until it is removed. The
 * order of registration is the order of asking, so it decides which case answers first when
 * several know the same object.
 */
#include "hand/GripperCase.h"

#include <algorithm>

namespace rg {

bool GripperCase::TakesObject(const IMovedObject&) const { return false; }
bool GripperCase::NotesOfferWhileBusy(const IMovedObject&) const { return false; }
bool GripperCase::OnContactCarrying(GripPoint&, IMovedObject&, SceneNode&) { return false; }
bool GripperCase::RefusesRelease(GripPoint&, IMovedObject&, PointRelease&) { return false; }
std::optional<bool> GripperCase::MarksRelease(const IMovedObject&, const PointRelease&) const { return std::nullopt; }
std::optional<TapOnCarried> GripperCase::TapWhileCarrying(const GripPoint&, const IMovedObject&) const {
  return std::nullopt;
}
bool GripperCase::OnContactOffer(GripPoint&, SceneNode&) { return false; }
bool GripperCase::OnEnterCarrying(GripPoint&, IMovedObject&, SceneNode&) { return false; }
bool GripperCase::OnEnter(GripPoint&, SceneNode&) { return false; }
bool GripperCase::OnExit(GripPoint&, SceneNode&) { return false; }
bool GripperCase::LeavesPlace(const GripPoint&, const IMovedObject&, SceneNode&) const { return false; }
void GripperCase::AfterRelease(GripPoint&, IMovedObject&) {}
void GripperCase::OnBurnerHit(GripPoint&, SceneNode&) {}

namespace {
// Parallel lists: `types[i]` is the key of `cases[i]`, so both must change together.
struct Registry {
  std::vector<std::unique_ptr<GripperCase>> cases;
  std::vector<std::type_index> types;
};
Registry& TheRegistry() {
  static Registry registry;
  return registry;
}
}  // namespace

const std::vector<std::unique_ptr<GripperCase>>& GripperCases::All() { return TheRegistry().cases; }

void GripperCases::Add(std::type_index type, std::unique_ptr<GripperCase> (*make)()) {
  Registry& registry = TheRegistry();
  // The duplicate check runs before `make`, so a repeated registration constructs nothing and
  // keeps the first instance and its place.
  if (std::find(registry.types.begin(), registry.types.end(), type) != registry.types.end()) return;
  registry.cases.push_back(make());
  registry.types.push_back(type);
}

void GripperCases::Remove(std::type_index type) {
  Registry& registry = TheRegistry();
  auto it = std::find(registry.types.begin(), registry.types.end(), type);
  if (it == registry.types.end()) return;
  // The case goes first because erasing from `types` invalidates `it`, which supplies the shared
  // index. Removing B from A, B, C erases index 1 in both lists.
  registry.cases.erase(registry.cases.begin() + (it - registry.types.begin()));
  registry.types.erase(it);
}

}  // namespace rg

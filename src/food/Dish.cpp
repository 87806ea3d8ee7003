/*
 * Tracks the foods laid on a dish and where their pile ends. AddFood appends to the list, and
 * Update rescans it at intervals to refresh indexMax and topYPosition_ and to carry the seasoning
 * jar's release point along with the top. A separate area node, created once a basis is known, is
 * shown and hidden to mark where food may be released.
 */
#include "food/Dish.h"

#include "food/ChangerMesh.h"
#include "food/PreparedFoodObject.h"
#include "hand/Target.h"
#include "platform/assets/Template.h"
#include "platform/physics/Collider.h"
#include "platform/math/Mathf.h"
#include "platform/scene/Time.h"

namespace rg {

void Dish::Awake() {
  pointReleaseJarSeasonings_ = Node().GetComponentInChildren<PointReleaseJarSeasonings>();
  basisOfDish = Node().GetComponentInChildren<rg::BasisOfDish>();
  if (basisOfDish) MakeAreaForReleaseFood();
  // Serves as the pile's height until a food has been measured.
  topYPosition_ = Node().Position().y;
}

void Dish::MakeAreaForReleaseFood() {
  if (!prefabAreaForReleaseFood || !basisOfDish) return;
  SceneNode* area = Instantiate(*prefabAreaForReleaseFood, basisOfDish->Node().Position(), Quat::Identity(), &Node());
  if (!area) return;
  // Stays hidden until ActivateArea, which also replaces this first position and scale.
  area->SetActive(false);
  area->SetLocalScale(Vec3(radius, 1.0f, radius));
  areaForReleaseFood_ = area;
}

void Dish::AddFood(PreparedFoodObject& food) {
  if (auto* changer = food.Node().GetComponent<ChangerMesh>()) changer->ChangeMesh();
  preparedFoodObjects_.emplace_back(&food);
  // Only a dish still without a basis takes one from a food, so the first food that carries one
  // settles it and the area is not made again.
  if (basisOfDish) return;
  if (auto* basis = food.Node().GetComponent<rg::BasisOfDish>()) {
    basisOfDish = basis;
    MakeAreaForReleaseFood();
  }
}

void Dish::ActivateArea(Vec3 pointRelease, float areaRadius) {
  SceneNode* area = areaForReleaseFood_.get();
  if (!area) return;
  area->SetActive(true);
  area->SetPosition(pointRelease);
  area->SetLocalScale(Vec3(areaRadius, 1.0f, areaRadius));
}

void Dish::DeactivateArea() {
  if (SceneNode* area = areaForReleaseFood_.get()) area->SetActive(false);
}

bool Dish::IsAreaReleaseActive() const {
  const SceneNode* area = areaForReleaseFood_.get();
  return area && area->ActiveInHierarchy();
}

void Dish::Update() {
  // Frames are counted at 60 a second, so that the scan keeps its pace at any frame rate (the
  // slack absorbs the rounding of other frame times).
  constexpr float kSlack = 1e-3f;
  scanFrames_ += Mathf::ReferenceFrames(Time::DeltaTime());
  if (scanFrames_ < static_cast<float>(kScanFrames) - kSlack) return;
  ScanPile();
  // Starting again from zero drops any overshoot, so one long frame causes a single scan.
  scanFrames_ = 0;
}

std::int32_t Dish::HighestFood() const {
  std::int32_t highest = -1;
  float top = 0;
  for (std::size_t i = 0; i < preparedFoodObjects_.size(); ++i) {
    const PreparedFoodObject* food = preparedFoodObjects_[i].get();
    if (!food) continue;
    const float y = food->Node().Position().y;
    // The first food is taken whatever its height, so a pile below y = 0 is found too; on equal
    // heights the earlier food stays.
    if (highest < 0 || y > top) {
      top = y;
      highest = static_cast<std::int32_t>(i);
    }
  }
  return highest;
}

float Dish::TopYPosition() const {
  const std::int32_t highest = HighestFood();
  // Measured afresh on each call, whereas TopPosition relies on the index from the last scan.
  return highest < 0 ? topYPosition_ : preparedFoodObjects_[static_cast<std::size_t>(highest)]->Node().Position().y;
}

void Dish::ScanPile() {
  if (const std::int32_t highest = HighestFood(); highest >= 0) {
    indexMax = highest;
    topYPosition_ = preparedFoodObjects_[static_cast<std::size_t>(highest)]->Node().Position().y;
  }
  if (SceneNode* jar = pointReleaseJarSeasonings_ ? &pointReleaseJarSeasonings_->Node() : nullptr) {
    const Vec3 top = TopPosition();
    // The release point sits 0.15 to the side of the top along x and keeps its own height.
    jar->SetPosition(Vec3(top.x - 0.15f, jar->Position().y, top.z));
  }
}

Vec3 Dish::PileAxis() const { return basisOfDish ? basisOfDish->Node().Position() : Node().Position(); }

bool Dish::RestsOnPile(const PreparedFoodObject& food) const {
  const Vec3 at = food.Node().Position();
  const Vec3 axis = PileAxis();
  // Height is zeroed out, so this is the horizontal distance from the pile's axis, and the limit
  // itself still counts as inside.
  const bool withinRim = Vec3(at.x - axis.x, 0, at.z - axis.z).Magnitude() <= kRimRadii * radius;
  return withinRim && at.y >= Node().Position().y - kBelowPlate;
}

Vec3 Dish::TopPosition() const {
  // The plate's own position stands in before the first scan finds a food, or when the indexed
  // food is gone.
  if (indexMax >= 0 && static_cast<std::size_t>(indexMax) < preparedFoodObjects_.size())
    if (const PreparedFoodObject* food = preparedFoodObjects_[static_cast<std::size_t>(indexMax)].get())
      return food->Node().Position();
  return Node().Position();
}

void Dish::OnTriggerExit(Collider& other) {
  if (!isNeedNotifyWhenHandGoesOutBounds_ || !other.Node().GetComponent<Target>()) return;
  // Cleared before the call, so each request notifies once and the listener can ask for another.
  isNeedNotifyWhenHandGoesOutBounds_ = false;
  // A copy: the listener may install the next one.
  if (auto listener = listenerHandGoesOutBounds) listener();
}

}  // namespace rg

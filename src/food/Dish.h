#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "food/DishMarkers.h"
#include "hand/IDishArea.h"
#include "platform/core/Ref.h"
#include "platform/scene/Component.h"
#include "platform/scene/SceneNode.h"

namespace rg {

class PreparedFoodObject;
class Template;

/// The plate the burger or pizza is built on. It keeps the pile of foods let go over it and
/// the height of the pile's top, shows its release-area marker where the target may let a
/// food go, and calls back once when the target leaves its volume after a food was placed.
class Dish : public Component, public IDishArea {
 public:
  /// Frames of 1/60 s between two pile scans.
  static constexpr int kScanFrames = 31;
  /// The plate's rim around the pile's axis, in release-area radii.
  static constexpr float kRimRadii = 2.0f;
  /// How far below the dish's node a food on it may lie (a food's node may sit at its bottom).
  static constexpr float kBelowPlate = 0.03f;

  /// Finds the jar's release point and the basis below, makes the marker, takes its height.
  void Awake() override;
  /// The pile scan, once every `kScanFrames` frames of 1/60 s.
  void Update() override;
  /// The target leaving while the notice is armed calls `listenerHandGoesOutBounds` once.
  void OnTriggerExit(Collider& other) override;

  /// A prepared food let go over the dish joins the pile.
  void AddFood(PreparedFoodObject& food);
  /// Arms the one-time call for the target leaving the dish's volume.
  void NotifyWhenHandGoesOutBounds() { isNeedNotifyWhenHandGoesOutBounds_ = true; }

  void ActivateArea(Vec3 pointRelease, float radius) override;
  void DeactivateArea() override;
  bool IsAreaHas() const override { return static_cast<bool>(areaForReleaseFood_); }
  bool IsAreaReleaseActive() const override;
  /// The top of the pile as it is now: the scan's figure can be many frames old, from a
  /// moment when the last food was still falling onto the pile.
  float TopYPosition() const override;
  void SetListenerHandGoesOutBounds(std::function<void()> listener) override {
    listenerHandGoesOutBounds = std::move(listener);
  }

  float Radius() const { return radius; }
  /// The vertical line the pile is built along: the release area's basis, else the dish's centre.
  Vec3 PileAxis() const;
  /// Whether `food`, dropped onto the pile's axis and come to rest, still lies on the pile:
  /// within the plate's rim (twice the area's radius) of the axis and not fallen below the
  /// plate.
  bool RestsOnPile(const PreparedFoodObject& food) const;
  rg::BasisOfDish* BasisOfDish() const { return basisOfDish.get(); }
  /// The foods placed on the dish, in placing order.
  const std::vector<Ref<PreparedFoodObject>>& PreparedFoods() const { return preparedFoodObjects_; }
  /// The release-area marker's copy; null until made.
  SceneNode* AreaForReleaseFood() const { return areaForReleaseFood_.get(); }

  std::shared_ptr<Template> prefabAreaForReleaseFood;
  float radius = 0.1f;
  std::function<void()> listenerHandGoesOutBounds;

 private:
  /// A copy of the marker at the basis, under the dish, hidden, scaled to the radius.
  void MakeAreaForReleaseFood();
  /// The highest food of the last scan, or the dish itself with an empty pile.
  Vec3 TopPosition() const;
  void ScanPile();
  /// The index of the first of the highest placed foods; -1 with an empty pile.
  std::int32_t HighestFood() const;

  float topYPosition_ = 0;
  std::vector<Ref<PreparedFoodObject>> preparedFoodObjects_;
  Ref<PointReleaseJarSeasonings> pointReleaseJarSeasonings_;
  Ref<rg::BasisOfDish> basisOfDish;
  Ref<SceneNode> areaForReleaseFood_;
  std::int32_t indexMax = 0;
  float scanFrames_ = 0;
  bool isNeedNotifyWhenHandGoesOutBounds_ = false;
};

}  // namespace rg

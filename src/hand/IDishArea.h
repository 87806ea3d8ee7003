#pragma once
#include <functional>

#include "platform/math/Vec3.h"

namespace rg {

/// What the arm needs of the level's dish: its release area, shown where the held food may
/// be let go, the top of its pile, and a watch for the target leaving its area. The dish
/// implements it; the target and the table panel hold it weakly.
class IDishArea {
 public:
  virtual ~IDishArea() = default;
  /// Shows the release area at `point`, scaled (radius, 1, radius).
  virtual void ActivateArea(Vec3 point, float radius) = 0;
  /// Hides the release area.
  virtual void DeactivateArea() = 0;
  /// The dish has a release-area object.
  virtual bool IsAreaHas() const = 0;
  /// The release area is shown.
  virtual bool IsAreaReleaseActive() const = 0;
  /// World height of the top of the pile on the dish.
  virtual float TopYPosition() const = 0;
  /// Replaces the callback run once the target leaves the dish's area.
  virtual void SetListenerHandGoesOutBounds(std::function<void()> listener) = 0;
};

}  // namespace rg

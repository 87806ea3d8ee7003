/*
 * Answers the dish interface from public fields that a test sets beforehand or reads afterwards,
 * with the shown area switched on and off by the calls themselves.
 */
#pragma once
#include <functional>

#include "hand/IDishArea.h"
#include "platform/scene/Component.h"

namespace rg::test {

/// A dish stand-in that records what the arm asks of it.
class FakeDish : public Component, public IDishArea {
 public:
  void ActivateArea(Vec3 point, float radius) override {
    areaShown = true;
    areaPoint = point;
    areaRadius = radius;
    ++activations;
  }
  // Only the flag is cleared; the point, radius and count of the last activation stay readable.
  void DeactivateArea() override { areaShown = false; }
  bool IsAreaHas() const override { return hasArea; }
  bool IsAreaReleaseActive() const override { return areaShown; }
  float TopYPosition() const override { return topY; }
  // Keeps the newest listener, so a test can call it to play the hand leaving the dish.
  void SetListenerHandGoesOutBounds(std::function<void()> listener) override {
    outOfBounds = std::move(listener);
    ++listenerSets;
  }

  bool hasArea = true;
  bool areaShown = false;
  Vec3 areaPoint;
  float areaRadius = 0;
  int activations = 0;
  float topY = 0;
  std::function<void()> outOfBounds;
  int listenerSets = 0;
};

}  // namespace rg::test

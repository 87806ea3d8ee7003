/*
 * Runs four independent checks on a scene's packing objects and joins the failures into one text,
 * so a single call reports every problem found. A check whose component is absent is skipped,
 * which lets a level without paint or tape pass.
 */
#include "packing/PackedBoxFault.h"

#include <cstdio>

#include "packing/Box.h"
#include "packing/BoxContainer.h"
#include "packing/ControllerBoxBone.h"
#include "packing/ControllerPaint.h"
#include "packing/TapeStrip.h"
#include "packing/WingPathFollower.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneNode.h"

namespace rg {

namespace {
// The draw's share of the seam at its end, short of 1 by rounding only.
constexpr float kWholeSeam = 0.999f;

std::string Share(float value) {
  char text[16];
  std::snprintf(text, sizeof text, "%.3f", value);
  return text;
}

// The separator goes in only between faults, so a lone fault stands bare and two read "a; b".
void Add(std::string& faults, const std::string& fault) { faults += (faults.empty() ? "" : "; ") + fault; }
}  // namespace

std::string PackedBoxFault(const Scene& scene) {
  std::string faults;
  // Only a shortfall counts: 3 of 5 is reported, while 5 or more of 5 passes.
  if (const BoxContainer* container = BoxContainer::Instance();
      container && container->PackedCount() < container->TargetNumPackObjects())
    Add(faults, "the box holds " + std::to_string(container->PackedCount()) + " of " +
                    std::to_string(container->TargetNumPackObjects()) + " items");
  if (const Box* box = scene.FindFirstObjectOfType<Box>())
    for (const auto& follower : box->PathFollowers())
      if (follower && !follower->IsShut()) {
        // The bone's name is preferred; a follower with no bone on its parent chain is reported
        // under its own node's name.
        const ControllerBoxBone* bone = follower->Node().GetComponentInParent<ControllerBoxBone>();
        Add(faults, "wing " + (bone ? bone->Node().Name() : follower->Node().Name()) + " is open");
      }
  if (const ControllerPaint* paint = scene.FindFirstObjectOfType<ControllerPaint>(); paint && !paint->IsBoxPainted())
    Add(faults,
        "the box is painted " + Share(paint->BoxCoverage()) + ", the level asks " + Share(paint->coverageToTape));
  // A progress of 0.9995 passes as whole, while 0.998 is reported.
  if (const TapeStrip* tape = scene.FindFirstObjectOfType<TapeStrip>(); tape && tape->Progress() < kWholeSeam)
    Add(faults, "the seam is taped " + Share(tape->Progress()));
  return faults;
}

}  // namespace rg

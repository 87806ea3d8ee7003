/*
 * Makes the grating components known to the level loader by name, together with the fields it
 * fills and the checks that describe faulty data. The checks cover what the grating code relies on
 * at run time, so a bad level is reported on loading instead of in the middle of a stroke.
 */
#include "food/GratingTypes.h"

#include <string>

#include "food/GratedFoodObject.h"
#include "food/GratedObject.h"
#include "food/GratingGripperCase.h"
#include "food/PathList.h"
#include "food/PointReleaseCheese.h"
#include "hand/GripperCase.h"
#include "platform/assets/Template.h"
#include "platform/codec/TypeRegistry.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/MeshRenderer.h"

namespace rg {

namespace {

// Every stroke drops shreds made from these templates; each must be a shred.
std::string ShredProblem(const GratedFoodObject& block) {
  if (block.gratedCheese.empty()) return "a block to grate needs at least one shred template";
  // The first faulty template ends the check, so one message names one index, counted from zero.
  for (std::size_t i = 0; i < block.gratedCheese.size(); ++i) {
    const std::shared_ptr<Template>& shred = block.gratedCheese[i];
    if (!shred) return "shred template " + std::to_string(i) + " is missing";
    const SceneNode& root = shred->Root();
    // The freeze looks for the body and collider on the shred's own node, so having them on a
    // child is not enough.
    if (!root.GetComponent<GratedObject>() || !root.GetComponent<RigidBody>() || !root.GetComponent<Collider>())
      return "shred template " + std::to_string(i) + " (" + shred->Source() +
             ") needs a GratedObject, a rigid body and a collider on its root";
  }
  return {};
}

std::string PathProblem(const PathList& list) {
  return list.path.empty() ? "a path needs at least one point" : std::string();
}

// The release point walks a path and carries the grater: both are needed to grate.
std::string ReleasePointProblem(const PointReleaseCheese& point) {
  if (!point.pathList) return "the cheese release point needs the path it walks (a PathList)";
  // StartGrate takes the first mesh renderer found below the release point as the grater to grow
  // and to centre the shreds on.
  if (!point.Node().GetComponentInChildren<MeshRenderer>(true))
    return "the cheese release point needs the grater: a mesh renderer below it";
  return {};
}

}  // namespace

void RegisterGratingTypes() {
  GripperCases::Register<GratingGripperCase>();

  auto& registry = TypeRegistry::Instance();
  registry.Component<GratedFoodObject>("GratedFoodObject")
      .Base<FoodObject>()
      .Field("gratedCheese", &GratedFoodObject::gratedCheese)
      .Check(ShredProblem);
  registry.Component<GratedObject>("GratedObject");
  registry.Component<PathList>("PathList").Field("path", &PathList::path).Check(PathProblem);
  registry.Component<PointReleaseCheese>("PointReleaseCheese")
      .Field("pathList", &PointReleaseCheese::pathList)
      .Check(ReleasePointProblem);
}

}  // namespace rg

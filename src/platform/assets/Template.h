#pragma once
#include <memory>
#include <string>

#include "platform/math/Quat.h"
#include "platform/math/Vec3.h"
#include "platform/scene/SceneNode.h"

namespace rg {

/// A node tree kept outside every scene, to be copied into one. Its nodes have no scene, so
/// their components never run. Loaded from a template file or from the "templates" section
/// of a level; code may build one too.
class Template {
 public:
  Template(std::string source, std::unique_ptr<SceneNode> root);

  /// Where it came from, as level files name it: "templates/ball.json" or
  /// "levels/level1.json#ball".
  const std::string& Source() const { return source_; }
  const SceneNode& Root() const { return *root_; }
  SceneNode& Root() { return *root_; }

 private:
  std::string source_;
  std::unique_ptr<SceneNode> root_;
};

/// Copies `original` and its subtree into a new tree outside any scene: names, active flags,
/// layers, local transforms and every registered component with its registered fields.
/// References to objects inside the subtree point at their copies; others stay as they are.
/// Components of unregistered types cannot be copied: they are skipped with a logged error.
std::unique_ptr<SceneNode> CopyTree(const SceneNode& original);
/// Copies like `CopyTree(original)` onto `target`, a node outside any scene that has no
/// components or children yet (the loader builds instances in place this way).
void CopyTreeOnto(const SceneNode& original, SceneNode& target);

/// Copies a template under `parent` (or as a root of the active scene) with the template's
/// own local pose, and wakes the copy. Null (with a logged error) when there is no scene.
SceneNode* Instantiate(const Template& original, SceneNode* parent = nullptr);
/// As above, with the copy at world `position` and `rotation`.
SceneNode* Instantiate(const Template& original, Vec3 position, Quat rotation, SceneNode* parent = nullptr);
/// Copies a live subtree: as a root of the original's scene at the original's world pose, or
/// under `parent` with the original's local pose.
SceneNode* Instantiate(const SceneNode& original, SceneNode* parent = nullptr);
/// Copies a live subtree to world `position` and `rotation`, under `parent` or as a root.
SceneNode* Instantiate(const SceneNode& original, Vec3 position, Quat rotation, SceneNode* parent = nullptr);

}  // namespace rg

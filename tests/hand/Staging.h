#pragma once
#include <memory>
#include <string>

#include "platform/scene/Scene.h"
#include "platform/scene/SceneNode.h"

namespace rg::test {

/// A node tree built outside the scene, so that level-data fields can be set before the
/// components wake; `Wake` adds it the way a loaded level is added.
inline std::unique_ptr<SceneNode> Detached(std::string name) { return std::make_unique<SceneNode>(std::move(name)); }

/// Adds a detached tree to the scene and wakes it (Awake, OnEnable) in hierarchy order.
inline SceneNode& Wake(Scene& scene, std::unique_ptr<SceneNode> root) {
  SceneNode& ref = *root;
  scene.StageRoot(std::move(root));
  scene.WakeStaged();
  return ref;
}

}  // namespace rg::test

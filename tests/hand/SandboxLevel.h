#pragma once
#include <memory>
#include <string>
#include <vector>

#include "app/AllTypes.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/assets/Project.h"
#include "platform/assets/SceneLoader.h"
#include "platform/physics/Layers.h"
#include "platform/runtime/Engine.h"

namespace rg::test {

/// Loads content/levels/sandbox.json with the project's physics layers into `engine`;
/// returns the load's errors (empty on success). The layers stay configured until
/// `Layers::Reset()`.
inline std::vector<std::string> LoadSandbox(Engine& engine) {
  app::RegisterAllTypes();
  ContentErrors errors;
  auto project = Project::Load(ROBOGRIP_CONTENT_DIR, errors);
  if (!project) return errors.Texts();
  Layers::Configure(project->Layers().Names(), project->Layers().CollisionMasks());
  AssetDatabase db(ROBOGRIP_CONTENT_DIR, project->Layers());
  LoadedScene loaded;
  if (!SceneLoader::LoadFile(db, "levels/sandbox.json", loaded, errors)) return errors.Texts();
  engine.SetScene(SceneLoader::MakeScene(std::move(loaded), "sandbox", 0));
  return {};
}

}  // namespace rg::test

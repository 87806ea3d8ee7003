#pragma once
// Loads the shipped sandbox level into an engine, for the benchmarks that time its frames.
#include <cstdio>

#include "app/AllTypes.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/assets/Project.h"
#include "platform/assets/SceneLoader.h"
#include "platform/physics/Layers.h"
#include "platform/runtime/Engine.h"

namespace rg::bench {

/// Loads content/levels/sandbox.json as the engine's scene; prints the errors and returns
/// false when the content does not load.
inline bool LoadSandbox(Engine& engine) {
  app::RegisterAllTypes();
  ContentErrors errors;
  auto project = Project::Load(ROBOGRIP_CONTENT_DIR, errors);
  if (!project) return false;
  Layers::Configure(project->Layers().Names(), project->Layers().CollisionMasks());
  AssetDatabase db(ROBOGRIP_CONTENT_DIR, project->Layers());
  LoadedScene loaded;
  if (!SceneLoader::LoadFile(db, "levels/sandbox.json", loaded, errors)) {
    for (const auto& e : errors.Texts()) std::fprintf(stderr, "%s\n", e.c_str());
    return false;
  }
  engine.SetScene(SceneLoader::MakeScene(std::move(loaded), "sandbox", 0));
  return true;
}

}  // namespace rg::bench

#pragma once
// A level of the shipped build list loaded into its own engine, as the headless commands load
// it, for the benchmarks that time the real game's frames.
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "app/AllTypes.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/assets/Project.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/input/Input.h"
#include "platform/runtime/Engine.h"
#include "platform/services/Services.h"

namespace rg::bench {

/// The project of content/ with every component type registered; null, after printing why
/// to standard error, when it does not load.
inline std::shared_ptr<const Project> LoadProject() {
  app::RegisterAllTypes();
  ContentErrors errors;
  auto loaded = Project::Load(ROBOGRIP_CONTENT_DIR, errors);
  if (!loaded) {
    std::fprintf(stderr, "the content does not load\n");
    for (const auto& e : errors.All()) std::fprintf(stderr, "error: %s\n", e.Text().c_str());
    return nullptr;
  }
  return std::make_shared<const Project>(std::move(*loaded));
}

/// The level's file name without its folder and extension ("packing2").
inline std::string LevelName(const Project& project, int level) {
  return std::filesystem::path(project.BuildList()[static_cast<std::size_t>(level)]).stem().string();
}

/// Build index `level` in an engine of its own, at seed 0 and a 540 x 960 screen, with the
/// settings in memory; its log lines are dropped.
class BuildListLevel {
 public:
  BuildListLevel(const std::shared_ptr<const Project>& project, int level)
      : db_(std::make_shared<AssetDatabase>(ROBOGRIP_CONTENT_DIR, project->Layers())) {
    Services::Reset();
    Random::Seed(0);
    Input::Queue().SetScreenSize({540, 960});
    UseBuildList(engine_, project, db_);
    loaded_ = engine_.LoadSceneNow(level);
  }
  ~BuildListLevel() { Log::RemoveSink(quiet_); }
  BuildListLevel(const BuildListLevel&) = delete;
  BuildListLevel& operator=(const BuildListLevel&) = delete;

  bool Loaded() const { return loaded_; }
  Engine& GetEngine() { return engine_; }
  const ContentFolder& Content() const { return db_->Folder(); }

 private:
  int quiet_ = Log::AddSink([](const LogLine&) {});
  std::shared_ptr<AssetDatabase> db_;
  Engine engine_;
  bool loaded_ = false;
};

}  // namespace rg::bench

#include "app/LevelRun.h"

#include <cstdio>
#include <vector>

#include "app/AllTypes.h"
#include "app/Commands.h"
#include "app/StateHash.h"
#include "level_flow/ControllerScene.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/assets/Project.h"
#include "platform/audio/Sdl2AudioBackend.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/input/Input.h"
#include "platform/input/ReplayScript.h"
#include "platform/runtime/Time.h"
#include "platform/services/Services.h"
#include "platform/services/StoredSettings.h"
#include "platform/widgets/Canvas.h"

namespace rg::app {

bool ReadLevelOptions(CommandLine& cl, bool levelRequired, LevelOptions& out, std::string& error) {
  if (levelRequired && !cl.Has("--level")) {
    error = "--level N is required";
    return false;
  }
  if (cl.Has("--level") && !ParseInteger(cl.values["--level"], 0, INT32_MAX, out.level)) {
    error = "--level needs a build index (an integer from 0), got '" + cl.values["--level"] + "'";
    return false;
  }
  if (cl.Has("--seed") && !ParseUnsigned(cl.values["--seed"], out.seed)) {
    error = "--seed needs an unsigned integer, got '" + cl.values["--seed"] + "'";
    return false;
  }
  out.content = cl.Has("--content") ? cl.values["--content"] : DefaultContentDir();
  if (out.content.empty()) {
    error = "--content needs a folder, got an empty name";
    return false;
  }
  if (cl.Has("--input")) {
    out.input = cl.values["--input"];
    if (out.input.empty()) {
      error = "--input needs a replay script file, got an empty name";
      return false;
    }
  }
  return true;
}

int UsageError(const std::string& command, const std::string& message) {
  std::fprintf(stderr, "robogrip %s: %s\n(see robogrip %s --help)\n", command.c_str(), message.c_str(),
               command.c_str());
  return kExitUsage;
}

void ApplyScreenSize(Vec2 pixels) {
  Input::Queue().SetScreenSize(pixels);
  Canvas::SetScreenSize(pixels);
}

LevelRun::StdoutLog::StdoutLog()
    : sink_(Log::AddSink([](const LogLine& line) {
        std::string text = Log::Format(line) + "\n";
        std::fwrite(text.data(), 1, text.size(), stdout);
        std::fflush(stdout);
      })) {}

LevelRun::StdoutLog::~StdoutLog() { Log::RemoveSink(sink_); }

LevelRun::~LevelRun() {
  ControllerScene::OnStageEntered -= stageLine_;
  // The device closes here; the scene's sources then stop their voices on the null backend.
  if (sound_) AudioBackend::Install(nullptr);
}

const ContentFolder& LevelRun::Content() const { return db_->Folder(); }

void LevelRun::PrintHash() {
  std::printf("hash: %016llx\n", static_cast<unsigned long long>(StateHash(engine_.ActiveScene())));
  std::fflush(stdout);
}

void LevelRun::PrintEnd(long long frames) {
  ControllerScene::Stage stage = ControllerScene::Stage::None;
  if (engine_.HasScene())
    if (const auto* level = engine_.ActiveScene().FindFirstObjectOfType<ControllerScene>()) stage = level->State();
  std::printf("end: frame %lld t=%.3f stage %s coins %d\n", frames, Time::Now(),
              ControllerScene::StageName(stage).c_str(), StoredSettings::Instance().GetInt("Coins"));
  std::fflush(stdout);
}

std::unique_ptr<LevelRun> LevelRun::Start(const std::string& command, const LevelOptions& options, int& exitCode) {
  RegisterAllTypes();
  ContentErrors errors;
  auto project = Project::Load(options.content, errors);
  if (!project) {
    for (const auto& e : errors.All()) std::printf("error: %s\n", e.Text().c_str());
    exitCode = kExitContent;
    return nullptr;
  }
  const auto sceneCount = static_cast<long long>(project->BuildList().size());
  if (options.level >= sceneCount) {
    exitCode = UsageError(command, "--level " + std::to_string(options.level) +
                                       " is out of range: the build list has " + std::to_string(sceneCount) +
                                       " scene" + (sceneCount == 1 ? "" : "s") + " (0.." +
                                       std::to_string(sceneCount - 1) + ")");
    return nullptr;
  }
  std::shared_ptr<ReplayPlayer> replay;
  if (!options.input.empty()) {
    std::vector<std::string> scriptErrors;
    ReplayScript script = ReplayScript::Load(options.input, scriptErrors);
    if (!scriptErrors.empty()) {
      for (const auto& e : scriptErrors) std::fprintf(stderr, "robogrip %s: %s\n", command.c_str(), e.c_str());
      exitCode = kExitUsage;
      return nullptr;
    }
    replay = std::make_shared<ReplayPlayer>(std::move(script));
  }

  std::unique_ptr<LevelRun> run(new LevelRun());
  Random::Seed(options.seed);
  Services::ConfigureForPlayer();
  // The program's own progress line, so that a headless run shows how far the level got.
  run->stageLine_ = ControllerScene::OnStageEntered += [](ControllerScene::Stage stage) {
    Log::Info("stage: " + ControllerScene::StageName(stage));
  };
  run->project_ = std::make_shared<const Project>(std::move(*project));
  run->db_ = std::make_shared<AssetDatabase>(options.content, run->project_->Layers());
  // The engine reset the input when it was made: screen and script come after it.
  if (options.screen.x > 0 && options.screen.y > 0) ApplyScreenSize(options.screen);
  if (replay) Input::AddSource(replay);
  if (options.sound) run->sound_ = Sdl2AudioBackend::Install();
  UseBuildList(run->engine_, run->project_, run->db_);
  if (!run->engine_.LoadSceneNow(static_cast<int>(options.level))) {
    exitCode = kExitContent;
    return nullptr;
  }
  exitCode = kExitOk;
  return run;
}

}  // namespace rg::app

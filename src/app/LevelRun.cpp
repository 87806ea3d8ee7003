/*
 * Turns the flags of the level-running commands into a level loaded in an engine of its own.
 * ReadLevelOptions checks the flags and fills a LevelOptions; LevelRun::Start takes it from there.
 * Start first checks what needs only files (project, replay script, scene path), then makes the
 * run, sets the state the whole process shares (random seed, forced debug and language, services,
 * input, screen size), and loads the scene last, so that the scene wakes up with all of it in
 * place. The other methods print the log, the state hash and the closing line to standard output.
 */
#include "app/LevelRun.h"

#include <stdlib.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "app/AllTypes.h"
#include "app/Commands.h"
#include "app/RenderSamples.h"
#include "app/StateHash.h"
#include "level_flow/ControllerScene.h"
#include "level_flow/StageChannel.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/assets/Project.h"
#include "platform/assets/SceneLoader.h"
#include "platform/audio/AudioBackend.h"
#include "platform/audio/DeviceAudio.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/input/Input.h"
#include "platform/input/ReplayScript.h"
#include "platform/scene/Time.h"
#include "platform/services/Analytics.h"
#include "platform/services/LevelRecords.h"
#include "platform/services/Services.h"
#include "platform/services/StoredSettings.h"
#include "platform/widgets/Canvas.h"
#include "ui/DebugMode.h"

namespace rg::app {

// Stops at the first bad value, so `out` may be half filled when this returns false. An absent
// flag leaves its field as the caller set it, except `content`, which falls back to
// DefaultContentDir(), and `debug`, which is written either way.
bool ReadLevelOptions(CommandLine& cl, bool levelRequired, LevelOptions& out, std::string& error) {
  if (levelRequired && !cl.Has("--level") && !cl.Has("--scene")) {
    error = "--level N is required";
    return false;
  }
  if (cl.Has("--level") && cl.Has("--scene")) {
    error = "give --level N or --scene FILE, not both";
    return false;
  }
  if (cl.Has("--scene")) {
    out.scene = cl.values["--scene"];
    if (out.scene.empty()) {
      error = "--scene needs a scene file, got an empty name";
      return false;
    }
  }
  if (cl.Has("--data")) {
    out.dataDir = cl.values["--data"];
    if (out.dataDir.empty()) {
      error = "--data needs a folder, got an empty name";
      return false;
    }
  }
  if (cl.Has("--size")) {
    int width = 0, height = 0;
    if (!ParseSize(cl.values["--size"], width, height)) {
      error = "--size needs WIDTHxHEIGHT in pixels, each from 1 to 8192 (such as 540x960), got '" +
              cl.values["--size"] + "'";
      return false;
    }
    out.screen = {static_cast<float>(width), static_cast<float>(height)};
  }
  // INT32_MAX is the bound because Start narrows the index to int. Whether the build list is that
  // long is known only once the project is loaded, so Start checks that.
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
  out.debug = cl.Has("--debug");
  if (cl.Has("--lang")) {
    out.language = UiTexts::Parse(cl.values["--lang"]);
    if (!out.language) {
      error = "--lang needs ru or en, got '" + cl.values["--lang"] + "'";
      return false;
    }
  }
  if (cl.Has("--samples")) {
    long long samples = 0;
    // The range alone would let 3 through, so the count also has to pass IsRenderSampleCount.
    if (!ParseInteger(cl.values["--samples"], 1, 4, samples) || !IsRenderSampleCount(samples)) {
      error = "--samples needs 1, 2 or 4 samples per pixel, got '" + cl.values["--samples"] + "'";
      return false;
    }
    out.samples = static_cast<int>(samples);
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

// The sink captures `this`, so the object must stay where it is for as long as the sink is
// registered; that is why copying is deleted. `infoLines_` is declared before `sink_` and so
// already has its value when the sink can first be called.
LevelRun::StdoutLog::StdoutLog()
    : sink_(Log::AddSink([this](const LogLine& line) {
        if (line.level == LogLevel::Info && !infoLines_) return;
        std::string text = Log::Format(line) + "\n";
        std::fwrite(text.data(), 1, text.size(), stdout);
        // Standard output is fully buffered when it goes to a pipe or a file; without the flush a
        // crash would lose the last lines.
        std::fflush(stdout);
      })) {}

LevelRun::StdoutLog::~StdoutLog() { Log::RemoveSink(sink_); }

namespace {

namespace fs = std::filesystem;

// The content path of the scene file `file` (a path as the user gave it); empty with
// `error` when it is missing or lies outside the content folder `contentDir`.
std::string SceneContentPath(const std::string& file, const std::string& contentDir, std::string& error) {
  // Both paths are made canonical before they are compared, so symbolic links and `..` in what the
  // user typed do not matter.
  std::error_code ec;
  const fs::path dir = fs::weakly_canonical(contentDir, ec);
  const fs::path path = fs::weakly_canonical(file, ec);
  if (ec || !fs::is_regular_file(path, ec)) {
    error = "--scene " + file + ": no such scene file";
    return {};
  }
  const fs::path relative = path.lexically_relative(dir);
  // With the content folder /g/content, the file /g/content/a/b gives "a/b", while /g/other/b
  // gives "../other/b" and is refused.
  if (relative.empty() || *relative.begin() == "..") {
    error = "--scene " + file + " lies outside the content folder " + contentDir +
            ": scene files are opened from the content folder only (or give --content)";
    return {};
  }
  // Forward slashes on every platform, since Start compares this text with the build list's
  // entries.
  return relative.generic_string();
}

// Where a headless run keeps settings and analytics: --data, else $ROBOGRIP_DATA_DIR, else
// a fresh temporary folder (returned in `temporary` as well), never the player's own.
fs::path HeadlessDataDir(const LevelOptions& options, fs::path& temporary, std::string& error) {
  if (!options.dataDir.empty()) return options.dataDir;
  // A variable set to an empty string counts as not set.
  if (const char* env = std::getenv("ROBOGRIP_DATA_DIR"); env && *env) return env;
  std::string pattern = (fs::temp_directory_path() / "robogrip-data-XXXXXX").string();
  // mkdtemp writes the name it chose over the X's in place, so `pattern` holds the real folder
  // afterwards.
  if (!mkdtemp(pattern.data())) {
    error = "cannot make a temporary data folder in " + fs::temp_directory_path().string();
    return {};
  }
  // Set only for a folder made here: what is in `temporary` gets deleted at the end of the run,
  // and a folder named by the user must not be.
  temporary = pattern;
  return temporary;
}

// `play` without --level goes on where the player stopped.
int FirstUnfinishedLevel(const Engine& engine) {
  // Reads the stored settings and the engine's scene names, so Start calls it only after Services
  // is configured and UseBuildList has run.
  const int level = LevelRecords::FirstUnfinished(StoredSettings::Instance(), engine.SceneNames());
  Log::Info(Log::Cat("the first level not finished yet: build index ", level));
  return level;
}

}  // namespace

LevelRun::RemovedFolder::~RemovedFolder() {
  // The error code keeps remove_all from throwing out of a destructor. An empty path means that no
  // temporary folder was made.
  std::error_code ec;
  if (!path.empty()) fs::remove_all(path, ec);
}

LevelRun::~LevelRun() {
  // The device closes here; the scene's sources then stop their voices on the null backend.
  if (sound_) AudioBackend::Install(nullptr);
}

const ContentFolder& LevelRun::Content() const { return db_->Folder(); }

void LevelRun::PrintHash() {
  // Padded to 16 digits so that hashes line up and compare as text: 0x1f prints as
  // 000000000000001f.
  std::printf("hash: %016llx\n", static_cast<unsigned long long>(StateHash(engine_.ActiveScene())));
  std::fflush(stdout);
}

void LevelRun::PrintEnd(long long frames) {
  // Stays None when there is no scene, or when the scene has no ControllerScene, so the line is
  // printed in the same form either way.
  ControllerScene::Stage stage = ControllerScene::Stage::None;
  if (engine_.HasScene())
    if (const auto* level = engine_.ActiveScene().FindFirstObjectOfType<ControllerScene>()) stage = level->State();
  std::printf("end: frame %lld t=%.3f stage %s coins %d\n", frames, Time::RealTime(),
              ControllerScene::StageName(stage).c_str(), StoredSettings::Instance().GetCount("Coins"));
  std::fflush(stdout);
}

// Every early return leaves `exitCode` set. Once `run` exists, returning null also destroys it,
// which removes the log sink and the temporary folder.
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
  // Build indices count from 0: with 3 scenes, --level 2 is the last one accepted and --level 3 is
  // refused with the range 0..2.
  if (options.level >= sceneCount) {
    exitCode = UsageError(command, "--level " + std::to_string(options.level) +
                                       " is out of range: the build list has " + std::to_string(sceneCount) + " scene" +
                                       (sceneCount == 1 ? "" : "s") + " (0.." + std::to_string(sceneCount - 1) + ")");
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

  std::string sceneFile;
  if (!options.scene.empty()) {
    std::string error;
    sceneFile = SceneContentPath(options.scene, options.content, error);
    if (sceneFile.empty()) {
      exitCode = UsageError(command, error);
      return nullptr;
    }
  }

  // The constructor is private, which std::make_unique cannot reach. From here on the log sink is
  // registered and log lines reach standard output.
  std::unique_ptr<LevelRun> run(new LevelRun());
  run->sceneFile_ = sceneFile;
  run->log_.SetInfoLines(options.infoLines);
  Random::Seed(options.seed);
  DebugMode::SetForced(options.debug);
  UiTexts::SetForced(options.language);
  if (options.playerData) {
    Services::ConfigureForPlayer();
  } else {
    std::string error;
    const fs::path data = HeadlessDataDir(options, run->temporaryData_.path, error);
    // An empty path is how HeadlessDataDir reports failure, with the reason in `error`.
    if (data.empty()) {
      std::fprintf(stderr, "robogrip %s: %s\n", command.c_str(), error.c_str());
      exitCode = kExitUsage;
      return nullptr;
    }
    Services::Configure(data, nullptr, &Analytics::SystemClock);
  }
  // The program's own progress line, so that a headless run shows how far the level got.
  StageChannel::Of(run->engine_).onStageEntered +=
      [](ControllerScene::Stage stage) { Log::Info("stage: " + ControllerScene::StageName(stage)); };
  // The project is moved from here, so later code must read it through `run->project_`.
  run->project_ = std::make_shared<const Project>(std::move(*project));
  run->db_ = std::make_shared<AssetDatabase>(options.content, run->project_->Layers());
  // The engine reset the input when it was made: screen and script come after it.
  if (options.screen.x > 0 && options.screen.y > 0) ApplyScreenSize(options.screen);
  if (replay) Input::AddSource(replay);
  run->replay_ = replay;
  // The destructor puts the null backend back only when this is true.
  if (options.sound) run->sound_ = InstallDeviceAudio();
  UseBuildList(run->engine_, run->project_, run->db_);
  if (!sceneFile.empty()) {
    // A scene of the build list plays as its build index; one outside it has none, and the
    // next level is the build list's first.
    ContentErrors sceneErrors;
    LoadedScene loaded;
    if (!SceneLoader::LoadFile(*run->db_, sceneFile, loaded, sceneErrors)) {
      for (const auto& e : sceneErrors.All()) std::printf("error: %s\n", e.Text().c_str());
      exitCode = kExitContent;
      return nullptr;
    }
    const auto& buildList = run->project_->BuildList();
    // A scene file that is second in the build list gets index 1, just as --level 1 would; one
    // that is not listed gets -1.
    const auto listed = std::find(buildList.begin(), buildList.end(), sceneFile);
    const int buildIndex = listed == buildList.end() ? -1 : static_cast<int>(listed - buildList.begin());
    // The scene is named after its file without folder or extension: "a/b.scene" becomes "b".
    run->engine_.SetScene(SceneLoader::MakeScene(std::move(loaded), fs::path(sceneFile).stem().string(), buildIndex));
  } else if (!run->engine_.LoadSceneNow(options.firstUnfinished ? FirstUnfinishedLevel(run->engine_)
                                                                : static_cast<int>(options.level))) {
    exitCode = kExitContent;
    return nullptr;
  }
  exitCode = kExitOk;
  return run;
}

}  // namespace rg::app

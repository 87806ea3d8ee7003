#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "app/CommandLine.h"
#include "platform/math/Vec2.h"
#include "platform/runtime/Engine.h"
#include "ui/UiTexts.h"

namespace rg {
class AssetDatabase;
class ContentFolder;
class Project;
class ReplayPlayer;
}  // namespace rg

namespace rg::app {

/// The most frames one headless command runs.
inline constexpr long long kMaxFrames = 10'000'000;

/// The screen size of headless runs (`run`, `shot`, `autoplay`) unless --size says otherwise.
inline constexpr int kDefaultScreenWidth = 540;
inline constexpr int kDefaultScreenHeight = 960;

/// What the commands that run a level (`run`, `play`, `shot`, `autoplay`) share.
struct LevelOptions {
  long long level = 0;           // build index
  bool firstUnfinished = false;  // play the first level of the build list not finished yet instead of `level`
  std::string scene;             // a scene file of the content folder outside the build list; empty for none
  std::string dataDir;           // --data: where settings and analytics go
  bool playerData = false;       // use the player's data directory (play); else a fresh temporary one
  std::uint64_t seed = 0;        // of the random generator
  std::string content;           // content folder
  std::string input;             // replay script file; empty for none
  Vec2 screen;                   // screen size in pixels; zero keeps the reference resolution
  bool sound = false;            // play sounds on the audio device (else they are only recorded)
  bool debug = false;            // --debug: show the stage steps and the frame counter
  std::optional<UiTexts::Language> language;  // --lang; none leaves it to the stored setting
  std::optional<int> samples;                 // --samples 1|2|4 (play, shot); none leaves it to the stored setting
  bool infoLines = true;  // print the log's info lines too (the page keeps them for ?debug)
};

/// Reads --level, --scene, --seed, --content, --input, --size, --data, --debug, --lang and --samples
/// (those of them the command took) into `out`; false with `error` for a missing required level or a bad value.
bool ReadLevelOptions(CommandLine& cl, bool levelRequired, LevelOptions& out, std::string& error);

/// Prints "robogrip COMMAND: MESSAGE" and where the help is to standard error; returns the
/// usage exit code.
int UsageError(const std::string& command, const std::string& message);

/// Tells the camera and the canvases the size of the screen in pixels.
void ApplyScreenSize(Vec2 pixels);

/// One level of the build list loaded into its own engine, with every log line going to
/// standard output as it is logged.
class LevelRun {
 public:
  /// Loads the project and level `options.level`, seeds the random generator, sets the screen
  /// size, starts the replay script and, when asked, the sound device. Null when it cannot,
  /// with the reason printed (content errors on standard output, command-line faults on
  /// standard error) and `exitCode` set.
  static std::unique_ptr<LevelRun> Start(const std::string& command, const LevelOptions& options, int& exitCode);
  ~LevelRun();
  LevelRun(const LevelRun&) = delete;
  LevelRun& operator=(const LevelRun&) = delete;

  Engine& GetEngine() { return engine_; }
  /// The replay script's player when the run was given one (--input), else null.
  std::shared_ptr<const ReplayPlayer> Replay() const { return replay_; }
  /// The content folder that the level's files come from.
  const ContentFolder& Content() const;
  /// The content path of the scene file given by --scene; empty when the level came by build index.
  const std::string& SceneFile() const { return sceneFile_; }
  /// Prints "hash: <16 hex digits>" of the scene's state (see StateHash).
  void PrintHash();
  /// Prints the run's last line: "end: frame <F> t=<s> stage <Name> coins <N>".
  void PrintEnd(long long frames);

 private:
  // Prints each log line as it comes, so that a run that stops early still shows its log.
  class StdoutLog {
   public:
    StdoutLog();
    ~StdoutLog();
    StdoutLog(const StdoutLog&) = delete;
    StdoutLog& operator=(const StdoutLog&) = delete;
    /// Whether info lines are printed; warnings and errors always are.
    void SetInfoLines(bool print) { infoLines_ = print; }

   private:
    bool infoLines_ = true;
    int sink_;
  };

  LevelRun() = default;

  bool sound_ = false;
  std::string sceneFile_;
  StdoutLog log_;  // first in, last out: the scene's goodbyes are still printed
  // A folder removed with everything in it when the run ends, after the engine.
  struct RemovedFolder {
    std::filesystem::path path;
    ~RemovedFolder();
  };
  RemovedFolder temporaryData_;
  std::shared_ptr<const Project> project_;
  std::shared_ptr<AssetDatabase> db_;
  std::shared_ptr<const ReplayPlayer> replay_;
  Engine engine_;
};

}  // namespace rg::app

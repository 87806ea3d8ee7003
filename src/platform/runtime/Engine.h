#pragma once
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/core/Random.h"
#include "platform/input/Input.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneHost.h"
#include "platform/scene/Time.h"
#include "platform/widgets/Canvas.h"

namespace rg {

struct PhysicsSettings;
struct ServicesState;

namespace detail {
class TweenPool;
}

/// Progress of an asynchronous scene load; done once the new scene has replaced the old.
struct AsyncOperation {
  bool isDone = false;
  bool failed = false;
};

/// The frame loop around the active scene: fixed steps, updates, routines, tweens, late
/// updates, rendering, destroys and scene replacement, in that order. The engine owns the
/// state of its frames and its run (the clock, input, the tween pool, the canvas screen, the
/// gravity, the random generator, the services); the static facades read the current engine's,
/// and an engine is current from
/// its creation, during its frames and loads, so that engines can run side by side.
class Engine final : public SceneHost {
 public:
  /// Builds the scene of a build index; returns null (after logging why) when it cannot.
  using SceneFactory = std::function<std::unique_ptr<Scene>(int buildIndex)>;

  Engine();
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  /// The engine whose frame is running (or the last one created); null when there is none.
  /// The engine is the only scene host, so the current host is an engine.
  static Engine* Current() { return static_cast<Engine*>(SceneHost::Current()); }

  void SetSceneFactory(SceneFactory factory, int sceneCount);
  int SceneCount() const { return sceneCount_; }
  /// The names of the build list's scenes ("packing1"), in build order, where known.
  void SetSceneNames(std::vector<std::string> names) { sceneNames_ = std::move(names); }
  const std::vector<std::string>& SceneNames() const { return sceneNames_; }
  /// Builds and activates a scene now (start of a run); false when the factory failed.
  bool LoadSceneNow(int buildIndex);
  /// Replaces the active scene by the scene of `buildIndex` at the end of this frame.
  std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);
  /// Installs a scene built in code (tests).
  Scene& SetScene(std::unique_ptr<Scene> scene);
  Scene& ActiveScene() override { return *scene_; }
  bool HasScene() const override { return scene_ != nullptr; }

  /// What the game keeps for the run beside the engine's own state (a forced language, the
  /// developer's controls): one of each type, made on first use.
  template <class T>
  T& RunState() {
    std::shared_ptr<void>& slot = runState_[std::type_index(typeid(T))];
    if (!slot) slot = std::make_shared<T>();
    return *static_cast<T*>(slot.get());
  }
  /// The current engine's run state of type `T`, or the one kept for no engine.
  template <class T>
  static T& CurrentRunState() {
    if (Engine* engine = Current()) return engine->RunState<T>();
    static T unowned;
    return unowned;
  }

  /// Pauses or resumes the game. A paused frame dispatches input and runs the components
  /// that run while paused (the interface that resumes), and draws; the game's time, its
  /// fixed steps and physics, updates, routines, tweens and sounds stand still. The change
  /// is told to the scene's components at once (sounds pause) and frames honour it from
  /// the next one on. A new scene starts unpaused.
  void SetPaused(bool paused);
  bool IsPaused() const { return paused_; }

  void SetRendering(bool on) { rendering_ = on; }
  /// Runs one frame of real duration `dt`.
  void Frame(float dt);

 private:
  /// The rest of a paused frame: input dispatch, the components that run while paused,
  /// drawing, destroys and scene loads.
  void PausedFrame(Scene& scene);
  void ReplaceSceneIfRequested();
  /// Makes `host` (an engine, or none) current and its state the facades'; returns the
  /// host it replaces.
  static SceneHost* Activate(SceneHost* host);

  std::unique_ptr<Scene> scene_;
  SceneFactory factory_;
  int sceneCount_ = 0;
  std::vector<std::string> sceneNames_;
  int pendingLoad_ = -1;
  std::shared_ptr<AsyncOperation> pendingOp_;
  float fixedAccumulator_ = 0;
  bool rendering_ = false;
  bool paused_ = false;
  Time::State time_;
  Random::State random_;
  Canvas::Screen screen_;
  std::shared_ptr<Input::State> input_;
  std::unique_ptr<detail::TweenPool> tweens_;
  std::unique_ptr<PhysicsSettings> physics_;
  std::unique_ptr<ServicesState> services_;
  std::unordered_map<std::type_index, std::shared_ptr<void>> runState_;
  SceneHost* previous_ = nullptr;
};

/// The build list seen from game code: the active scene's index, the scene count, loads.
class SceneManager {
 public:
  static int ActiveSceneBuildIndex();
  static int SceneCountInBuildSettings();
  /// The scene names of the build list in build order; empty when the engine was not given them.
  static const std::vector<std::string>& SceneNames();
  /// The name of the scene at `buildIndex`; empty when unknown.
  static std::string SceneName(int buildIndex);
  static std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);
};

}  // namespace rg

/*
 * Runs the frames of a scene and swaps scenes, while keeping the static facades pointed at one
 * engine's state. `Activate` is the switch: loads, pausing and destruction make this engine
 * current and then put back the host they found, whereas a frame leaves its engine current.
 * Asynchronous loads are only noted when asked for and carried out at the end of a frame, after
 * destroys are flushed.
 */
#include "platform/runtime/Engine.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/physics/Physics.h"
#include "platform/scene/Time.h"
#include "platform/services/Services.h"
#include "platform/tween/TweenPool.h"
#include "platform/tween/Tweens.h"
#include "platform/widgets/EventSystem.h"

namespace rg {

// `previous_` must stay the last member declared: its initialiser calls `Activate`, which hands
// out pointers to the states built before it.
Engine::Engine()
    : input_(Input::NewState()),
      tweens_(std::make_unique<detail::TweenPool>()),
      physics_(std::make_unique<PhysicsSettings>()),
      services_(std::make_unique<ServicesState>()),
      previous_(Activate(this)) {}

Engine::~Engine() {
  // The scene says goodbye with this engine's state current (components kill their tweens).
  SceneHost* outer = Activate(this);
  scene_.reset();
  // If this engine was current, the host from before its creation returns; otherwise the one that
  // was current stays. Creating A, then B, then destroying B makes A current again.
  Activate(outer == this ? previous_ : outer);
}

SceneHost* Engine::Activate(SceneHost* host) {
  // For a null host each facade is given null, so none keeps pointing at the state of the engine
  // that was current before.
  auto* engine = static_cast<Engine*>(host);
  Time::Use(engine ? &engine->time_ : nullptr);
  Random::Use(engine ? &engine->random_ : nullptr);
  Canvas::Use(engine ? &engine->screen_ : nullptr);
  Physics::Use(engine ? engine->physics_.get() : nullptr);
  Services::Use(engine ? engine->services_.get() : nullptr);
  Input::Use(engine ? engine->input_.get() : nullptr);
  detail::TweenPool::Use(engine ? engine->tweens_.get() : nullptr);
  return MakeCurrent(host);
}

void Engine::SetSceneFactory(SceneFactory factory, int sceneCount) {
  factory_ = std::move(factory);
  sceneCount_ = sceneCount;
}

bool Engine::LoadSceneNow(int buildIndex) {
  if (!factory_ || buildIndex < 0 || buildIndex >= sceneCount_) {
    Log::Error(Log::Cat("No scene with build index ", buildIndex, " (the build list has ", sceneCount_, ")"));
    return false;
  }
  // The factory already runs with this engine current, so whatever the scene reads while being
  // built comes from this engine. The old scene is released only once a new one exists, so a
  // failed build leaves it running.
  SceneHost* outer = Activate(this);
  auto scene = factory_(buildIndex);
  const bool built = scene != nullptr;
  if (built) {
    scene_.reset();  // the old scene says goodbye before the new one wakes
    paused_ = false;
    scene_ = std::move(scene);
    scene_->WakeStaged();
  }
  Activate(outer);
  return built;
}

// Only the latest request is kept. Asking for scene 1 and then scene 2 in one frame ends the first
// operation as failed and loads scene 2. A bad index returns an operation that is already finished
// and leaves an earlier request standing.
std::shared_ptr<AsyncOperation> Engine::LoadSceneAsync(int buildIndex) {
  auto op = std::make_shared<AsyncOperation>();
  if (buildIndex < 0 || buildIndex >= sceneCount_) {
    Log::Error(Log::Cat("No scene with build index ", buildIndex, " (the build list has ", sceneCount_, ")"));
    op->isDone = op->failed = true;
    return op;
  }
  if (pendingOp_) pendingOp_->isDone = pendingOp_->failed = true;  // superseded
  pendingLoad_ = buildIndex;
  pendingOp_ = op;
  return op;
}

Scene& Engine::SetScene(std::unique_ptr<Scene> scene) {
  SceneHost* outer = Activate(this);
  scene_.reset();
  paused_ = false;
  scene_ = std::move(scene);
  fixedAccumulator_ = 0;  // as after a load: the new scene owes no steps of the old one
  scene_->WakeStaged();
  Activate(outer);
  return *scene_;
}

void Engine::SetPaused(bool paused) {
  // Repeating the current state returns early, so components are told only of real changes.
  if (paused == paused_) return;
  paused_ = paused;
  if (!scene_) return;
  SceneHost* outer = Activate(this);
  scene_->BroadcastPause(paused);
  Activate(outer);
}

void Engine::Frame(float dt) {
  if (!scene_) return;
  Activate(this);
  // A pause asked for during the frame takes effect from the next one: no frame runs half.
  const bool paused = paused_;
  Time::BeginFrame(dt, paused);
  Input::BeginFrame(Time::RealTime());
  // Kept because the fixed steps overwrite the clock's delta time; it is put back before the
  // updates run.
  const float frameDt = Time::DeltaTime();
  Scene& scene = *scene_;
  scene.System<EventSystem>();  // every scene takes pointer input

  scene.RunStarts();
  if (paused) {
    PausedFrame(scene);
    return;
  }

  // Unused time carries over between frames. With steps of 0.02 s, a frame of 0.03 s runs one step
  // and leaves 0.01, and the next such frame runs two. The cap limits how many steps a long stall
  // can cause; time beyond it is dropped.
  fixedAccumulator_ = std::min(fixedAccumulator_ + frameDt, Time::kMaxDeltaTime);
  // A hair of slack so that 0.02 s frames take exactly one step despite float sums.
  while (fixedAccumulator_ >= Time::kFixedDeltaTime - 1e-6f) {
    // The slack can admit a step slightly before it is due, so the remainder is held at zero or
    // above.
    fixedAccumulator_ = std::max(0.0f, fixedAccumulator_ - Time::kFixedDeltaTime);
    Time::SetDeltaTime(Time::kFixedDeltaTime);
    scene.RunFixedUpdate(Time::kFixedDeltaTime);
  }
  Time::SetDeltaTime(frameDt);

  scene.RunBeforeUpdate();
  scene.RunUpdate();
  scene.RunRoutines();
  Tweens::Advance(frameDt);
  scene.RunLateUpdate();
  if (rendering_) scene.RunRender();
  scene.FlushDestroys();
  ReplaceSceneIfRequested();
}

// `Frame` has already run the starts. The fixed-step remainder is not touched, so it carries on
// after the pause.
void Engine::PausedFrame(Scene& scene) {
  scene.RunBeforeUpdate();
  scene.RunUpdate(true);
  scene.RunLateUpdate(true);
  if (rendering_) scene.RunRender();
  scene.FlushDestroys();
  ReplaceSceneIfRequested();
}

void Engine::ReplaceSceneIfRequested() {
  if (pendingLoad_ < 0) return;
  int index = pendingLoad_;
  // The request is taken out before loading, so one made by the new scene as it wakes is kept for
  // the next frame instead of being erased.
  auto op = std::move(pendingOp_);
  pendingLoad_ = -1;
  bool ok = LoadSceneNow(index);
  op->isDone = true;
  op->failed = !ok;
  fixedAccumulator_ = 0;
}

int SceneManager::ActiveSceneBuildIndex() {
  Engine* e = Engine::Current();
  return e && e->HasScene() ? e->ActiveScene().BuildIndex() : -1;
}

int SceneManager::SceneCountInBuildSettings() {
  Engine* e = Engine::Current();
  return e ? e->SceneCount() : 0;
}

const std::vector<std::string>& SceneManager::SceneNames() {
  // The result is a reference, so the empty list has to outlive the call.
  static const std::vector<std::string> kNone;
  Engine* e = Engine::Current();
  return e ? e->SceneNames() : kNone;
}

std::string SceneManager::SceneName(int buildIndex) {
  const auto& names = SceneNames();
  if (buildIndex < 0 || buildIndex >= static_cast<int>(names.size())) return {};
  return names[static_cast<std::size_t>(buildIndex)];
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex) {
  Engine* e = Engine::Current();
  // Without an engine the caller still gets an operation, finished and failed, so it can be polled
  // without a null check.
  if (!e) {
    auto op = std::make_shared<AsyncOperation>();
    op->isDone = op->failed = true;
    return op;
  }
  return e->LoadSceneAsync(buildIndex);
}

}  // namespace rg

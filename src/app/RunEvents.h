#pragma once
#include <string>

#include "platform/core/Action.h"
#include "platform/core/Ref.h"

namespace rg {
class Engine;
class IMovedObject;
class Scene;
class SceneNode;
}  // namespace rg

namespace rg::app {

/// The event log of `--events`: one line per grab, release, stage report and coin award,
/// when the painting stage ends one line per colour on the box with the share of the box's
/// visible faces it covers, one line whenever the task label shows a new text and one when
/// the game pauses or resumes: "event: frame <F> t=<s> <what>", t in seconds of the run
/// (paused frames included, as a replay script counts). Grabs and releases are read off the
/// gripper's state after each frame, coin awards off the stored total, the task off the
/// label the player reads, the pause off the engine; stage reports come as they are made.
class RunEvents {
 public:
  /// Listens to the stage reports of `engine`'s level.
  explicit RunEvents(Engine& engine);
  ~RunEvents();
  RunEvents(const RunEvents&) = delete;
  RunEvents& operator=(const RunEvents&) = delete;

  /// Looks at the state after frame `frame` (counted from 1) and prints what changed.
  void AfterFrame(Engine& engine, long long frame);

 private:
  void Print(const std::string& what) const;
  /// "coverage <can> <share>" for every colour the box was painted with.
  void PrintCoverage(const Scene& scene) const;
  /// `task "<text>"` when the task label's text changed since the last frame.
  void PrintTask(const Scene& scene);

  long long frame_ = 0;  // the frame running, for reports made during it
  int gripState_ = -1;
  std::string held_;  // name of the object the gripper held after the last frame
  int coins_ = -1;
  int stage_ = -1;
  std::string task_;
  bool paused_ = false;
  Engine& engine_;
  ActionToken reports_ = 0;
};

}  // namespace rg::app

#pragma once
#include <array>
#include <map>
#include <string>
#include <string_view>

#include "food/IFoodProgressListener.h"
#include "level_flow/ControllerScene.h"
#include "packing/IBoxProgressListener.h"
#include "packing/IPackedCountListener.h"
#include "platform/anim/Animator.h"
#include "platform/core/Ref.h"
#include "platform/scene/Component.h"
#include "platform/widgets/Text.h"

namespace rg {

/// The task label: knows the task text of every stage (from UiTexts, in the language of the
/// moment it is made) and shows a new stage's text by playing the task panel's "NewTask"
/// animation and putting the text in half a second later. Below it a progress line shows how
/// far a stage with a count has come (items 2/4, wings 1/4, cuts 3/4, painted 60%...), as the
/// subsystems that own the counts report them. Once the box is painted enough the painting
/// stage's task becomes the taping; at `Finish` the panel hides.
class TextTask : public Component,
                 public IPackedCountListener,
                 public IBoxProgressListener,
                 public IFoodProgressListener {
 public:
  using Stage = ControllerScene::Stage;
  static constexpr float kTextDelay = 0.5f;

  TextTask();
  /// Takes the label on its node, the panel above it and the panel's animator.
  void Start() override;

  /// Shows the task of `stage` with its progress, if it has any yet; a stage without a task
  /// text changes nothing but `Finish`, which hides the panel.
  void OnChangeStateLevel(Stage stage);
  /// The items packed, of the target: the filling's progress.
  void OnPackObjectCompleted(int packed, int target) override;
  /// The soft balls in the box, of those wanted: shown beside the items.
  void OnSoftBallsPacked(int balls, int needed) override;
  void OnWingsClosed(int closed, int total) override;
  /// The painting's progress, as a share of what taping wants; at all of it the task is to tape.
  void OnBoxPainted(float coverage, float coverageToTape) override;
  void OnFoodProgress(Stage stage, int done, int total) override;

  /// The task text of `stage`, or null when it has none.
  const std::string* TaskText(Stage stage) const;
  /// The progress line of the stage being played, empty when it has no count (yet).
  std::string ProgressLine() const;

  /// The line under the task, and the panel it sits on (shown only while it says something);
  /// both may be absent.
  Ref<Text> progressText;
  Ref<SceneNode> progressPanel;

 private:
  /// How far one stage has come: `done` of `total`, shown as a fraction or as a percentage.
  struct Progress {
    int done = 0;
    int total = 0;
    bool percent = false;
  };

  /// Fires "NewTask" on the panel's animator and sets the label's text and the progress line
  /// 0.5 s later, if the panel is active.
  void Animation(std::string task);
  void SetProgress(Stage stage, Progress progress);
  /// The text of `key` with the count of `progress` in it; empty when it counts nothing.
  static std::string CountText(std::string_view key, const Progress& progress);
  void ShowProgress();

  Ref<Text> text_;
  Ref<SceneNode> task_;
  Ref<Animator> animator_;
  std::map<Stage, std::string> dictionary_;
  std::array<Progress, kStageCount> progress_{};
  Progress softBalls_;
  Stage stage_ = Stage::None;
  std::string shownProgress_;
  // The painting stage has reached its taping step.
  bool taping_ = false;
};

}  // namespace rg

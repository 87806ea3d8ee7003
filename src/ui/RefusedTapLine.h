#pragma once
#include <string_view>

#include "level_flow/ControllerScene.h"
#include "platform/core/Ref.h"
#include "platform/scene/Component.h"
#include "ui/InteractButtonView.h"

namespace rg {

class Image;
class Text;

/// A short line that says why a tap on the interact button could not act: nothing is in
/// reach, the claw is still settling on what it is over, what it carries must be brought to
/// its place first, or the flame wants holding over the food. It shows for a moment and
/// fades; a tap that acts says nothing.
class RefusedTapLine : public Component {
 public:
  using Stage = ControllerScene::Stage;
  /// Seconds the line shows at full strength, then fading out.
  static constexpr float kShowSeconds = 1.5f;
  static constexpr float kFadeSeconds = 0.5f;

  /// The UiTexts key of why a tap in `situation` during `stage` cannot act; empty when it
  /// acts or is simply busy (a grab or a release under way). `rollWantsPaint`: the gripper
  /// holds the tape roll over a box not painted enough, so the tap puts it back instead.
  static std::string_view ReasonKey(const InteractButtonView::Situation& situation, Stage stage,
                                    bool rollWantsPaint = false);

  /// Hides the line and listens to the interact taps.
  void Start() override;
  /// Notes what the button shows this frame (what the next tap is judged by) and fades the line.
  void LateUpdate() override;

  /// The node that shows while the line does (below this component's node, which stays on
  /// to follow the button), its text, and the panel behind the text (may be absent).
  Ref<SceneNode> line;
  Ref<Text> label;
  Ref<Image> background;

 private:
  void OnTap();
  void SetAlpha(float alpha);

  InteractButtonView::Situation seen_;
  bool rollWantsPaint_ = false;
  Stage stageSeen_ = Stage::None;
  float shownFor_ = 0;
  bool showing_ = false;
  float labelAlpha_ = 1;
  float backgroundAlpha_ = 1;
};

}  // namespace rg

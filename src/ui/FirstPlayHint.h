#pragma once
#include "platform/core/Ref.h"
#include "platform/math/Vec3.h"
#include "platform/scene/Component.h"

namespace rg {

class SceneNode;

/// The hint of the first play: on the first level of the build list, until the gripper has
/// made its first grab, a hand drags the stick and then taps the interact button, over and
/// over. The first grab, on any level, is stored with the settings, and the hint never shows
/// again. It takes no pointer events, so play goes on under it.
class FirstPlayHint : public Component {
 public:
  /// The stored setting: 1 once a grab has been made.
  static constexpr const char* kSettingKey = "GrabHintDone";
  /// Seconds from the level's start to the hint's first showing.
  static constexpr float kDelay = 1.0f;
  /// The hand's round: the drag of the stick, the way to the button and the tap.
  static constexpr float kDragEnd = 1.4f;
  static constexpr float kGlideEnd = 2.0f;
  static constexpr float kTapEnd = 2.5f;
  static constexpr float kCycle = 3.2f;

  /// Hides the hand, decides whether the hint is due and listens for the first grab.
  void Start() override;
  /// Moves the hand along its round.
  void Update() override;

  /// Whether the hint is being shown (or waits to be shown) in this level.
  bool Due() const { return due_; }

  /// The hand (its node's origin is the fingertip; active in the level, so that its widgets
  /// are laid out as the others are, and hidden here), the stick it drags and the button it taps.
  Ref<SceneNode> hand;
  Ref<SceneNode> stick;
  Ref<SceneNode> button;

 private:
  void OnGrab();
  /// Puts the hand where its round is `t` seconds in.
  void Pose(float t);

  Vec3 restPosition_;
  Vec3 restScale_{1, 1, 1};
  bool due_ = false;
  bool shownOnce_ = false;
  float elapsed_ = 0;
};

}  // namespace rg

#pragma once
#include <array>
#include <optional>
#include <string_view>

#include "hand/GripperCase.h"
#include "movable/IMovedObject.h"
#include "platform/core/Ref.h"
#include "platform/math/Rgba.h"
#include "platform/scene/Component.h"

namespace rg {

class ButtonInteract;
class GripPoint;
class Image;
class Text;

/// Shows on the interact button what a tap does now. The caption names the gripper's next
/// step (take, put down, cut, or what the carried object's case says: grate, tape, put back)
/// in the interface's language; the face is bright while a tap would act and dim while it
/// would not, and darker while a finger holds the button down.
class InteractButtonView : public Component {
 public:
  /// How far the gripper is, as far as the button goes.
  struct Situation {
    GripPointState state = GripPointState::None;
    bool knifeOut = false;              // the gripper wields the knife: a tap is a stroke
    bool armed = false;                 // a tap would do something now
    std::optional<CarriedTap> carried;  // the held object's own tap, as its gripper case says
  };
  /// Every caption the button can show.
  static constexpr std::array<std::string_view, 6> kCaptionKeys{"hud.grab",  "hud.drop", "hud.cut",
                                                                "hud.grate", "hud.tape", "hud.putBack"};
  enum class Look { Idle, Armed, Pressed };

  /// The UiTexts key of the caption for `situation`.
  static std::string_view KeyFor(const Situation& situation);
  /// The situation of `gripPoint`.
  static Situation Of(const GripPoint& gripPoint);
  /// The face for `situation` with the button held down or not.
  static Look LookFor(const Situation& situation, bool pressed);

  /// Shows the caption of an idle gripper.
  void Awake() override;
  /// Follows the press and release of the interact button on this node.
  void Start() override;
  /// Shows the situation of the level's gripper.
  void LateUpdate() override;

  bool Pressed() const { return pressed_; }

  Ref<Text> caption;
  Ref<Image> face;
  Rgba colorArmed{0.88f, 0.34f, 0.23f, 0.95f};
  Rgba colorIdle{0.55f, 0.36f, 0.32f, 0.6f};
  Rgba colorPressed{0.62f, 0.2f, 0.13f, 1.0f};

 private:
  void Show(const Situation& situation);

  bool pressed_ = false;
  std::string_view shownKey_;
};

}  // namespace rg

#pragma once

namespace rg {

/// Whether the developer's controls (the stage steps and the frame counter) are on show: the
/// stored setting "Debug" (any value but 0) or the command line's --debug turns them on.
class DebugMode {
 public:
  static constexpr const char* kSettingKey = "Debug";

  /// True when --debug was given or the stored setting asks for the controls.
  static bool On();
  /// Shows the controls whatever the stored setting says (--debug); false leaves it to the setting.
  /// Kept per run, with the engine running it.
  static void SetForced(bool forced);
};

}  // namespace rg

#pragma once
#include "level_flow/LevelResult.h"

namespace rg {

/// The view that tells the player the level is done. The level controller shows it a second
/// after entering `Finish`; it starts switched off, so it cannot listen for the stage itself.
class ICompletionView {
 public:
  virtual ~ICompletionView() = default;
  virtual void Show() = 0;
  /// How the level went; told once, on entering `Finish`, before or after the view shows.
  virtual void SetResult(const LevelResult& result) = 0;
};

}  // namespace rg

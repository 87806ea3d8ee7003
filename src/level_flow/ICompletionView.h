#pragma once

namespace rg {

/// The view that tells the player the level is done. The level controller shows it a second
/// after entering `Finish`; it starts switched off, so it cannot listen for the stage itself.
class ICompletionView {
 public:
  virtual ~ICompletionView() = default;
  virtual void Show() = 0;
};

}  // namespace rg

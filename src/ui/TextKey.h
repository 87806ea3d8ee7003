#pragma once
#include <string>

#include "platform/scene/Component.h"

namespace rg {

/// Puts the text of `key` from UiTexts, in the current language, into the label on its node
/// when the level wakes; an unknown key logs an error and leaves the label as it is.
class TextKey : public Component {
 public:
  /// Sets the label on this node to the text of `key`.
  void Awake() override;

  std::string key;
};

}  // namespace rg

#pragma once
#include <string>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Time.h"
#include "platform/tween/IFadeable.h"

namespace rg::test {

/// A component with an opacity, standing in for an image.
struct FadeProbe : Component, IFadeable {
  float alpha = 1.0f;
  float Alpha() const override { return alpha; }
  void SetAlpha(float a) override { alpha = a; }
};

/// Notes from tween callbacks stamped with the frame they ran in, e.g. "done@30".
struct FrameNotes {
  std::vector<std::string> notes;
  void Note(const std::string& what) { notes.push_back(what + "@" + std::to_string(Time::FrameCount())); }
  /// A callback that writes `what`.
  auto At(std::string what) {
    return [this, what = std::move(what)] { Note(what); };
  }
};

}  // namespace rg::test

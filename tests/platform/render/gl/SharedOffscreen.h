#pragma once
#include <memory>
#include <string>

#include "platform/render/gl/OffscreenRenderer.h"

namespace rg::test {

/// One offscreen renderer for every render test of the run (making an EGL context is slow);
/// null, with the reason in `error`, where this machine cannot make one.
inline OffscreenRenderer* SharedOffscreen(std::string& error) {
  static std::string reason;
  static std::unique_ptr<OffscreenRenderer> renderer = OffscreenRenderer::Create(reason);
  error = reason;
  return renderer.get();
}

}  // namespace rg::test

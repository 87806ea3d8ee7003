#pragma once
#include "platform/render/gl/RenderList.h"
#include "platform/render/image/PixelImage.h"

namespace rg {

/// Where frames are drawn: the GLES renderer in a window or offscreen.
class IRenderBackend {
 public:
  virtual ~IRenderBackend() = default;
  /// Draws one frame.
  virtual void Render(const RenderList& list) = 0;
  /// The pixels of the last frame, bottom row first; empty when the backend keeps none.
  virtual PixelImage ReadPixels() = 0;
};

}  // namespace rg

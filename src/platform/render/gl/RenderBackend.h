#pragma once
#include "platform/render/gl/RenderList.h"
#include "platform/render/image/PixelImage.h"

namespace rg {

/// Where frames are drawn: the GLES renderer in a window or offscreen, or nothing at all.
class IRenderBackend {
 public:
  virtual ~IRenderBackend() = default;
  /// Draws one frame.
  virtual void Render(const RenderList& list) = 0;
  /// The pixels of the last frame, bottom row first; empty when the backend keeps none.
  virtual PixelImage ReadPixels() = 0;
};

/// Draws nothing; keeps counts of what it was given, for logic runs and their tests.
class NullRenderBackend : public IRenderBackend {
 public:
  struct Stats {
    int frames = 0;
    int meshes = 0;  // of the last frame, and so on
    int particles = 0;
    int widgets = 0;
    int width = 0, height = 0;
  };

  void Render(const RenderList& list) override;
  PixelImage ReadPixels() override { return {}; }
  const Stats& LastFrame() const { return stats_; }

 private:
  Stats stats_;
};

}  // namespace rg

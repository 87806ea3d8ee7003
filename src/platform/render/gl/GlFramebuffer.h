#pragma once
#include <memory>
#include <string>

#include "platform/render/image/PixelImage.h"

namespace rg {

/// An offscreen target of a GL context: RGBA8 colour with depth and stencil. With more than
/// one sample the draws go to multisampled buffers and `ResolveInto` averages them into
/// another framebuffer.
class GlFramebuffer {
 public:
  /// A target of `width` x `height` pixels with up to `samples` samples per pixel (fewer where
  /// the context offers fewer) in the current context; null with `error`.
  static std::unique_ptr<GlFramebuffer> Create(int width, int height, int samples, std::string& error);
  ~GlFramebuffer();
  GlFramebuffer(const GlFramebuffer&) = delete;
  GlFramebuffer& operator=(const GlFramebuffer&) = delete;

  int Width() const { return width_; }
  int Height() const { return height_; }
  /// Samples per pixel of the draws: 1 when not multisampled.
  int Samples() const { return samples_; }
  /// Changes the size (contents are lost); false with `error` when the target cannot be made.
  bool Resize(int width, int height, std::string& error);
  /// Makes this the target of the following draws.
  void Bind() const;
  /// The GL name of the framebuffer object.
  unsigned Id() const { return fbo_; }
  /// Copies the colour into `framebuffer` (of the same size), averaging the samples when
  /// multisampled; leaves the read and draw bindings on the two.
  void ResolveInto(unsigned framebuffer) const;
  /// The colour pixels, bottom row first (single-sample targets only).
  PixelImage Read() const;

 private:
  GlFramebuffer() = default;
  bool Allocate(int width, int height, int samples, std::string& error);

  unsigned fbo_ = 0, color_ = 0, depthStencil_ = 0;
  int width_ = 0, height_ = 0, samples_ = 1;
};

}  // namespace rg

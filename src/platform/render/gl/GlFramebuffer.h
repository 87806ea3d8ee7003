#pragma once
#include <memory>
#include <string>

#include "platform/render/image/PixelImage.h"

namespace rg {

/// An offscreen target of a GL context: RGBA8 colour with depth and stencil.
class GlFramebuffer {
 public:
  /// A target of `width` x `height` pixels in the current context; null with `error`.
  static std::unique_ptr<GlFramebuffer> Create(int width, int height, std::string& error);
  ~GlFramebuffer();
  GlFramebuffer(const GlFramebuffer&) = delete;
  GlFramebuffer& operator=(const GlFramebuffer&) = delete;

  int Width() const { return width_; }
  int Height() const { return height_; }
  /// Changes the size (contents are lost); false with `error` when the target cannot be made.
  bool Resize(int width, int height, std::string& error);
  /// Makes this the target of the following draws.
  void Bind() const;
  /// The colour pixels, bottom row first.
  PixelImage Read() const;

 private:
  GlFramebuffer() = default;
  unsigned fbo_ = 0, color_ = 0, depthStencil_ = 0;
  int width_ = 0, height_ = 0;
};

}  // namespace rg

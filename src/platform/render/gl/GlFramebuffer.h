#pragma once
#include <memory>
#include <string>

#include "platform/render/image/PixelImage.h"

namespace rg {

/// An offscreen target of a GL context: RGBA8 colour with depth and stencil. With more than
/// one sample the draws go to multisampled buffers and `Resolve` averages them into the
/// single-sample colour that `Read` returns.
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
  /// Averages the samples of the last draws into the colour that `Read` returns.
  void Resolve() const;
  /// The colour pixels, bottom row first.
  PixelImage Read() const;

 private:
  GlFramebuffer() = default;
  bool Allocate(int width, int height, int samples, std::string& error);

  unsigned fbo_ = 0, color_ = 0, depthStencil_ = 0;  // where draws go
  unsigned resolveFbo_ = 0, resolveColor_ = 0;       // the averaged colour, when multisampled
  int width_ = 0, height_ = 0, samples_ = 1;
};

}  // namespace rg

#pragma once
#include <memory>
#include <string>

#include "platform/render/gl/EglContext.h"
#include "platform/render/gl/GlFramebuffer.h"
#include "platform/render/gl/GlRenderer.h"
#include "platform/render/gl/RenderBackend.h"

namespace rg {

/// The GLES renderer without a window: its own EGL context and a framebuffer object that
/// follows the size of each frame; the renderer multisamples the 3D view where the context
/// allows. Serves screenshots and render tests.
class OffscreenRenderer : public IRenderBackend {
 public:
  /// Samples per pixel asked for unless told otherwise.
  static constexpr int kDefaultSamples = 4;
  /// Null with `error` when no offscreen GLES 3 context can be made here; `samples` per pixel
  /// where the context offers them, else as many as it does.
  static std::unique_ptr<OffscreenRenderer> Create(std::string& error, int samples = kDefaultSamples);
  ~OffscreenRenderer() override;

  /// Draws into the framebuffer (made current first; resized to the frame when needed).
  void Render(const RenderList& list) override;
  PixelImage ReadPixels() override;
  GlRenderer& Renderer() { return *renderer_; }
  /// Samples per pixel of the frames drawn now (1: not multisampled).
  int Samples() const { return renderer_->Samples(); }
  /// Draws the following frames with up to `samples` per pixel; false with `error` when the
  /// target cannot be made (the old one stays).
  bool SetSamples(int samples, std::string& error);
  /// How the context was made (see `EglContext::Description`).
  const std::string& Description() const { return context_->Description(); }

 private:
  OffscreenRenderer() = default;
  std::unique_ptr<EglContext> context_;
  std::unique_ptr<GlFramebuffer> target_;
  std::unique_ptr<GlRenderer> renderer_;
};

}  // namespace rg

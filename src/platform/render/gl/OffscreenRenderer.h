#pragma once
#include <memory>
#include <string>

#include "platform/render/gl/EglContext.h"
#include "platform/render/gl/GlFramebuffer.h"
#include "platform/render/gl/GlRenderer.h"
#include "platform/render/gl/RenderBackend.h"

namespace rg {

/// The GLES renderer without a window: its own EGL context and a framebuffer object that
/// follows the size of each frame. Serves screenshots and render tests.
class OffscreenRenderer : public IRenderBackend {
 public:
  /// Null with `error` when no offscreen GLES 3 context can be made here.
  static std::unique_ptr<OffscreenRenderer> Create(std::string& error);
  ~OffscreenRenderer() override;

  /// Draws into the framebuffer (made current first; resized to the frame when needed).
  void Render(const RenderList& list) override;
  PixelImage ReadPixels() override;
  GlRenderer& Renderer() { return *renderer_; }
  /// How the context was made (see `EglContext::Description`).
  const std::string& Description() const { return context_->Description(); }

 private:
  OffscreenRenderer() = default;
  std::unique_ptr<EglContext> context_;
  std::unique_ptr<GlFramebuffer> target_;
  std::unique_ptr<GlRenderer> renderer_;
};

}  // namespace rg

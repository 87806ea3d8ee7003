/*
 * Draws frames into a framebuffer of its own and reads them back, making its EGL context current
 * before each use because another may have been current in between. Create makes the context
 * first, since the target and renderer need it for their GL objects.
 */
#include "platform/render/gl/OffscreenRenderer.h"

#include "platform/core/Log.h"
#include "platform/render/gl/GlApi.h"

namespace rg {

std::unique_ptr<OffscreenRenderer> OffscreenRenderer::Create(std::string& error, int samples) {
  std::unique_ptr<OffscreenRenderer> r(new OffscreenRenderer());
  r->context_ = EglContext::Create(error);
  if (!r->context_) return nullptr;
  // The size is a placeholder until Render fits it to the list. One sample is enough, as the
  // renderer resolves its own multisampled view into this target.
  r->target_ = GlFramebuffer::Create(16, 16, 1, error);
  if (!r->target_) return nullptr;
  r->renderer_ = GlRenderer::Create(error);
  if (!r->renderer_ || !r->renderer_->SetSamples(samples, error)) return nullptr;
  return r;
}

OffscreenRenderer::~OffscreenRenderer() {
  // GL objects go while their context is still current.
  if (context_) context_->MakeCurrent();
  renderer_.reset();
  target_.reset();
}

void OffscreenRenderer::Render(const RenderList& list) {
  context_->MakeCurrent();
  if (target_->Width() != list.width || target_->Height() != list.height) {
    std::string error;
    if (!target_->Resize(list.width, list.height, error)) {
      Log::Error("offscreen frame not drawn: " + error);
      return;
    }
  }
  target_->Bind();
  renderer_->Render(list);
}

bool OffscreenRenderer::SetSamples(int samples, std::string& error) {
  context_->MakeCurrent();
  return renderer_->SetSamples(samples, error);
}

PixelImage OffscreenRenderer::ReadPixels() {
  context_->MakeCurrent();
  return target_->Read();
}

}  // namespace rg

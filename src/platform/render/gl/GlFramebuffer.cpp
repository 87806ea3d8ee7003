/*
 * Manages an offscreen colour and depth-stencil target built from renderbuffers. Create makes the
 * GL names and settles the sample count, then Resize checks the size and has Allocate give the
 * buffers storage, which later size changes repeat on the same names. Multisampled contents leave
 * through ResolveInto and single-sample contents through Read. The calls change the context's
 * framebuffer bindings and do not restore them.
 */
#include "platform/render/gl/GlFramebuffer.h"

#include <algorithm>
#include <cassert>

#include "platform/core/Log.h"
#include "platform/render/gl/GlApi.h"

namespace rg {

namespace {

/// The most samples of RGBA8 colour renderbuffers this context offers (1: none).
int MaxColorSamples() {
  GLint max = 0;
  // GL lists the supported sample counts in descending order, so asking for one value returns the
  // largest.
  glGetInternalformativ(GL_RENDERBUFFER, GL_RGBA8, GL_SAMPLES, 1, &max);
  return std::max(max, 1);
}

}  // namespace

std::unique_ptr<GlFramebuffer> GlFramebuffer::Create(int width, int height, int samples, std::string& error) {
  std::unique_ptr<GlFramebuffer> fb(new GlFramebuffer());
  glGenFramebuffers(1, &fb->fbo_);
  glGenRenderbuffers(1, &fb->color_);
  glGenRenderbuffers(1, &fb->depthStencil_);
  // A request for 8 where the context offers 4 gives 4 and a warning; a request of 0 or less
  // becomes 1 without one.
  int offered = std::min(std::max(samples, 1), MaxColorSamples());
  if (offered < samples)
    Log::Warning("this GL context offers " + std::to_string(offered) + " of " + std::to_string(samples) +
                 " samples per pixel; edges are drawn with fewer");
  fb->samples_ = offered;
  // On failure the unique_ptr runs the destructor, which deletes the three names made above.
  if (!fb->Resize(width, height, error)) return nullptr;
  return fb;
}

GlFramebuffer::~GlFramebuffer() {
  glDeleteFramebuffers(1, &fbo_);
  glDeleteRenderbuffers(1, &color_);
  glDeleteRenderbuffers(1, &depthStencil_);
}

bool GlFramebuffer::Resize(int width, int height, std::string& error) {
  GLint maxSize = 0;
  glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &maxSize);
  if (width <= 0 || height <= 0 || width > maxSize || height > maxSize) {
    error = "a framebuffer of " + std::to_string(width) + " x " + std::to_string(height) +
            " pixels is not possible (1 to " + std::to_string(maxSize) + " per side)";
    return false;
  }
  if (!Allocate(width, height, samples_, error)) return false;
  // The size is recorded only after the allocation succeeded, since Bind and the blits take their
  // extents from it.
  width_ = width;
  height_ = height;
  return true;
}

bool GlFramebuffer::Allocate(int width, int height, int samples, std::string& error) {
  // One sample is requested as 0, which makes ordinary single-sample storage that glReadPixels can
  // read. Both buffers get the same count, because a framebuffer with differing counts is
  // incomplete.
  const GLsizei drawSamples = samples > 1 ? samples : 0;
  glBindRenderbuffer(GL_RENDERBUFFER, color_);
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, drawSamples, GL_RGBA8, width, height);
  glBindRenderbuffer(GL_RENDERBUFFER, depthStencil_);
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, drawSamples, GL_DEPTH24_STENCIL8, width, height);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depthStencil_);
  GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
  if (status != GL_FRAMEBUFFER_COMPLETE) {
    error = "the framebuffer is incomplete (status " + std::to_string(status) + ")";
    return false;
  }
  return true;
}

void GlFramebuffer::Bind() const {
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  glViewport(0, 0, width_, height_);
}

void GlFramebuffer::ResolveInto(unsigned framebuffer) const {
  glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffer);
  // A multisampled blit requires equal source and destination rectangles, so this copies without
  // scaling.
  glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
}

PixelImage GlFramebuffer::Read() const {
  PixelImage img(width_, height_);
  assert(samples_ == 1 && "a multisampled target is read through ResolveInto");
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, img.rgba.data());
  return img;
}

}  // namespace rg

/*
 * Owns a WebGL 2 context with the renderer that draws through it, and tracks the canvas both in
 * CSS pixels and in buffer pixels. A new pixel ratio is only stored; the buffer takes it at the
 * next UpdateSize. Methods that reach the renderer make the context current first.
 */
#include "platform/web/WebCanvas.h"

#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>

#include "platform/render/gl/GlApi.h"

namespace rg {

std::unique_ptr<WebCanvas> WebCanvas::Open(const std::string& selector, std::string& error) {
  EmscriptenWebGLContextAttributes attributes;
  emscripten_webgl_init_context_attributes(&attributes);
  attributes.majorVersion = 2;
  attributes.minorVersion = 0;
  attributes.alpha = false;
  attributes.depth = true;
  attributes.stencil = true;  // outline masks
  attributes.antialias = false;  // the renderer's own samples, which can be changed
  attributes.premultipliedAlpha = false;
  attributes.powerPreference = EM_WEBGL_POWER_PREFERENCE_DEFAULT;
  const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = emscripten_webgl_create_context(selector.c_str(), &attributes);
  if (context <= 0) {
    error = "this browser offers no WebGL 2 on the page's canvas";
    return nullptr;
  }
  std::unique_ptr<WebCanvas> canvas(new WebCanvas());
  canvas->selector_ = selector;
  // Stored before the renderer is made, so that the destructor also frees the context when Create
  // fails.
  canvas->context_ = static_cast<int>(context);
  emscripten_webgl_make_context_current(context);
  canvas->renderer_ = GlRenderer::Create(error);
  if (!canvas->renderer_) {
    error = "the renderer does not run in the browser's WebGL 2: " + error;
    return nullptr;
  }
  canvas->UpdateSize();
  return canvas;
}

WebCanvas::~WebCanvas() {
  if (context_ <= 0) return;
  emscripten_webgl_make_context_current(context_);
  renderer_.reset();  // its GL objects go while the context is current
  emscripten_webgl_destroy_context(context_);
}

bool WebCanvas::UpdateSize() {
  double cssWidth = 0, cssHeight = 0;
  emscripten_get_element_css_size(selector_.c_str(), &cssWidth, &cssHeight);
  cssSize_ = {static_cast<float>(std::max(cssWidth, 1.0)), static_cast<float>(std::max(cssHeight, 1.0))};
  // A canvas 375 CSS pixels wide at ratio 1.5 gets round(562.5) = 563 pixels; a collapsed one of
  // width 0 still gets 1.
  const int width = std::max(1, static_cast<int>(std::lround(cssWidth * pixelRatio_)));
  const int height = std::max(1, static_cast<int>(std::lround(cssHeight * pixelRatio_)));
  // Setting a canvas's size clears its drawing buffer even when the size is the same, so an
  // unchanged size stops here. cssSize_ is already up to date by then.
  if (width == width_ && height == height_) return false;
  width_ = width;
  height_ = height;
  emscripten_set_canvas_element_size(selector_.c_str(), width_, height_);
  return true;
}

double WebCanvas::DevicePixelRatio() { return std::clamp(emscripten_get_device_pixel_ratio(), 1.0, kMaxPixelRatio); }

// The upper bound is read anew at each call and is at least 1, so the clamp's bounds stay in
// order. On a device of ratio 3, asking for 3 gives 2.
void WebCanvas::SetPixelRatio(double ratio) { pixelRatio_ = std::clamp(ratio, 1.0, DevicePixelRatio()); }

bool WebCanvas::SetSamples(int samples, std::string& error) {
  emscripten_webgl_make_context_current(context_);
  return renderer_->SetSamples(samples, error);
}

void WebCanvas::Render(const RenderList& list) {
  emscripten_webgl_make_context_current(context_);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  renderer_->Render(list);
}

}  // namespace rg

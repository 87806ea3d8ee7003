#pragma once
#include <memory>
#include <string>

#include "platform/math/Vec2.h"
#include "platform/render/gl/GlRenderer.h"
#include "platform/render/gl/RenderBackend.h"

namespace rg {

/// The page's canvas: a WebGL 2 context (GLES 3 to the renderer) whose drawing buffer is
/// kept at the canvas's size on the page times the device pixel ratio, so that a phone's
/// screen is drawn at its full resolution.
class WebCanvas : public IRenderBackend {
 public:
  /// Opens a WebGL 2 context on the canvas matching `selector` ("#canvas"); null with
  /// `error` when the browser offers none or the renderer cannot run in it.
  static std::unique_ptr<WebCanvas> Open(const std::string& selector, std::string& error);
  ~WebCanvas() override;
  WebCanvas(const WebCanvas&) = delete;
  WebCanvas& operator=(const WebCanvas&) = delete;

  /// Matches the drawing buffer to the canvas's shown size; true when that changed it.
  bool UpdateSize();
  /// Size of the drawing buffer in pixels: the screen size of the camera and the canvases.
  Vec2 DrawableSize() const { return {static_cast<float>(width_), static_cast<float>(height_)}; }
  /// Size of the canvas on the page in CSS pixels, as pointer events report positions.
  Vec2 CssSize() const { return cssSize_; }
  /// Draws the frame; the browser shows it when the animation frame ends.
  void Render(const RenderList& list) override;
  /// The canvas keeps no copy of its frames.
  PixelImage ReadPixels() override { return {}; }

 private:
  WebCanvas() = default;

  std::string selector_;
  int context_ = 0;  // EMSCRIPTEN_WEBGL_CONTEXT_HANDLE
  std::unique_ptr<GlRenderer> renderer_;
  int width_ = 0, height_ = 0;
  Vec2 cssSize_;
};

}  // namespace rg

#pragma once
#include <memory>
#include <string>

#include "platform/math/Vec2.h"
#include "platform/render/gl/GlRenderer.h"
#include "platform/render/gl/RenderBackend.h"

namespace rg {

/// The page's canvas: a WebGL 2 context (GLES 3 to the renderer) whose drawing buffer is
/// kept at the canvas's size on the page times a pixel ratio: the device's, at most
/// kMaxPixelRatio, or less where `SetPixelRatio` lowers it. The context itself is not
/// multisampled; the renderer's samples smooth the 3D view where they are asked for.
class WebCanvas : public IRenderBackend {
 public:
  /// Opens a WebGL 2 context on the canvas matching `selector` ("#canvas"); null with
  /// `error` when the browser offers none or the renderer cannot run in it.
  static std::unique_ptr<WebCanvas> Open(const std::string& selector, std::string& error);
  ~WebCanvas() override;
  WebCanvas(const WebCanvas&) = delete;
  WebCanvas& operator=(const WebCanvas&) = delete;

  /// A phone's screen beyond this many pixels per CSS pixel is drawn at this many: the
  /// difference is hard to see and costs the square of the ratio.
  static constexpr double kMaxPixelRatio = 2.0;

  /// Matches the drawing buffer to the canvas's shown size; true when that changed it.
  bool UpdateSize();
  /// The device's pixels per CSS pixel, capped at kMaxPixelRatio (at least 1).
  static double DevicePixelRatio();
  /// Draws at `ratio` pixels per CSS pixel from the next `UpdateSize`, kept between 1 and
  /// DevicePixelRatio().
  void SetPixelRatio(double ratio);
  /// Samples per pixel of the 3D view (1, 2 or 4); false with `error` when the renderer
  /// cannot draw with them.
  bool SetSamples(int samples, std::string& error);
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
  double pixelRatio_ = DevicePixelRatio();
  Vec2 cssSize_;
};

}  // namespace rg

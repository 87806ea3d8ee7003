#pragma once
#include <memory>
#include <string>

#include "platform/input/Input.h"
#include "platform/math/Vec2.h"
#include "platform/render/gl/GlRenderer.h"
#include "platform/render/gl/RenderBackend.h"
#include "platform/window/SdlInputMapper.h"

struct SDL_Window;

namespace rg {

/// How the game's window opens.
struct WindowOptions {
  std::string title = "robogrip";
  int width = 540;  // window points; portrait like a phone
  int height = 960;
  bool vsync = true;
  int samples = 4;  // per pixel, for smooth edges; 1: not multisampled
};

/// Why a window could not be opened: there is no display to open it on, or the display
/// refused the window or its GLES context.
enum class WindowFailure { None, NoDisplay, NoWindow };

/// The desktop window: a resizable, high-DPI aware SDL2 window with a GLES 3.0 context,
/// the GLES renderer drawing into it and the event pump that feeds the input model.
class SdlWindow : public IRenderBackend {
 public:
  /// Opens the window; null with `failure` and `error` when it cannot. Without DISPLAY or
  /// WAYLAND_DISPLAY (and no SDL_VIDEODRIVER chosen) it does not try at all.
  static std::unique_ptr<SdlWindow> Open(const WindowOptions& options, WindowFailure& failure, std::string& error);
  ~SdlWindow() override;
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;

  /// Takes every waiting SDL event into `queue` and says what else was asked.
  WindowRequests PumpEvents(InputQueue& queue);
  /// Size of the drawable in pixels: the screen size of the camera and the canvases.
  Vec2 DrawableSize() const;
  /// Refresh rate in hertz of the display the window is on; 0 when the display does not say.
  int RefreshRate() const;
  /// Samples per pixel of the 3D view (1: not multisampled).
  int Samples() const { return renderer_->Samples(); }
  /// Draws the following frames' 3D view with up to `samples` per pixel; false with `error`
  /// when that cannot be done (the old count stays).
  bool SetSamples(int samples, std::string& error);
  /// Draws the frame into the window and shows it.
  void Render(const RenderList& list) override;
  /// The window keeps no copy of its frames.
  PixelImage ReadPixels() override { return {}; }

 private:
  SdlWindow() = default;
  void UpdateSizes();
  /// The window and its GLES 3 context with the GL attributes set now; false with `error`.
  bool CreateWindowAndContext(const WindowOptions& options, WindowFailure& failure, std::string& error);

  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;  // SDL_GLContext
  std::unique_ptr<GlRenderer> renderer_;
  SdlInputMapper mapper_;
};

}  // namespace rg

#include "platform/window/SdlWindow.h"

#include <SDL.h>

#include <cstdlib>

#include "platform/core/Log.h"
#include "platform/render/gl/GlApi.h"

namespace rg {

namespace {

bool EnvSet(const char* name) {
  const char* v = std::getenv(name);
  return v && *v;
}

}  // namespace

#if defined(__SANITIZE_ADDRESS__)
// SDL 2.26 never shuts libdbus down, whose caches live until the program exits; sanitizer
// builds are told so instead of failing every start of SDL's video.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }
#endif

std::unique_ptr<SdlWindow> SdlWindow::Open(const WindowOptions& options, WindowFailure& failure, std::string& error) {
  failure = WindowFailure::None;
  // SDL would otherwise go looking for a console framebuffer or a GPU device to take over.
  if (!EnvSet("SDL_VIDEODRIVER") && !EnvSet("DISPLAY") && !EnvSet("WAYLAND_DISPLAY")) {
    failure = WindowFailure::NoDisplay;
    error = "neither DISPLAY nor WAYLAND_DISPLAY is set";
    return nullptr;
  }
  // The ES context comes through EGL, the same GLES library the renderer links, also on X11.
  SDL_SetHint(SDL_HINT_OPENGL_ES_DRIVER, "1");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    failure = WindowFailure::NoDisplay;
    error = std::string("SDL could not start its video: ") + SDL_GetError();
    if (SDL_WasInit(0) == 0) SDL_Quit();  // lets go of what the failed start took (D-Bus)
    return nullptr;
  }
  std::unique_ptr<SdlWindow> w(new SdlWindow());

  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);  // outline masks
  // One sample: the renderer multisamples the 3D view in a target of its own and draws the
  // widgets over it once per pixel.
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, 0);
  if (!w->CreateWindowAndContext(options, failure, error)) return nullptr;
  SDL_GL_MakeCurrent(w->window_, w->context_);
  // Adaptive vsync where offered, else plain; the frame loop measures real time either way.
  if (options.vsync && SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
  if (!options.vsync) SDL_GL_SetSwapInterval(0);

  w->renderer_ = GlRenderer::Create(error);
  if (!w->renderer_) {
    failure = WindowFailure::NoWindow;
    error = "the renderer does not run in the window's context: " + error;
    return nullptr;
  }
  if (!w->renderer_->SetSamples(options.samples, error))
    Log::Warning("the window is drawn without multisampling: " + error);
  w->UpdateSizes();
  return w;
}

bool SdlWindow::CreateWindowAndContext(const WindowOptions& options, WindowFailure& failure, std::string& error) {
  window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                             options.height, SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!window_) {
    failure = WindowFailure::NoWindow;
    error = std::string("SDL could not open a window: ") + SDL_GetError();
    return false;
  }
  context_ = SDL_GL_CreateContext(window_);
  if (!context_) {
    failure = WindowFailure::NoWindow;
    error = std::string("SDL could not make a GLES 3.0 context: ") + SDL_GetError();
    return false;
  }
  return true;
}

SdlWindow::~SdlWindow() {
  if (context_) {
    SDL_GL_MakeCurrent(window_, context_);
    renderer_.reset();  // its GL objects go while the context is current
    SDL_GL_DeleteContext(context_);
  }
  if (window_) SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  if (SDL_WasInit(0) == 0) SDL_Quit();  // the last part of SDL in use: close the rest (D-Bus)
}

void SdlWindow::UpdateSizes() {
  int pw = 0, ph = 0, dw = 0, dh = 0;
  SDL_GetWindowSize(window_, &pw, &ph);
  SDL_GL_GetDrawableSize(window_, &dw, &dh);
  mapper_.SetSizes({static_cast<float>(pw), static_cast<float>(ph)}, {static_cast<float>(dw), static_cast<float>(dh)});
}

Vec2 SdlWindow::DrawableSize() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  return {static_cast<float>(w), static_cast<float>(h)};
}

int SdlWindow::RefreshRate() const {
  SDL_DisplayMode mode{};
  const int display = SDL_GetWindowDisplayIndex(window_);
  if (display < 0 || SDL_GetCurrentDisplayMode(display, &mode) != 0) return 0;
  return mode.refresh_rate;
}

WindowRequests SdlWindow::PumpEvents(InputQueue& queue) {
  WindowRequests requests;
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    mapper_.Handle(event, queue, requests);
    // Later events of this batch already use the new size.
    if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) UpdateSizes();
  }
  return requests;
}

bool SdlWindow::SetSamples(int samples, std::string& error) {
  SDL_GL_MakeCurrent(window_, context_);
  return renderer_->SetSamples(samples, error);
}

void SdlWindow::Render(const RenderList& list) {
  SDL_GL_MakeCurrent(window_, context_);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  renderer_->Render(list);
  SDL_GL_SwapWindow(window_);
}

}  // namespace rg

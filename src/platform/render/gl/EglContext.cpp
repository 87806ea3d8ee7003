/*
 * Opens a GLES 3 context with no window by trying a list of EGL displays in order of preference
 * until one works. For each display, Create initialises it, picks a configuration, creates a
 * context and makes it current, with a tiny pbuffer if the display cannot bind without a surface.
 * A failed step adds its reason to the error text and moves on to the next display. The object
 * returned owns the context and the pbuffer, but not the display.
 */
#include "platform/render/gl/EglContext.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <cstring>
#include <vector>

#include "platform/render/gl/GlApi.h"

namespace rg {

namespace {

// Looks for `name` as a whole word in a space-separated list; a null list holds nothing. A plain
// substring search would find "EGL_EXT_device" inside "EGL_EXT_device_base".
bool HasExtension(const char* list, const char* name) {
  if (!list) return false;
  std::size_t n = std::strlen(name);
  for (const char* p = list; (p = std::strstr(p, name)) != nullptr; p += n)
    if ((p == list || p[-1] == ' ') && (p[n] == ' ' || p[n] == '\0')) return true;
  return false;
}

struct Candidate {
  EGLDisplay display;
  const char* how;
};

/// Displays to try, best first.
std::vector<Candidate> Displays() {
  std::vector<Candidate> out;
  // Asked without a display, EGL lists its client extensions, or returns null if it cannot, which
  // HasExtension accepts.
  const char* client = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
  auto getPlatformDisplay =
      reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
  // A non-null function pointer does not prove support in EGL, so the extension list is tested as
  // well.
  if (getPlatformDisplay && HasExtension(client, "EGL_MESA_platform_surfaceless")) {
    EGLDisplay d = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (d != EGL_NO_DISPLAY) out.push_back({d, "surfaceless platform"});
  }
  auto queryDevices = reinterpret_cast<PFNEGLQUERYDEVICESEXTPROC>(eglGetProcAddress("eglQueryDevicesEXT"));
  if (getPlatformDisplay && queryDevices && HasExtension(client, "EGL_EXT_platform_device")) {
    // At most eight devices are tried, in the order EGL reports them.
    EGLDeviceEXT devices[8];
    EGLint count = 0;
    if (queryDevices(8, devices, &count))
      for (EGLint i = 0; i < count; ++i) {
        EGLDisplay d = getPlatformDisplay(EGL_PLATFORM_DEVICE_EXT, devices[i], nullptr);
        if (d != EGL_NO_DISPLAY) out.push_back({d, "device platform"});
      }
  }
  EGLDisplay d = eglGetDisplay(EGL_DEFAULT_DISPLAY);
  if (d != EGL_NO_DISPLAY) out.push_back({d, "default display"});
  return out;
}

}  // namespace

std::unique_ptr<EglContext> EglContext::Create(std::string& error) {
  error.clear();
  for (const Candidate& c : Displays()) {
    EGLint major = 0, minor = 0;
    if (!eglInitialize(c.display, &major, &minor)) {
      error += std::string(error.empty() ? "" : "; ") + c.how + ": eglInitialize failed";
      continue;
    }
    bool surfaceless = HasExtension(eglQueryString(c.display, EGL_EXTENSIONS), "EGL_KHR_surfaceless_context");
    // The zero must be written out: without EGL_SURFACE_TYPE, EGL asks for window support by
    // default, which a headless display may not offer.
    const EGLint configAttrs[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_ES3_BIT, EGL_SURFACE_TYPE,
                                  surfaceless ? 0 : EGL_PBUFFER_BIT, EGL_NONE};
    EGLConfig config = nullptr;
    EGLint found = 0;
    // eglChooseConfig can succeed with no match, hence the test of `found`. The API must be bound
    // before eglCreateContext, which creates a context for the bound one.
    if (!eglChooseConfig(c.display, configAttrs, &config, 1, &found) || found < 1 || !eglBindAPI(EGL_OPENGL_ES_API)) {
      error += std::string(error.empty() ? "" : "; ") + c.how + ": no GLES 3 configuration";
      continue;
    }
    const EGLint contextAttrs[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 0, EGL_NONE};
    EGLContext ctx = eglCreateContext(c.display, config, EGL_NO_CONTEXT, contextAttrs);
    if (ctx == EGL_NO_CONTEXT) {
      error += std::string(error.empty() ? "" : "; ") + c.how + ": cannot create a GLES 3 context";
      continue;
    }
    EGLSurface surface = EGL_NO_SURFACE;
    if (!surfaceless) {
      const EGLint pbufferAttrs[] = {EGL_WIDTH, 1, EGL_HEIGHT, 1, EGL_NONE};
      surface = eglCreatePbufferSurface(c.display, config, pbufferAttrs);
    }
    // Whatever this attempt created is destroyed before the next display is tried.
    if ((!surfaceless && surface == EGL_NO_SURFACE) || !eglMakeCurrent(c.display, surface, surface, ctx)) {
      if (surface != EGL_NO_SURFACE) eglDestroySurface(c.display, surface);
      eglDestroyContext(c.display, ctx);
      error += std::string(error.empty() ? "" : "; ") + c.how + ": cannot make the context current";
      continue;
    }
    std::unique_ptr<EglContext> out(new EglContext());
    out->display_ = c.display;
    out->context_ = ctx;
    out->surface_ = surface == EGL_NO_SURFACE ? nullptr : surface;
    // glGetString needs a current context, so the description is built only after eglMakeCurrent
    // has succeeded.
    auto str = [](GLenum name) {
      const GLubyte* s = glGetString(name);
      return s ? std::string(reinterpret_cast<const char*>(s)) : std::string("?");
    };
    out->description_ = std::string(c.how) + (surfaceless ? ", no surface" : ", pbuffer") + ", EGL " +
                        std::to_string(major) + "." + std::to_string(minor) + ", " + str(GL_RENDERER) + ", " +
                        str(GL_VERSION);
    // Clears the reasons left by displays that failed earlier, so success always comes with an
    // empty error.
    error.clear();
    return out;
  }
  if (error.empty()) error = "no EGL display is available";
  error = "cannot create an offscreen GLES 3 context: " + error;
  return nullptr;
}

// Unbinds the context first if it is current on this thread, because EGL puts off destroying a
// context while it is current.
EglContext::~EglContext() {
  // The display stays initialised: other contexts of this program may share it.
  if (eglGetCurrentContext() == context_) eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
  if (surface_) eglDestroySurface(display_, surface_);
  eglDestroyContext(display_, context_);
}

bool EglContext::MakeCurrent() {
  EGLSurface s = surface_ ? static_cast<EGLSurface>(surface_) : EGL_NO_SURFACE;
  return eglMakeCurrent(display_, s, s, context_) == EGL_TRUE;
}

}  // namespace rg

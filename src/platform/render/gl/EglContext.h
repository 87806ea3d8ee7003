#pragma once
#include <memory>
#include <string>

namespace rg {

/// A GLES 3 context without a window, for headless drawing into framebuffer objects. It
/// opens Mesa's surfaceless platform when there is one (no display server needed; the
/// software rasteriser serves machines without a GPU), else an EGL device, else the default
/// display; it binds without a surface where EGL allows it and through a 1 x 1 pbuffer
/// otherwise.
class EglContext {
 public:
  /// A new context made current on this thread; null with `error` saying what failed.
  static std::unique_ptr<EglContext> Create(std::string& error);
  ~EglContext();
  EglContext(const EglContext&) = delete;
  EglContext& operator=(const EglContext&) = delete;

  /// Makes this context current on the calling thread.
  bool MakeCurrent();
  /// How the context was made and what draws: "surfaceless, llvmpipe ..., OpenGL ES 3.2 ...".
  const std::string& Description() const { return description_; }

 private:
  EglContext() = default;
  void* display_ = nullptr;
  void* context_ = nullptr;
  void* surface_ = nullptr;  // the pbuffer, when binding without a surface is not offered
  std::string description_;
};

}  // namespace rg

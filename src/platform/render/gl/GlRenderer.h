#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/gl/GlFramebuffer.h"
#include "platform/render/gl/GlProgram.h"
#include "platform/render/gl/GlResources.h"
#include "platform/render/gl/RenderList.h"
#include "platform/render/gl/ShadowCasters.h"

namespace rg {

/// Draws frames with GLES 3 into whatever framebuffer is bound when `Render` is called (a
/// window's or an offscreen one). A frame is, in order: the directional light's shadow map,
/// opaque surfaces front to back, the background where they left the view empty, transparent
/// ones back to front, particles, outline masks and then outline fills (every mask first, so
/// no outline covers another outlined object), and the widgets in list order. With more than
/// one sample the 3D view is drawn into a multisampled target of the renderer's own and
/// resolved into the bound framebuffer before the widgets, which are drawn once per pixel
/// (their text and round shapes bring their own soft edges). Needs a current GL context for
/// its whole life.
class GlRenderer {
 public:
  /// A renderer for the current context; null with `error` when a shader fails to build.
  static std::unique_ptr<GlRenderer> Create(std::string& error);
  ~GlRenderer();
  GlRenderer(const GlRenderer&) = delete;
  GlRenderer& operator=(const GlRenderer&) = delete;

  /// Draws one frame into the bound framebuffer, `list.width` x `list.height` pixels.
  void Render(const RenderList& list);
  /// Draws the 3D view of the following frames with up to `samples` per pixel (fewer where the
  /// context offers fewer, said once in the log); false with `error` when the multisampled
  /// target cannot be made (the old count stays).
  bool SetSamples(int samples, std::string& error);
  /// Samples per pixel of the 3D view (1: not multisampled).
  int Samples() const;

  /// Side of the square shadow map in texels.
  static constexpr int kShadowMapSize = 1024;
  /// Width of a shadow's soft edge in world units (metres), kept whatever the map covers.
  static constexpr float kShadowSoftness = 0.02f;
  /// The light's box grows to whole multiples of this many texels.
  static constexpr int kShadowSnapTexels = 32;

 private:
  GlRenderer() = default;
  struct Frame;
  struct Prepared;

  void ShadowPass(Frame& f, const std::vector<Prepared>& draws);
  /// Brings the shadow map up to date: the kept map of the settled casters when they or the
  /// light's box changed, then a copy of it with the moving casters over it.
  void DrawShadowMap(const Frame& f, const std::vector<Prepared>& draws);
  void SurfacePass(Frame& f, const std::vector<const Prepared*>& draws, bool transparent);
  /// Makes `variant` the program of the following surface draws, with the frame's uniforms.
  /// `ready` marks the variants whose frame uniforms this pass has set already.
  void UseSurface(const Frame& f, int variant, unsigned& ready);
  void ParticlePass(Frame& f, const RenderList& list);
  void OutlinePass(Frame& f, const std::vector<Prepared>& draws);
  void BackgroundPass(const RenderList& list);
  /// Averages the multisampled 3D view into `target`.
  void ResolveScene(unsigned target);
  void UiPass(const RenderList& list);
  void DrawMesh(const Prepared& p);
  /// Streams scratch_ and scratchIndices_ into the bound dynamic vertex and index buffers.
  void UploadScratch();

  std::unique_ptr<GlResources> resources_;
  /// Surface programs by variant: unlit, lit, lit with the shadow map.
  std::unique_ptr<GlProgram> surfaces_[3];
  std::unique_ptr<GlProgram> depth_, outline_, particle_, background_;
  std::unique_ptr<GlProgram> widgets_[2];    // rectangles and text; ellipses
  std::unique_ptr<GlFramebuffer> scene_;     // the multisampled 3D view; null with 1 sample
  std::unique_ptr<GlFramebuffer> resolved_;  // a step for targets that take no resolving blit
  unsigned shadowFbo_ = 0, shadowMap_ = 0;
  unsigned keptFbo_ = 0, keptMap_ = 0;  // the settled casters' depth alone
  int mapSide_ = 0;                     // texels per side of both maps' textures
  ShadowCasters casters_;
  std::vector<CasterPose> casterPoses_;  // this frame's casters, in draw order
  std::vector<const Prepared*> casterDraws_;
  unsigned dynamicVao_ = 0, dynamicVbo_ = 0, dynamicIbo_ = 0;
  std::vector<float> scratch_;
  std::vector<unsigned> scratchIndices_;
};

}  // namespace rg

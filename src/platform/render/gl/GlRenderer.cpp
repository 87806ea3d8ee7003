/*
 * Draws a RenderList into the framebuffer that is bound when Render is called. With a camera, the
 * meshes are first prepared into draws, then go through the shadow map, opaque surfaces,
 * background, transparent surfaces, particles and outlines; widgets come last, on top. Frame
 * carries the camera and shadow values between these passes. Background, particles and widgets
 * build their vertices in shared scratch vectors and send them through one dynamic vertex array. A
 * multisampled view is resolved into the target before the widgets are drawn.
 */
#include "platform/render/gl/GlRenderer.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/render/gl/GlApi.h"
#include "platform/render/gl/GlShaders.h"

namespace rg {

// Sections: frame state and preparation, Render, shadow pass, surface passes, particles,
// outlines, widgets.

struct GlRenderer::Frame {
  // Render fills in the camera values, while ShadowPass sets the light matrix, the shadow size and
  // the shadows flag, so the surface passes must come after it. The lighting pointer refers to the
  // caller's list and is good for one Render call only.
  Mat4 view, projection, viewProj, lightViewProj;
  int shadowSize = kShadowMapSize;  // side in texels of the part of the map drawn this frame
  float shadowTexelDepth = 0;       // a texel's world width in the map's depth units
  Vec3 cameraPosition;
  Quat cameraRotation;
  Vec2 viewport;
  bool shadows = false;
  const RenderLighting* lighting = nullptr;
};

// One mesh draw with what several passes need, worked out once per frame. It points into the
// RenderList and the GPU resources, and the sorted lists in Render point at these entries, so the
// vector holding them must not grow after it is built.
struct GlRenderer::Prepared {
  const MeshDraw* draw;
  const GpuMesh* gpu;
  SubMesh range;
  Bounds world;
  float depth;    // along the camera's forward axis, of the bounds' centre
  bool visible;   // inside the view volume
  bool mirrored;  // the model matrix flips handedness, so the winding flips too
};

namespace {

constexpr GLuint kTextureUnit = 0, kPaintUnit = 1, kShadowUnit = 2;
// These values index surfaces_ and also choose the bit in UseSurface's mask, so they have to stay
// small and consecutive.
constexpr int kUnlitSurface = 0, kLitSurface = 1, kShadowedSurface = 2;

// Encloses the transformed box without visiting its corners: each new half extent sums the old
// ones weighted by the absolute matrix entries. Half extents of 2, 1, 1 turned 45 degrees about z
// give about 0.707 * 2 + 0.707 * 1 = 2.12 along x.
Bounds Transform(const Bounds& b, const Mat4& m) {
  Vec3 c = m.MultiplyPoint3x4(b.Center());
  Vec3 e = b.Size() * 0.5f;
  Vec3 half;
  for (int row = 0; row < 3; ++row)
    half[row] = std::fabs(m(row, 0)) * e.x + std::fabs(m(row, 1)) * e.y + std::fabs(m(row, 2)) * e.z;
  return {c - half, c + half};
}

Bounds Union(const Bounds& a, const Bounds& b) {
  Bounds u = a;
  for (int k = 0; k < 3; ++k) {
    u.min[k] = std::min(u.min[k], b.min[k]);
    u.max[k] = std::max(u.max[k], b.max[k]);
  }
  return u;
}

/// False when the box lies wholly outside one plane of the clip volume.
bool InView(const Bounds& b, const Mat4& viewProj) {
  // Counts, for each clip plane, how many of the eight corners lie beyond it. Comparing with w
  // instead of dividing by it keeps the test right for corners behind the camera. A box near a
  // corner of the view may pass although it is out of sight, which only costs a draw.
  int outside[6] = {0, 0, 0, 0, 0, 0};
  for (int i = 0; i < 8; ++i) {
    Vec3 p{i & 1 ? b.max.x : b.min.x, i & 2 ? b.max.y : b.min.y, i & 4 ? b.max.z : b.min.z};
    auto c = viewProj.MultiplyPoint4(p);
    for (int k = 0; k < 3; ++k) {
      outside[k * 2] += c[static_cast<std::size_t>(k)] < -c[3];
      outside[k * 2 + 1] += c[static_cast<std::size_t>(k)] > c[3];
    }
  }
  for (int n : outside)
    if (n == 8) return false;
  return true;
}

// The sign tells whether the matrix mirrors: a scale of (-1, 1, 1) gives -1, while (-1, -1, 1)
// gives 1 and is a plain rotation.
float Determinant3(const Mat4& m) {
  return m(0, 0) * (m(1, 1) * m(2, 2) - m(1, 2) * m(2, 1)) - m(0, 1) * (m(1, 0) * m(2, 2) - m(1, 2) * m(2, 0)) +
         m(0, 2) * (m(1, 0) * m(2, 1) - m(1, 1) * m(2, 0));
}

bool IsSurface(const MeshDraw& d) { return d.shader == MaterialShader::Lit || d.shader == MaterialShader::Unlit; }

void SetMat4(GlProgram& p, const char* name, const Mat4& m) {
  glUniformMatrix4fv(p.Uniform(name), 1, GL_FALSE, m.m.data());
}
void SetColor(GlProgram& p, const char* name, Rgba c) { glUniform4f(p.Uniform(name), c.r, c.g, c.b, c.a); }
void SetVec3(GlProgram& p, const char* name, Vec3 v) { glUniform3f(p.Uniform(name), v.x, v.y, v.z); }

/// Texture sides of the shadow maps are multiples of this: a box that changes a little keeps them.
constexpr int kDepthMapStep = 128;

/// Storage of the bound depth texture, `side` texels square.
void AllocateDepth(int side) {
  // Both shadow maps get their storage here and thus the same depth format, which the depth blit
  // in DrawShadowMap requires. The contents are undefined until they are cleared.
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, side, side, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
}

/// A square depth texture and a framebuffer drawing into it; `compared`
/// for the one surfaces sample (depth comparisons, filtered), not for the kept copy.
bool MakeDepthMap(GLuint& texture, GLuint& framebuffer, bool compared) {
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  AllocateDepth(kDepthMapStep);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, compared ? GL_LINEAR : GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, compared ? GL_LINEAR : GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  if (compared) {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  }
  glGenFramebuffers(1, &framebuffer);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, texture, 0);
  // There is no colour attachment, so colour drawing and reading are switched off for this
  // framebuffer.
  GLenum none = GL_NONE;
  glDrawBuffers(1, &none);
  glReadBuffer(GL_NONE);
  const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  return complete;
}

/// Vertex attribute layout of the dynamic buffer: sizes of consecutive float attributes.
void Layout(std::initializer_list<int> sizes) {
  // Attributes are numbered from 0 and packed tightly: {3, 2, 4} gives a stride of 9 floats with
  // offsets 0, 3 and 5. The vertex array and the vertex buffer must be bound already, since the
  // pointers record the buffer bound at this moment.
  int stride = 0;
  for (int s : sizes) stride += s;
  GLuint index = 0;
  int offset = 0;
  for (int s : sizes) {
    glEnableVertexAttribArray(index);
    glVertexAttribPointer(index, s, GL_FLOAT, GL_FALSE, stride * static_cast<int>(sizeof(float)),
                          reinterpret_cast<const void*>(static_cast<std::uintptr_t>(offset) * sizeof(float)));
    offset += s;
    ++index;
  }
  // The dynamic vertex array is shared by passes with different layouts, so attributes left
  // enabled by a longer layout are turned off.
  for (; index < 4; ++index) glDisableVertexAttribArray(index);
}

}  // namespace

std::unique_ptr<GlRenderer> GlRenderer::Create(std::string& error) {
  std::unique_ptr<GlRenderer> r(new GlRenderer());
  const char* surfaceNames[] = {"unlit surface", "lit surface", "shadowed surface"};
  for (int v = kUnlitSurface; v <= kShadowedSurface; ++v) {
    const std::string fragment = shaders::SurfaceFragment(v != kUnlitSurface, v == kShadowedSurface);
    r->surfaces_[v] = GlProgram::Create(surfaceNames[v], shaders::kSurfaceVertex, fragment.c_str(), error);
    if (!r->surfaces_[v]) return nullptr;
    // Sampler units are stored in the program object, so setting them once here holds for every
    // later frame. They can only be set while the program is in use.
    r->surfaces_[v]->Use();
    glUniform1i(r->surfaces_[v]->Uniform("uTexture"), kTextureUnit);
    glUniform1i(r->surfaces_[v]->Uniform("uPaint"), kPaintUnit);
    glUniform1i(r->surfaces_[v]->Uniform("uShadowMap"), kShadowUnit);
  }
  r->depth_ = GlProgram::Create("depth", shaders::kDepthVertex, shaders::kDepthFragment, error);
  // Each program is built only if the one before it succeeded, so the first failure leaves the
  // rest null and its message intact, and one test of the last program covers the whole chain.
  if (r->depth_) r->outline_ = GlProgram::Create("outline", shaders::kOutlineVertex, shaders::kFlatFragment, error);
  if (r->outline_)
    r->particle_ = GlProgram::Create("particle", shaders::kParticleVertex, shaders::kParticleFragment, error);
  if (r->particle_)
    r->background_ = GlProgram::Create("background", shaders::kBackgroundVertex, shaders::kBackgroundFragment, error);
  if (!r->background_) return nullptr;
  for (bool ellipse : {false, true}) {
    auto& program = r->widgets_[ellipse ? 1 : 0];
    program = GlProgram::Create(ellipse ? "round widget" : "widget", shaders::kUiVertex,
                                shaders::UiFragment(ellipse).c_str(), error);
    if (!program) return nullptr;
    program->Use();
    glUniform1i(program->Uniform("uTexture"), kTextureUnit);
  }

  // Has to match the side MakeDepthMap allocates, because DrawShadowMap reallocates only when the
  // wanted side differs from this value.
  r->mapSide_ = kDepthMapStep;
  if (!MakeDepthMap(r->shadowMap_, r->shadowFbo_, true) || !MakeDepthMap(r->keptMap_, r->keptFbo_, false)) {
    error = "the shadow map framebuffer is incomplete";
    return nullptr;
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);

  glGenVertexArrays(1, &r->dynamicVao_);
  glGenBuffers(1, &r->dynamicVbo_);
  glGenBuffers(1, &r->dynamicIbo_);
  r->resources_ = std::make_unique<GlResources>();
  return r;
}

// The context that created these objects must be current here, as the GL names are deleted in
// whichever context is current.
GlRenderer::~GlRenderer() {
  resources_.reset();
  scene_.reset();
  resolved_.reset();
  glDeleteFramebuffers(1, &shadowFbo_);
  glDeleteTextures(1, &shadowMap_);
  glDeleteFramebuffers(1, &keptFbo_);
  glDeleteTextures(1, &keptMap_);
  glDeleteVertexArrays(1, &dynamicVao_);
  glDeleteBuffers(1, &dynamicVbo_);
  glDeleteBuffers(1, &dynamicIbo_);
}

bool GlRenderer::SetSamples(int samples, std::string& error) {
  if (samples <= 1) {
    scene_.reset();
    return true;
  }
  // The 16 x 16 size is only a start when there is no target yet; Render resizes it to the view. A
  // failed request leaves the previous target in use, and a context that offers one sample leads
  // to direct drawing.
  const int w = scene_ ? scene_->Width() : 16, h = scene_ ? scene_->Height() : 16;
  auto scene = GlFramebuffer::Create(w, h, samples, error);
  if (!scene) return false;
  scene_ = scene->Samples() > 1 ? std::move(scene) : nullptr;
  return true;
}

int GlRenderer::Samples() const { return scene_ ? scene_->Samples() : 1; }

void GlRenderer::Render(const RenderList& list) {
  resources_->BeginFrame();
  GLint boundTarget = 0;
  // The caller chooses the destination by binding it beforehand. It is remembered because the
  // shadow pass and the multisampled target replace the binding.
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &boundTarget);
  const auto target = static_cast<GLuint>(boundTarget);
  // A zero size, as a minimised window may report, becomes 1 so that the aspect ratio below never
  // divides by zero.
  const int w = std::max(list.width, 1), h = std::max(list.height, 1);
  bool multisampled = scene_ && list.hasCamera;
  if (multisampled && (scene_->Width() != w || scene_->Height() != h)) {
    std::string error;
    if (!scene_->Resize(w, h, error)) {
      Log::Error("the 3D view is drawn without multisampling: " + error);
      scene_.reset();
      multisampled = false;
    }
  }
  const GLuint sceneTarget = multisampled ? scene_->Id() : target;
  glBindFramebuffer(GL_FRAMEBUFFER, sceneTarget);
  glViewport(0, 0, w, h);
  // Clearing obeys the scissor and the write masks, so they are opened first; otherwise parts of
  // the previous frame could survive.
  glDisable(GL_SCISSOR_TEST);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glDepthMask(GL_TRUE);
  glStencilMask(0xFF);
  const Rgba& clear = list.camera.clearColor;
  glClearColor(clear.r, clear.g, clear.b, 1.0f);
  glClearDepthf(1.0f);
  glClearStencil(0);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
  glFrontFace(GL_CW);  // see Mesh: triangles run clockwise on screen when seen from the front

  if (list.hasCamera) {
    Frame f;
    f.view = list.camera.View();
    f.projection = list.camera.Projection(static_cast<float>(w) / static_cast<float>(h));
    f.viewProj = f.projection * f.view;
    f.cameraPosition = list.camera.position;
    f.cameraRotation = list.camera.rotation;
    f.viewport = {static_cast<float>(w), static_cast<float>(h)};
    f.lighting = &list.lighting;

    std::vector<Prepared> draws;
    draws.reserve(list.meshes.size());
    for (const MeshDraw& d : list.meshes) {
      if (!d.mesh) continue;
      const GpuMesh* gpu = resources_->Mesh(*d.mesh);
      if (!gpu) continue;
      // A negative sub-mesh stands for the whole index buffer.
      SubMesh range = d.subMesh < 0 ? SubMesh{0, static_cast<std::uint32_t>(d.mesh->indices.size())}
                                    : d.mesh->GetSubMesh(d.subMesh);
      if (range.indexCount == 0) continue;
      Bounds world = Transform(gpu->bounds, d.model);
      float depth = Vec3::Dot(world.Center() - f.cameraPosition, f.cameraRotation * Vec3::Forward());
      // Draws outside the view are kept with visible set to false, because a mesh behind the
      // camera can still throw its shadow into the picture.
      draws.push_back({&d, gpu, range, world, depth, InView(world, f.viewProj), Determinant3(d.model) < 0});
    }

    ShadowPass(f, draws);
    // The shadow pass may have left its own framebuffer and viewport bound.
    glBindFramebuffer(GL_FRAMEBUFFER, sceneTarget);
    glViewport(0, 0, w, h);

    std::vector<const Prepared*> opaque, transparent;
    for (const Prepared& p : draws) {
      if (!p.visible || !IsSurface(*p.draw)) continue;
      (p.draw->transparent ? transparent : opaque).push_back(&p);
    }
    // Near surfaces first, so that the depth test spares the shading of what they hide.
    // Transparent ones go far to near because blending depends on order, and the stable sort keeps
    // list order at equal depth, which avoids flicker.
    std::sort(opaque.begin(), opaque.end(), [](const Prepared* a, const Prepared* b) { return a->depth < b->depth; });
    std::stable_sort(transparent.begin(), transparent.end(),
                     [](const Prepared* a, const Prepared* b) { return a->depth > b->depth; });
    SurfacePass(f, opaque, false);
    // Placed between the two surface passes so that transparent surfaces blend over the gradient
    // and not over the clear colour.
    BackgroundPass(list);
    SurfacePass(f, transparent, true);
    ParticlePass(f, list);
    OutlinePass(f, draws);
    if (multisampled) {
      ResolveScene(target);
      glBindFramebuffer(GL_FRAMEBUFFER, target);
      glViewport(0, 0, w, h);
    }
  }
  UiPass(list);

  glBindVertexArray(0);
  glDisable(GL_BLEND);
  glDisable(GL_STENCIL_TEST);
  glDepthMask(GL_TRUE);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
}

// The program and its uniforms must be set before this call. A mirrored matrix reverses the
// winding on screen, so the front face is switched to match and culling keeps removing the back.
// The index start is turned into bytes: index 6 is offset 24.
void GlRenderer::DrawMesh(const Prepared& p) {
  glBindVertexArray(p.gpu->vao);
  glFrontFace(p.mirrored ? GL_CCW : GL_CW);
  glDrawElements(
      GL_TRIANGLES, static_cast<GLsizei>(p.range.indexCount), GL_UNSIGNED_INT,
      reinterpret_cast<const void*>(static_cast<std::uintptr_t>(p.range.indexStart) * sizeof(std::uint32_t)));
}

// ---- shadow pass ----

void GlRenderer::ShadowPass(Frame& f, const std::vector<Prepared>& draws) {
  // Every early return below leaves this false, and SurfacePass then uses the lit variant without
  // shadows. The pass bounds casters and receivers in the light's view, fits a square box to their
  // overlap, and hands that box to DrawShadowMap.
  f.shadows = false;
  const RenderLighting& light = *f.lighting;
  if (!light.shadows || light.intensity <= 0) return;
  Vec3 dir = light.direction.Normalized();
  if (dir.SqrMagnitude() == 0) return;
  // The light's box in its own view: across the light it covers where a caster can shade a
  // visible receiver (both lie there); along the light every caster and receiver. A floor that
  // only casts, or casters off to the side, do not widen it.
  const Mat4 lightView = Mat4::View({}, Quat::LookRotation(dir));
  Bounds casters, receivers;
  bool anyCaster = false, anyReceiver = false;
  for (const Prepared& p : draws) {
    const MeshDraw& d = *p.draw;
    // Casters count wherever they are, but receivers only when visible, since a shadow on an
    // unseen surface would enlarge the box for nothing.
    const bool casts = IsSurface(d) && !d.transparent && d.castShadows;
    const bool receives = d.shader == MaterialShader::Lit && d.receiveShadows && p.visible;
    if (!casts && !receives) continue;
    const Bounds b = Transform(p.world, lightView);
    if (casts) {
      casters = anyCaster ? Union(casters, b) : b;
      anyCaster = true;
    }
    if (receives) {
      receivers = anyReceiver ? Union(receivers, b) : b;
      anyReceiver = true;
    }
  }
  if (!anyCaster || !anyReceiver) return;
  // The overlap of the two boxes across the light: casters from 0 to 10 and receivers from 6 to 20
  // leave 6 to 10.
  Vec2 min{std::max(casters.min.x, receivers.min.x), std::max(casters.min.y, receivers.min.y)};
  Vec2 max{std::min(casters.max.x, receivers.max.x), std::min(casters.max.y, receivers.max.y)};
  if (min.x >= max.x || min.y >= max.y) return;  // no caster stands over a visible receiver
  // Square texels the size the filter needs for the soft edge (it brightens over about 2.5
  // texels), so that the edge has the same width in the world whatever the box covers: fewer
  // texels (a smaller part of the map drawn) for a small box, coarser ones where the map is
  // too small.
  const float texel = kShadowSoftness / 2.5f;
  const float margin = 6 * texel;  // the filter's reach and the fade at the border
  // The box snaps outwards to a coarse grid of whole texels: a caster moving inside it (the
  // arm) leaves it, and so the kept map of the settled casters, as it was.
  const float step = kShadowSnapTexels * texel;
  // Both round away from the box for negative values too: with a step of 2, down(-0.5) is -2 and
  // up(3.1) is 4.
  auto down = [step](float v) { return std::floor(v / step) * step; };
  auto up = [step](float v) { return std::ceil(v / step) * step; };
  min = {down(min.x - margin), down(min.y - margin)};
  max = {up(max.x + margin), up(max.y + margin)};
  const float side = std::max(max.x - min.x, max.y - min.y);
  // The longer side sets a square, so texels are square in the world. A side of 10 with texels of
  // 0.02 asks for 500 texels; beyond the map's limit the count is clamped and each texel covers
  // more.
  f.shadowSize = std::clamp(static_cast<int>(std::lround(side / texel)), 16, kShadowMapSize);
  const float nearZ = down(std::min(casters.min.z, receivers.min.z) - margin);
  const float farZ = up(std::max(casters.max.z, receivers.max.z) + margin);
  f.lightViewProj = Mat4::Orthographic(min.x, min.x + side, min.y, min.y + side, nearZ, farZ) * lightView;
  // Depth (0..1 across the box) of one texel in the world: the bias scales with it.
  f.shadowTexelDepth = side / static_cast<float>(f.shadowSize) / (farZ - nearZ);
  f.shadows = true;
  DrawShadowMap(f, draws);
}

void GlRenderer::DrawShadowMap(const Frame& f, const std::vector<Prepared>& draws) {
  // Keeps two depth maps: one with the casters that have settled, and the one surfaces sample,
  // which is a copy of it with the moving casters drawn on top. The filter below repeats the
  // caster test of ShadowPass and must stay in step with it, or casters would fall outside the
  // fitted box.
  casterPoses_.clear();
  casterDraws_.clear();
  for (const Prepared& p : draws) {
    const MeshDraw& d = *p.draw;
    if (!IsSurface(d) || d.transparent || !d.castShadows) continue;
    // Carries what shapes a caster's depth: the mesh, its revision, the index range and the
    // matrix. Both vectors grow together, so index i means the same caster in casters_ and in
    // casterDraws_.
    casterPoses_.push_back({d.mesh->Id(), d.mesh->Revision(), p.range, d.model});
    casterDraws_.push_back(&p);
  }
  std::uint64_t boxKey = 1469598103934665603ull;
  const auto* bytes = reinterpret_cast<const unsigned char*>(f.lightViewProj.m.data());
  // Mixes the bytes of the light matrix in order into one number. An unchanged box gives the same
  // key each frame, while a moved box or a turned light almost surely gives another.
  for (std::size_t i = 0; i < sizeof(float) * 16; ++i) boxKey = (boxKey ^ bytes[i]) * 1099511628211ull;
  casters_.Update(casterPoses_, boxKey);
  const bool stale = casters_.KeptMapStale();
  if (!stale && !casters_.AnyMoving()) return;  // the map of the last frame holds

  // The part of the map in use and the filter's reach past it; the rest stays cleared (lit).
  const int used = std::min(f.shadowSize + 4, kShadowMapSize);
  // The maps' textures only as large as the part in use: a smaller target costs llvmpipe less
  // to clear and to bin. A new size changes the box too, so both maps are redrawn below.
  const int side = std::min((used + kDepthMapStep - 1) / kDepthMapStep * kDepthMapStep, kShadowMapSize);
  // The side is rounded up to the step: a shadow size of 300 uses 304 texels and gets a 384
  // texture, if the limit allows. Reallocating discards the contents of both maps.
  if (side != mapSide_) {
    mapSide_ = side;
    for (unsigned texture : {shadowMap_, keptMap_}) {
      glBindTexture(GL_TEXTURE_2D, texture);
      AllocateDepth(side);
    }
  }
  glDepthMask(GL_TRUE);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);  // thin shapes (planes, quads) cast from either side
  glEnable(GL_POLYGON_OFFSET_FILL);
  // Pushes the stored depths slightly away from the light, more on steep slopes, so that surfaces
  // do not shade themselves through rounding.
  glPolygonOffset(1.5f, 3.0f);
  depth_->Use();
  SetMat4(*depth_, "uLightViewProj", f.lightViewProj);
  auto drawCasters = [&](bool settled) {
    for (std::size_t i = 0; i < casterDraws_.size(); ++i) {
      if (casters_.Settled(i) != settled) continue;
      SetMat4(*depth_, "uModel", casterDraws_[i]->draw->model);
      DrawMesh(*casterDraws_[i]);
    }
  };
  // The kept map is redrawn only when it is stale, so settled casters cost nothing but a copy in
  // the other frames.
  if (stale && casters_.AnySettled()) {
    glBindFramebuffer(GL_FRAMEBUFFER, keptFbo_);
    glClear(GL_DEPTH_BUFFER_BIT);
    glViewport(0, 0, f.shadowSize, f.shadowSize);
    drawCasters(true);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
  if (stale) glClear(GL_DEPTH_BUFFER_BIT);  // all of it: the box may have shrunk
  // The copy overwrites the used part of the sampled map, which also removes the moving casters of
  // the last frame, so no separate clear is needed.
  if (casters_.AnySettled()) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, keptFbo_);
    glBlitFramebuffer(0, 0, used, used, 0, 0, used, used, GL_DEPTH_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, shadowFbo_);
  } else if (!stale) {
    // With nothing settled there is no copy to overwrite the old casters, so the used part is
    // cleared instead. The scissor confines the clear, which ignores the viewport.
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 0, used, used);
    glClear(GL_DEPTH_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
  }
  glViewport(0, 0, f.shadowSize, f.shadowSize);
  // Moving casters go on top of the copied depths; the depth test keeps whichever is nearer to the
  // light.
  drawCasters(false);
  glDisable(GL_POLYGON_OFFSET_FILL);
}

// ---- surface passes ----

void GlRenderer::UseSurface(const Frame& f, int variant, unsigned& ready) {
  // Uniforms live in the program, so the frame-wide ones are sent once per variant and pass. The
  // caller's mask remembers which are done: variant 2 sets the bit with value 4, and later
  // switches back to it only bind the program.
  GlProgram& s = *surfaces_[variant];
  s.Use();
  if (ready & (1u << variant)) return;
  ready |= 1u << variant;
  const RenderLighting& light = *f.lighting;
  SetMat4(s, "uViewProj", f.viewProj);
  SetMat4(s, "uLightViewProj", f.lightViewProj);
  SetVec3(s, "uLightDir", light.direction.Normalized());
  SetVec3(s, "uLightColor", Vec3{light.color.r, light.color.g, light.color.b} * light.intensity);
  SetVec3(s, "uAmbient", {light.ambient.r, light.ambient.g, light.ambient.b});
  SetVec3(s, "uCameraPos", f.cameraPosition);
  // The drawn part and the texture differ in size, so both are passed: the side in use, and the
  // factor from texels to texture coordinates. Texel 300 of a 384 texture lies at about 0.78.
  glUniform2f(s.Uniform("uShadowSize"), static_cast<float>(f.shadowSize), 1.0f / static_cast<float>(mapSide_));
  glUniform1f(s.Uniform("uShadowTexelDepth"), f.shadowTexelDepth);
}

void GlRenderer::SurfacePass(Frame& f, const std::vector<const Prepared*>& draws, bool transparent) {
  if (draws.empty()) return;
  glActiveTexture(GL_TEXTURE0 + kShadowUnit);
  glBindTexture(GL_TEXTURE_2D, shadowMap_);

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  if (transparent) {
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Transparent surfaces are tested against depth but do not write it, so one of them never cuts
    // away another that is drawn later.
    glDepthMask(GL_FALSE);
  } else {
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
  }

  unsigned ready = 0;  // variants whose frame uniforms are set
  int current = -1;
  for (const Prepared* p : draws) {
    const MeshDraw& d = *p->draw;
    // A receiver falls back to the plain lit variant in frames where ShadowPass made no map, so a
    // leftover map is never sampled.
    const int variant = d.shader != MaterialShader::Lit ? kUnlitSurface
                        : f.shadows && d.receiveShadows ? kShadowedSurface
                                                        : kLitSurface;
    if (variant != current) UseSurface(f, variant, ready);
    current = variant;
    GlProgram& s = *surfaces_[variant];
    SetMat4(s, "uModel", d.model);
    auto nm = d.model.NormalMatrix();
    glUniformMatrix3fv(s.Uniform("uNormalMat"), 1, GL_FALSE, nm.data());
    Rgba c = d.color;
    // Opaque draws write full alpha whatever the material holds.
    if (!transparent) c.a = 1;
    SetColor(s, "uColor", c);

    unsigned tex = d.texture.empty() ? 0 : resources_->Texture(d.texture);
    glActiveTexture(GL_TEXTURE0 + kTextureUnit);
    // White leaves the material colour unchanged when multiplied, and stands in both for draws
    // without a texture and for a lookup that returns 0.
    glBindTexture(GL_TEXTURE_2D, tex ? tex : resources_->White());
    glActiveTexture(GL_TEXTURE0 + kPaintUnit);
    glUniform1i(s.Uniform("uPainted"), d.paint ? 1 : 0);
    if (d.paint) {
      glBindTexture(GL_TEXTURE_3D, resources_->Paint(*d.paint));
      const Bounds& b = d.paint->GridBounds();
      Vec3 size = b.Size();
      SetVec3(s, "uPaintMin", b.min);
      // The inverse size maps a point in the grid's bounds to 0..1 per axis: from -1 to 1, the
      // point 0 gives (0 + 1) * 0.5 = 0.5.
      SetVec3(s, "uPaintInvSize", {1.0f / size.x, 1.0f / size.y, 1.0f / size.z});
    } else {
      // Something is bound even without paint, so that the previous mesh's paint does not stay on
      // the unit.
      glBindTexture(GL_TEXTURE_3D, resources_->NoPaint());
      SetVec3(s, "uPaintMin", {});
      SetVec3(s, "uPaintInvSize", {});
    }
    DrawMesh(*p);
  }
  glDepthMask(GL_TRUE);
}

// ---- particles ----

void GlRenderer::ParticlePass(Frame& f, const RenderList& list) {
  if (list.particles.empty()) return;
  // Particles are squares spanned by the camera's right and up axes, so they face the view at any
  // rotation. The corner pairs are scaled by half the size, which makes size the full width.
  Vec3 forward = f.cameraRotation * Vec3::Forward();
  Vec3 right = f.cameraRotation * Vec3::Right();
  Vec3 up = f.cameraRotation * Vec3::Up();
  std::vector<const ParticleDraw*> order;
  order.reserve(list.particles.size());
  for (const ParticleDraw& p : list.particles) order.push_back(&p);
  // Farthest first along the view axis, as blending needs, since all particles go into one draw
  // call.
  std::sort(order.begin(), order.end(), [&](const ParticleDraw* a, const ParticleDraw* b) {
    return Vec3::Dot(a->position - f.cameraPosition, forward) > Vec3::Dot(b->position - f.cameraPosition, forward);
  });
  scratch_.clear();
  scratchIndices_.clear();
  constexpr float kCorners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
  for (const ParticleDraw* p : order) {
    // A vertex takes 9 floats: position, corner and colour. The third particle finds 72 floats in
    // the vector, so its first vertex is number 8.
    auto base = static_cast<unsigned>(scratch_.size() / 9);
    for (const auto& c : kCorners) {
      Vec3 v = p->position + (right * c[0] + up * c[1]) * (p->size * 0.5f);
      scratch_.insert(scratch_.end(), {v.x, v.y, v.z, c[0], c[1], p->color.r, p->color.g, p->color.b, p->color.a});
    }
    scratchIndices_.insert(scratchIndices_.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
  }
  particle_->Use();
  SetMat4(*particle_, "uViewProj", f.viewProj);
  // The vertex array comes first, because the index buffer binding is stored in whichever vertex
  // array is bound.
  glBindVertexArray(dynamicVao_);
  glBindBuffer(GL_ARRAY_BUFFER, dynamicVbo_);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, dynamicIbo_);
  UploadScratch();
  Layout({3, 2, 4});
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(scratchIndices_.size()), GL_UNSIGNED_INT, nullptr);
  glDepthMask(GL_TRUE);
}

// ---- outlines ----

void GlRenderer::OutlinePass(Frame& f, const std::vector<Prepared>& draws) {
  // Works in two rounds over the stencil that Render cleared to 0: masks write 1 over the objects,
  // then fills draw only where no 1 stands. All masks come before any fill, so the outline of one
  // object does not run across another masked one.
  bool anyFill = false;
  for (const Prepared& p : draws)
    anyFill |= p.draw->shader == MaterialShader::OutlineFill && p.draw->outlineWidth > 0 && p.draw->color.a > 0;
  if (!anyFill) return;
  GlProgram& o = *outline_;
  o.Use();
  SetMat4(o, "uViewProj", f.viewProj);
  glUniform2f(o.Uniform("uViewport"), f.viewport.x, f.viewport.y);
  glEnable(GL_STENCIL_TEST);
  glStencilMask(0xFF);
  glDisable(GL_CULL_FACE);
  glDepthMask(GL_FALSE);

  // Masks: mark every outlined object's own pixels so that no fill covers them.
  glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
  // Without the depth test the parts of an object behind others are masked as well, which keeps a
  // fill that ignores depth out of the object's own shape.
  glDisable(GL_DEPTH_TEST);
  glStencilFunc(GL_ALWAYS, 1, 0xFF);
  glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
  glUniform1f(o.Uniform("uWidth"), 0.0f);
  for (const Prepared& p : draws) {
    if (p.draw->shader != MaterialShader::OutlineMask) continue;
    SetMat4(o, "uModel", p.draw->model);
    auto nm = p.draw->model.NormalMatrix();
    glUniformMatrix3fv(o.Uniform("uNormalMat"), 1, GL_FALSE, nm.data());
    DrawMesh(p);
  }

  // Fills: the grown shells, where no mask is.
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glStencilFunc(GL_NOTEQUAL, 1, 0xFF);
  glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  for (const Prepared& p : draws) {
    const MeshDraw& d = *p.draw;
    if (d.shader != MaterialShader::OutlineFill || d.outlineWidth <= 0 || d.color.a <= 0) continue;
    if (d.outlineMode == OutlineMode::All) {
      glDisable(GL_DEPTH_TEST);
    } else {
      glEnable(GL_DEPTH_TEST);
      // The depth buffer holds the opaque scene. A shell at depth 0.6 behind a wall at 0.4 passes
      // GL_GREATER and shows for HiddenOnly, while GL_LEQUAL rejects it.
      glDepthFunc(d.outlineMode == OutlineMode::VisibleOnly ? GL_LEQUAL : GL_GREATER);
    }
    SetMat4(o, "uModel", d.model);
    auto nm = d.model.NormalMatrix();
    glUniformMatrix3fv(o.Uniform("uNormalMat"), 1, GL_FALSE, nm.data());
    glUniform1f(o.Uniform("uWidth"), d.outlineWidth);
    SetColor(o, "uColor", d.color);
    DrawMesh(p);
  }
  glDisable(GL_STENCIL_TEST);
  glDepthMask(GL_TRUE);
}

// ---- background ----

void GlRenderer::BackgroundPass(const RenderList& list) {
  if (list.camera.gradientBottom.a <= 0) return;  // the clear colour is the background
  const Rgba top = list.camera.clearColor, bottom = list.camera.gradientBottom;
  // Drawn after the opaque surfaces: the depth test leaves only the pixels they did not cover.
  scratch_.clear();
  const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
  for (const auto& c : corners) {
    // The upper two corners take the clear colour and the lower two the gradient colour;
    // interpolation between them makes the vertical blend.
    const Rgba& k = c[1] > 0 ? top : bottom;
    scratch_.insert(scratch_.end(), {c[0], c[1], k.r, k.g, k.b, 1});
  }
  scratchIndices_.assign({0, 1, 2, 0, 2, 3});
  background_->Use();
  glBindVertexArray(dynamicVao_);
  glBindBuffer(GL_ARRAY_BUFFER, dynamicVbo_);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, dynamicIbo_);
  UploadScratch();
  Layout({2, 4});
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDisable(GL_CULL_FACE);
  glDisable(GL_BLEND);
  glDepthMask(GL_FALSE);
  glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_INT, nullptr);
  glDepthMask(GL_TRUE);
}

void GlRenderer::ResolveScene(GLuint target) {
  const int w = scene_->Width(), h = scene_->Height();
  // Once the intermediate target exists, an earlier direct resolve has failed, so the attempt is
  // not repeated in later frames.
  if (!resolved_) {
    // A resolving blit needs the target's colour format to be the view's (RGBA8); a window's
    // may differ. Then the view goes through a target of that format and a plain copy.
    for (int i = 0; i < 16 && glGetError() != GL_NO_ERROR; ++i) {
    }  // earlier errors, so that the check below sees the blit's own (bounded: a lost context)
    scene_->ResolveInto(target);
    if (glGetError() == GL_NO_ERROR) return;
    std::string error;
    resolved_ = GlFramebuffer::Create(w, h, 1, error);
    if (!resolved_) {
      Log::Error("the multisampled 3D view cannot be shown, drawn without multisampling now: " + error);
      // Dropping the target makes Render draw directly from the next frame on; the 3D view of this
      // frame is lost.
      scene_.reset();
      return;
    }
    Log::Warning("this framebuffer takes no resolving blit: the 3D view goes through one more copy");
  }
  if (resolved_->Width() != w || resolved_->Height() != h) {
    std::string error;
    if (!resolved_->Resize(w, h, error)) Log::Error("the 3D view is not shown: " + error);
  }
  // Two steps: the samples are averaged between matching formats, then the single-sample result is
  // copied to the real target.
  scene_->ResolveInto(resolved_->Id());
  resolved_->ResolveInto(target);
}

// ---- widgets ----

void GlRenderer::UiPass(const RenderList& list) {
  if (list.ui.empty()) return;
  for (auto& program : widgets_) {
    program->Use();
    glUniform2f(program->Uniform("uViewport"), static_cast<float>(std::max(list.width, 1)),
                static_cast<float>(std::max(list.height, 1)));
  }
  glBindVertexArray(dynamicVao_);
  glBindBuffer(GL_ARRAY_BUFFER, dynamicVbo_);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, dynamicIbo_);
  // The pointers refer to the buffer object and not to its present contents, so one setup serves
  // every upload in this pass.
  Layout({2, 2, 4, 2});
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDepthMask(GL_FALSE);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glActiveTexture(GL_TEXTURE0 + kTextureUnit);

  unsigned batchTexture = 0;
  bool batchCoverage = false, batchEllipse = false;
  scratch_.clear();
  scratchIndices_.clear();
  // Draws the quads gathered so far with the batch's texture and flags, then empties the vectors.
  // An empty batch does nothing, which covers the first call of use.
  auto flush = [&] {
    if (scratchIndices_.empty()) return;
    GlProgram& u = *widgets_[batchEllipse ? 1 : 0];
    u.Use();
    glBindTexture(GL_TEXTURE_2D, batchTexture);
    glUniform1i(u.Uniform("uCoverage"), batchCoverage ? 1 : 0);
    UploadScratch();
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(scratchIndices_.size()), GL_UNSIGNED_INT, nullptr);
    scratch_.clear();
    scratchIndices_.clear();
  };
  auto use = [&](unsigned texture, bool coverage, bool ellipse) {
    // The flush has to precede the assignments, because the waiting quads belong to the old state.
    // Batches follow list order so that later widgets cover earlier ones: a panel, two glyphs of
    // one face and another panel make three draw calls.
    if (texture != batchTexture || coverage != batchCoverage || ellipse != batchEllipse) flush();
    batchTexture = texture;
    batchCoverage = coverage;
    batchEllipse = ellipse;
  };
  // Corners bottom-left, bottom-right, top-right, top-left; uv given per corner.
  auto quad = [&](Vec2 min, Vec2 max, const Vec2(&uv)[4], Rgba c) {
    // A widget vertex takes 10 floats: position, texture coordinate, colour and the corner within
    // the shape.
    auto base = static_cast<unsigned>(scratch_.size() / 10);
    const Vec2 pos[4] = {{min.x, min.y}, {max.x, min.y}, {max.x, max.y}, {min.x, max.y}};
    constexpr float kShape[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    for (int i = 0; i < 4; ++i)
      scratch_.insert(scratch_.end(),
                      {pos[i].x, pos[i].y, uv[i].x, uv[i].y, c.r, c.g, c.b, c.a, kShape[i][0], kShape[i][1]});
    scratchIndices_.insert(scratchIndices_.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
  };

  for (const UiDraw& d : list.ui) {
    if (!d.runs.empty()) {
      const Font* regular = resources_->Regular();
      if (!regular) continue;
      for (const GlyphQuad& g : LayoutText(d.runs, d.rect, d.text, *regular, resources_->Bold())) {
        use(resources_->FontAtlas(g.face), true, false);
        // The atlas has v running down, so the bottom corners of the quad take uvMax.y and the top
        // ones uvMin.y; otherwise the letters would stand on their heads.
        const Vec2 uv[4] = {
            {g.uvMin.x, g.uvMax.y}, {g.uvMax.x, g.uvMax.y}, {g.uvMax.x, g.uvMin.y}, {g.uvMin.x, g.uvMin.y}};
        // The widget's alpha fades its text along with each run's own alpha, while its red, green
        // and blue do not tint the letters.
        quad(g.min, g.max, uv, {g.color.r, g.color.g, g.color.b, g.color.a * d.color.a});
      }
      continue;
    }
    if (d.color.a <= 0) continue;
    unsigned tex = d.texture.empty() ? 0 : resources_->Texture(d.texture);
    use(tex ? tex : resources_->White(), false, d.shape == UiShape::Ellipse);
    const Vec2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    quad(d.rect.min, d.rect.max, uv, d.color);
  }
  // The last batch has no following change of state to send it out.
  flush();
  glDepthMask(GL_TRUE);
}

// Fills the buffers currently bound, so the caller binds the dynamic vertex array and both buffers
// first. Respecifying the whole storage each time lets the driver keep the old data for draws
// still in progress instead of waiting for them.
void GlRenderer::UploadScratch() {
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(scratch_.size() * sizeof(float)), scratch_.data(),
               GL_STREAM_DRAW);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(scratchIndices_.size() * sizeof(unsigned)),
               scratchIndices_.data(), GL_STREAM_DRAW);
}

}  // namespace rg

/*
 * Uploads meshes, paint volumes, image files and font atlases to GL on first request and hands
 * back cached results afterwards. Meshes and paint volumes are cached by id with the revision last
 * uploaded, so a changed revision triggers a new upload. Each request stamps such an entry with
 * the current frame, and BeginFrame advances that counter and releases entries whose stamp is too
 * old. Image textures stay until destruction, and font atlases until fonts are loaded again. A
 * current GL context is needed throughout, destruction included.
 */
#include "platform/render/gl/GlResources.h"

#include <cmath>
#include <vector>

#include "platform/core/Log.h"
#include "platform/render/gl/GlApi.h"
#include "platform/render/image/PixelImage.h"

namespace rg {

namespace {

/// Frames a mesh or paint volume may go undrawn before its GPU copy is released.
constexpr std::uint64_t kKeepFrames = 600;
// Position 3, normal 3, texture coordinates 2 and smoothed normal 3. The insert, offsets and sizes
// in GlResources::Mesh must change together with this.
constexpr int kFloatsPerVertex = 11;

/// Normals averaged over the vertices that share a position (hard edges made soft).
std::vector<Vec3> SmoothNormals(const rg::Mesh& mesh) {
  struct Key {
    long long x, y, z;
    bool operator==(const Key&) const = default;
  };
  struct KeyHash {
    std::size_t operator()(const Key& k) const {
      return static_cast<std::size_t>(k.x * 73856093LL ^ k.y * 19349663LL ^ k.z * 83492791LL);
    }
  };
  // Rounding to a ten-thousandth of a unit lets nearly equal positions share a key: 0.5 and
  // 0.50001 both give 5000.
  auto keyOf = [](Vec3 p) { return Key{std::llround(p.x * 1e4f), std::llround(p.y * 1e4f), std::llround(p.z * 1e4f)}; };
  std::unordered_map<Key, Vec3, KeyHash> sums;
  for (std::size_t i = 0; i < mesh.positions.size(); ++i) {
    Vec3& s = sums[keyOf(mesh.positions[i])];
    // Every vertex counts equally, whatever the size of its faces. A cube corner with normals
    // along x, y and z sums to (1, 1, 1), which normalizes to about 0.577 on each axis.
    s += mesh.normals[i];
  }
  std::vector<Vec3> out(mesh.positions.size());
  for (std::size_t i = 0; i < mesh.positions.size(); ++i) {
    Vec3 n = sums[keyOf(mesh.positions[i])].Normalized();
    // Opposite normals, as on the two sides of a thin sheet, can cancel to zero; the vertex then
    // keeps its own normal. The comparison is false for NaN as well.
    out[i] = n.SqrMagnitude() > 0 ? n : mesh.normals[i];
  }
  return out;
}

// Expects tightly packed 8-bit channels, and leaves the new texture bound to GL_TEXTURE_2D.
unsigned MakeTexture2D(int w, int h, GLenum internal, GLenum format, const void* data, bool mipmaps) {
  GLuint t = 0;
  glGenTextures(1, &t);
  glBindTexture(GL_TEXTURE_2D, t);
  // The default alignment of 4 would misread single-channel rows whose width is not a multiple of
  // 4: a 5-texel row would be taken as 8 bytes.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(internal), w, h, 0, format, GL_UNSIGNED_BYTE, data);
  // A mipmap filter on a texture with only level 0 would make it incomplete, so it is chosen only
  // when the levels are generated below.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, mipmaps ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  if (mipmaps) glGenerateMipmap(GL_TEXTURE_2D);
  return t;
}

}  // namespace

GlResources::GlResources() {
  const std::uint8_t white[4] = {255, 255, 255, 255};
  white_ = MakeTexture2D(1, 1, GL_RGBA8, GL_RGBA, white, false);
  const std::uint8_t clear[4] = {0, 0, 0, 0};
  glGenTextures(1, &noPaint_);
  glBindTexture(GL_TEXTURE_3D, noPaint_);
  glTexImage3D(GL_TEXTURE_3D, 0, GL_RGBA8, 1, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, clear);
  // The default minifying filter expects mipmaps, which this single-level texture lacks.
  glTexParameteri(GL_TEXTURE_3D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_3D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
}

GlResources::~GlResources() {
  for (auto& [id, m] : meshes_) {
    glDeleteVertexArrays(1, &m.vao);
    glDeleteBuffers(1, &m.vbo);
    glDeleteBuffers(1, &m.ibo);
  }
  for (auto& [id, p] : paints_) glDeleteTextures(1, &p.texture);
  for (auto& [path, t] : textures_)
    if (t) glDeleteTextures(1, &t);
  // Either slot may be 0, which glDeleteTextures ignores.
  glDeleteTextures(2, fontTextures_);
  glDeleteTextures(1, &white_);
  glDeleteTextures(1, &noPaint_);
}

// Sweeps only on every 60th frame, so release can come later than kKeepFrames: an entry last used
// in frame 1 survives frame 600 (age 599) and goes in frame 660. Pointers and texture names
// fetched earlier may be dead after this call.
void GlResources::BeginFrame() {
  ++frame_;
  if (frame_ % 60 != 0) return;
  for (auto it = meshes_.begin(); it != meshes_.end();) {
    if (frame_ - it->second.lastUsed > kKeepFrames) {
      glDeleteVertexArrays(1, &it->second.vao);
      glDeleteBuffers(1, &it->second.vbo);
      glDeleteBuffers(1, &it->second.ibo);
      it = meshes_.erase(it);
    } else {
      ++it;
    }
  }
  for (auto it = paints_.begin(); it != paints_.end();) {
    if (frame_ - it->second.lastUsed > kKeepFrames) {
      glDeleteTextures(1, &it->second.texture);
      it = paints_.erase(it);
    } else {
      ++it;
    }
  }
}

const GpuMesh* GlResources::Mesh(const rg::Mesh& mesh) {
  auto it = meshes_.find(mesh.Id());
  if (it != meshes_.end() && it->second.revision == mesh.Revision()) {
    it->second.lastUsed = frame_;
    // A zero vao marks a revision that failed validation, so the error is logged once instead of
    // at every request.
    return it->second.vao ? &it->second : nullptr;
  }
  GpuMesh& g = meshes_[mesh.Id()];
  g.revision = mesh.Revision();
  g.lastUsed = frame_;
  if (std::string why = mesh.Validate(); !why.empty()) {
    Log::Error(Log::Cat("mesh '", mesh.name, "' cannot be drawn: ", why));
    if (g.vao) {
      glDeleteVertexArrays(1, &g.vao);
      glDeleteBuffers(1, &g.vbo);
      glDeleteBuffers(1, &g.ibo);
    }
    // Zeroed names make the next valid revision generate new objects.
    g.vao = g.vbo = g.ibo = 0;
    return nullptr;
  }
  std::vector<Vec3> smooth = SmoothNormals(mesh);
  std::vector<float> data;
  data.reserve(mesh.positions.size() * kFloatsPerVertex);
  for (std::size_t i = 0; i < mesh.positions.size(); ++i) {
    Vec3 p = mesh.positions[i], n = mesh.normals[i], s = smooth[i];
    Vec2 uv = mesh.uvs.empty() ? Vec2{} : mesh.uvs[i];
    data.insert(data.end(), {p.x, p.y, p.z, n.x, n.y, n.z, uv.x, uv.y, s.x, s.y, s.z});
  }
  if (!g.vao) {
    glGenVertexArrays(1, &g.vao);
    glGenBuffers(1, &g.vbo);
    glGenBuffers(1, &g.ibo);
  }
  glBindVertexArray(g.vao);
  glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(), GL_STATIC_DRAW);
  // The index buffer binding is stored in the bound vertex array, so the array must be bound
  // first.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(std::uint32_t)),
               mesh.indices.data(), GL_STATIC_DRAW);
  const GLsizei stride = kFloatsPerVertex * sizeof(float);
  // Counted in floats: attribute 3, the smoothed normal, starts at float 8, byte 32 of a 44-byte
  // vertex.
  const int offsets[4] = {0, 3, 6, 8};
  const int sizes[4] = {3, 3, 2, 3};
  for (GLuint a = 0; a < 4; ++a) {
    glEnableVertexAttribArray(a);
    glVertexAttribPointer(a, sizes[a], GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(static_cast<std::uintptr_t>(offsets[a]) * sizeof(float)));
  }
  // Unbinding keeps later index buffer bindings from replacing this mesh's own.
  glBindVertexArray(0);
  g.bounds = mesh.ComputeBounds();
  return &g;
}

unsigned GlResources::Paint(const PaintVolume& paint) {
  GpuPaint& g = paints_[paint.Id()];
  g.lastUsed = frame_;
  if (g.texture && g.revision == paint.Revision()) return g.texture;
  bool fresh = g.texture == 0;
  if (fresh) glGenTextures(1, &g.texture);
  glBindTexture(GL_TEXTURE_3D, g.texture);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  if (fresh) {
    glTexImage3D(GL_TEXTURE_3D, 0, GL_RGBA8, paint.CellsX(), paint.CellsY(), paint.CellsZ(), 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, paint.Texels().data());
    glTexParameteri(GL_TEXTURE_3D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_3D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    for (GLenum wrap : {GL_TEXTURE_WRAP_S, GL_TEXTURE_WRAP_T, GL_TEXTURE_WRAP_R})
      glTexParameteri(GL_TEXTURE_3D, wrap, GL_CLAMP_TO_EDGE);
  } else {
    // Overwrites the existing storage, so a volume must keep its cell counts for as long as its id
    // is cached.
    glTexSubImage3D(GL_TEXTURE_3D, 0, 0, 0, 0, paint.CellsX(), paint.CellsY(), paint.CellsZ(), GL_RGBA,
                    GL_UNSIGNED_BYTE, paint.Texels().data());
  }
  g.revision = paint.Revision();
  return g.texture;
}

unsigned GlResources::Texture(const std::string& path) {
  auto it = textures_.find(path);
  if (it != textures_.end()) return it->second;
  ImageLoadResult r = ReadImageFile(path);
  unsigned t = 0;
  if (r.error.empty())
    t = MakeTexture2D(r.image.width, r.image.height, GL_RGBA8, GL_RGBA, r.image.rgba.data(), true);
  else
    Log::Error(Log::Cat("texture load error: ", r.error));
  // A failed load is stored as 0, so the file is neither read nor reported again.
  textures_.emplace(path, t);
  return t;
}

bool GlResources::LoadFonts(const std::string& regularPath, const std::string& boldPath, std::string& error) {
  // Set before loading, so that even a failed explicit load keeps EnsureFonts from trying the
  // defaults.
  fontsTried_ = true;
  auto regular = Font::Load(regularPath, error);
  if (!regular) return false;
  std::unique_ptr<Font> bold;
  if (!boldPath.empty()) {
    bold = Font::Load(boldPath, error);
    if (!bold) return false;
  }
  // Both faces have loaded by now; an earlier failure returns with the former fonts and atlases
  // untouched.
  glDeleteTextures(2, fontTextures_);
  fontTextures_[0] = fontTextures_[1] = 0;
  fonts_[0] = std::move(regular);
  fonts_[1] = std::move(bold);
  for (int i = 0; i < 2; ++i)
    if (fonts_[i])
      fontTextures_[i] = MakeTexture2D(fonts_[i]->AtlasWidth(), fonts_[i]->AtlasHeight(), GL_R8, GL_RED,
                                       fonts_[i]->Atlas().data(), true);
  return true;
}

void GlResources::EnsureFonts() {
  if (fontsTried_) return;
  std::string error;
  if (!LoadFonts(kDefaultFontPath, kDefaultBoldFontPath, error)) Log::Error("font load error: " + error);
}

const Font* GlResources::Regular() {
  EnsureFonts();
  return fonts_[0].get();
}

const Font* GlResources::Bold() {
  EnsureFonts();
  return fonts_[1].get();
}

unsigned GlResources::FontAtlas(int face) {
  EnsureFonts();
  // Face 1 without a bold font gets the regular atlas, so its glyphs must then come from Regular()
  // too. The result is 0 when no font has loaded.
  return fontTextures_[face == 1 && fonts_[1] ? 1 : 0];
}

}  // namespace rg

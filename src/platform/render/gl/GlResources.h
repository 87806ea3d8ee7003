#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "platform/mesh/Mesh.h"
#include "platform/mesh/PaintVolume.h"
#include "platform/render/gl/Font.h"

namespace rg {

/// A mesh in GPU buffers.
struct GpuMesh {
  unsigned vao = 0, vbo = 0, ibo = 0;
  std::uint64_t revision = 0;
  Bounds bounds;  // local
  std::uint64_t lastUsed = 0;
};

/// The GPU copies of what frames draw, made on first use and refreshed when their source
/// changes: meshes and paint volumes by id (dropped after some frames unused), textures by
/// file path, and the text faces. Needs a current GL context for its whole life.
class GlResources {
 public:
  GlResources();
  ~GlResources();
  GlResources(const GlResources&) = delete;
  GlResources& operator=(const GlResources&) = delete;

  /// Starts a frame: resources unused for a while are released.
  void BeginFrame();
  /// The uploaded copy of `mesh` (null, after one log line, for a mesh that fails to validate).
  const GpuMesh* Mesh(const rg::Mesh& mesh);
  /// The 3D texture of a paint volume, refreshed when it was painted since.
  unsigned Paint(const PaintVolume& paint);
  /// The texture of an image file, or 0 when it cannot be read (logged once per file).
  unsigned Texture(const std::string& path);
  /// A 1 x 1 white texture and a 1 x 1 x 1 unpainted volume, bound when a draw has none.
  unsigned White() const { return white_; }
  unsigned NoPaint() const { return noPaint_; }

  /// Loads the text faces (bold is optional); false with `error` naming the file.
  bool LoadFonts(const std::string& regularPath, const std::string& boldPath, std::string& error);
  /// The faces of `LoadFonts`, loading the default ones (DejaVu Sans) on first use; null
  /// when they cannot be read (logged once).
  const Font* Regular();
  const Font* Bold();
  /// The atlas texture of face 0 (regular) or 1 (bold).
  unsigned FontAtlas(int face);

 private:
  void EnsureFonts();

  struct GpuPaint {
    unsigned texture = 0;
    std::uint64_t revision = 0;
    std::uint64_t lastUsed = 0;
  };
  std::unordered_map<std::uint64_t, GpuMesh> meshes_;
  std::unordered_map<std::uint64_t, GpuPaint> paints_;
  std::unordered_map<std::string, unsigned> textures_;
  std::unique_ptr<Font> fonts_[2];
  unsigned fontTextures_[2] = {0, 0};
  bool fontsTried_ = false;
  unsigned white_ = 0, noPaint_ = 0;
  std::uint64_t frame_ = 0;
};

}  // namespace rg

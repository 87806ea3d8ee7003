#pragma once
#include <set>
#include <string>

#include "platform/codec/ContentFolder.h"
#include "platform/mesh/MeshLibrary.h"
#include "platform/render/gl/RenderList.h"

namespace rg {

class Scene;
class SceneNode;

/// Gathers what a scene shows into a frame's draw list: the main camera; the directional and
/// ambient lights (a default pair when the scene has no light at all); every active mesh
/// renderer with a mesh filter, one draw per material (material i draws sub-mesh i; materials
/// past the sub-meshes, such as outline passes, draw the whole mesh); and the widgets of
/// every canvas in drawing order, scaled from canvas units to pixels. Mesh and texture files
/// are content paths; each one that cannot be used is logged once, naming the file.
class RenderListBuilder {
 public:
  explicit RenderListBuilder(const ContentFolder* content = nullptr) : content_(content), meshes_(content) {}

  /// Fills `out` (cleared first) for a frame of `width` x `height` pixels.
  void Build(const Scene& scene, int width, int height, RenderList& out);
  /// How many mesh and texture files could not be used so far.
  std::size_t ErrorCount() const { return reported_.size(); }

  /// The local-to-world matrix of a node (its own and its ancestors' position, rotation, scale).
  static Mat4 WorldMatrix(const SceneNode& node);

 private:
  /// The file path of a content texture, or empty (after one log line) when it cannot be used.
  std::string TexturePath(const std::string& contentPath);
  void ReportOnce(const std::string& key, const std::string& message);

  const ContentFolder* content_;
  MeshLibrary meshes_;
  std::set<std::string> reported_;
};

}  // namespace rg

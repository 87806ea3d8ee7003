#pragma once
#include <cstdint>

#include "common/TransformStart.h"
#include "platform/core/Ref.h"
#include "platform/math/Vec3.h"
#include "platform/scene/Component.h"
#include "platform/scene/SceneNode.h"

namespace rg {

/// A surface the arm's target rests on and slides over: a flat panel or a spherical shell.
/// Its node needs a collider on the "Utils" layer and a `TransformStart`.
class PanelMoving : public Component {
 public:
  enum class TypeSurface : std::int32_t { Panel = 0, Sphere = 1 };

  void Awake() override;

  /// Glides to the start position plus `offset` over 0.5 s.
  void MoveTo(Vec3 offset);
  /// Shows `borderScotch` and glides to `pointScotch` over 0.5 s.
  void MoveToScotch();
  /// Glides back to the start position over 0.5 s.
  void MoveToStart();
  /// Switches the panel on: a flat one glides to its start position (0.5 s), a sphere grows
  /// to its start scale (3 s).
  void Activate();
  /// Switches the panel off; a sphere then shrinks to nothing over 0.5 s.
  void Deactivate();

  /// For a flat panel with a box collider: `position` moved onto its face's rectangle, kept
  /// `margin` (world units) in from each edge, at its own height; otherwise unchanged.
  Vec3 ClampOntoFace(Vec3 position, float margin) const;
  /// As `ClampOntoFace`, but free to cross an edge beyond which another flat panel goes on
  /// at the same height.
  Vec3 ClampOntoSurface(Vec3 position, float margin) const;
  /// For a flat panel with a box collider: `push` without the parts that would carry a
  /// point at `position`, `margin` or less from an edge, out over that edge, unless another
  /// flat panel goes on beyond it at the same height.
  Vec3 KeepPushOnFace(Vec3 position, Vec3 push, float margin) const;

  /// The pose the panel started with; null when the node has no `TransformStart`.
  rg::TransformStart* TransformStart() const { return transformStart_.get(); }

  Ref<SceneNode> pointScotch;
  Ref<SceneNode> borderScotch;
  TypeSurface typeSurface = TypeSurface::Panel;

 private:
  /// The face's half extents along the node's x and z, less `margin`, in the node's units;
  /// false for a shape without a rectangular face.
  bool FaceLimits(float margin, Vec3& centre, float& limitX, float& limitZ) const;
  Vec3 Clamp(Vec3 position, float margin, bool throughOpenEdges) const;
  /// Whether another flat panel on this one's layer continues the face, at the same height,
  /// just past the edge that `outward` (a local axis, signed) points to from `onFace`
  /// (local, relative to the collider's `centre`).
  bool PanelBeyond(Vec3 onFace, Vec3 outward, float margin, Vec3 centre) const;

  // How far above and below the face the search for a neighbour looks, how far apart two
  // faces may be and still count as one height, and how parallel they must be.
  static constexpr float kNeighbourReach = 0.05f;
  static constexpr float kSameHeight = 0.005f;
  static constexpr float kParallel = 0.999f;

  Ref<rg::TransformStart> transformStart_;
};

}  // namespace rg

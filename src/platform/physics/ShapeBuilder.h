#pragma once
#include <memory>
#include <string>

#include "platform/physics/Collider.h"
#include "platform/physics/HullCache.h"
#include "platform/physics/PhysicsSlots.h"

namespace rg::detail {

/// A Bullet shape made from a collider's geometry at a node scale.
struct BuiltShape {
  std::unique_ptr<btCollisionShape> shape;
  std::unique_ptr<btTriangleMesh> mesh;             // kept alive for a triangle-mesh shape
  btTransform offset = btTransform::getIdentity();  // the centre, scaled, in the node's frame
};

/// Builds the shape of `desc` scaled by `scale`. A triangle mesh becomes its convex hull when
/// `needsConvex` (a dynamic body cannot carry one). Degenerate input is repaired and the
/// repair described in `problem`; the result is always a usable shape. Hulls are looked up in
/// and kept in `hulls` when one is given.
BuiltShape BuildShape(const ShapeDesc& desc, Vec3 scale, bool needsConvex, std::string& problem,
                      HullCache* hulls = nullptr);

}  // namespace rg::detail

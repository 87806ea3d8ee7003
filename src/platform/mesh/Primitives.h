#pragma once
#include <memory>

#include "platform/mesh/Mesh.h"
#include "platform/mesh/MeshRef.h"

namespace rg {

/// The built-in meshes, sized like those of common engines: cube 1 x 1 x 1, sphere of
/// diameter 1, cylinder and capsule 2 high and 1 across (along y), plane 10 x 10 facing +y,
/// quad 1 x 1 facing -z (towards a camera looking along +z), torus 1 across in the xz plane
/// with a tube of radius 0.1. All are centred on the origin.
namespace Primitives {

/// A new mesh of the given kind; null for `PrimitiveMesh::None`.
std::unique_ptr<Mesh> Make(PrimitiveMesh kind);
/// One shared mesh per kind, made on first use; null for `PrimitiveMesh::None`.
const Mesh* Shared(PrimitiveMesh kind);

std::unique_ptr<Mesh> Cube();
std::unique_ptr<Mesh> Sphere(int segments = 32, int rings = 16);
std::unique_ptr<Mesh> Cylinder(int segments = 24);
std::unique_ptr<Mesh> Capsule(int segments = 24, int capRings = 8);
std::unique_ptr<Mesh> Plane(int cells = 10);
std::unique_ptr<Mesh> Quad();
std::unique_ptr<Mesh> Torus(int segments = 32, int tubeSegments = 16);

}  // namespace Primitives

}  // namespace rg

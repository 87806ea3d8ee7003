#pragma once
#include "platform/mesh/MeshRef.h"
#include "platform/scene/Component.h"

namespace rg {

/// The mesh of a node, drawn by the `MeshRenderer` beside it.
class MeshFilter : public Component {
 public:
  MeshRef mesh;
};

}  // namespace rg

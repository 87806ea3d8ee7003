#pragma once
#include <vector>

#include "platform/core/Ref.h"
#include "platform/scene/Component.h"

namespace rg {

class MeshFilter;

/// Swaps a food's look for a second one when it lands on the dish: shows the first mesh
/// below it at the start and the second one after `ChangeMesh`.
class ChangerMesh : public Component {
 public:
  /// Collects every mesh filter below, inactive ones included; first shown, second hidden.
  void Awake() override;
  /// First hidden, second shown.
  void ChangeMesh();

 private:
  void Show(bool first);

  std::vector<Ref<MeshFilter>> meshFilter_;
};

}  // namespace rg

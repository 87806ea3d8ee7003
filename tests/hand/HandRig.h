#pragma once
#include <array>
#include <string>

#include "platform/physics/Layers.h"

namespace rg::test {

/// The project's named physics layers, as content/project.json has them, for the life of a
/// test; every pair collides except "Utils" with the two pack-object layers.
class ProjectLayers {
 public:
  static constexpr int kPackObjectWithShadow = 2;
  static constexpr int kPackObject = 3;
  static constexpr int kUtils = 4;

  ProjectLayers() {
    std::array<std::string, Layers::kCount> names{};
    names[0] = "Default";
    names[1] = "UI";
    names[kPackObjectWithShadow] = "PackObjectWithShadow";
    names[kPackObject] = "PackObject";
    names[kUtils] = "Utils";
    std::array<std::uint32_t, Layers::kCount> masks{};
    masks.fill(Layers::kAll);
    const std::uint32_t packBits = (1u << kPackObject) | (1u << kPackObjectWithShadow);
    masks[kUtils] &= ~packBits;
    masks[kPackObject] &= ~(1u << kUtils);
    masks[kPackObjectWithShadow] &= ~(1u << kUtils);
    Layers::Configure(names, masks);
  }
  ~ProjectLayers() { Layers::Reset(); }
  ProjectLayers(const ProjectLayers&) = delete;
  ProjectLayers& operator=(const ProjectLayers&) = delete;
};

}  // namespace rg::test

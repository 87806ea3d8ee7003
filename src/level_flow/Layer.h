#pragma once
// The physics layers the game itself names; the level's project file gives each a number.
#include <array>
#include <cstdint>
#include <string_view>

namespace rg {

/// Physics layers shared by several subsystems.
enum class Layer : std::int32_t {
  PackObjectWithShadow = 0,
  PackObject = 1,
  Utils = 2,
};

struct LayerInfo {
  Layer layer;
  std::string_view name;  // the layer's name in content/project.json
};

inline constexpr std::array kLayers = {
    LayerInfo{Layer::PackObjectWithShadow, "PackObjectWithShadow"},
    LayerInfo{Layer::PackObject, "PackObject"},
    LayerInfo{Layer::Utils, "Utils"},
};

}  // namespace rg

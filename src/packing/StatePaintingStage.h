#pragma once
#include <cstdint>

namespace rg {

/// Where a spray can or a tape roll is on its way into place when painting begins.
enum class StatePaintingStage : std::int32_t {
  None = 0,
  MoveToStart = 1,  // gliding from above into its start place
};

}  // namespace rg

#pragma once
#include <cstdint>

namespace rg {
class Scene;
}

namespace rg::app {

/// A 64-bit FNV-1a hash over the exact bits of every node's world position, rotation and
/// scale and every rigid body's linear and angular velocity, nodes in hierarchy order
/// (inactive ones included). Two runs hash alike only when they end in the same state.
std::uint64_t StateHash(const Scene& scene);

}  // namespace rg::app

#pragma once
#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace rg {

/// The 32 physics layers of the running project: their names and which pairs collide. A
/// node's layer is `SceneNode::Layer()`. Until `Configure` is called, layer 0 is "Default"
/// and every pair of layers collides.
class Layers {
 public:
  static constexpr int kCount = 32;
  static constexpr std::uint32_t kAll = 0xFFFFFFFFu;

  /// Sets the names and the collision matrix: bit j of `collisionMasks[i]` lets layers i and
  /// j collide. A pair collides only when both masks agree, so the matrix is always symmetric.
  static void Configure(const std::array<std::string, kCount>& names,
                        const std::array<std::uint32_t, kCount>& collisionMasks);
  /// Back to the unconfigured state (tests).
  static void Reset();

  /// Layer index of a name, or -1 when no layer has it (the empty name included).
  static int NameToLayer(std::string_view name);
  /// Name of a layer; empty for an unnamed or out-of-range layer.
  static std::string LayerToName(int layer);
  /// Mask with the bits of the named layers; unknown names are logged and left out.
  static std::uint32_t GetMask(std::initializer_list<std::string_view> names);
  /// Whether colliders on layers `a` and `b` interact; false for layers out of range.
  static bool Collide(int a, int b);
  /// Bits of the layers that collide with `layer` (0 out of range).
  static std::uint32_t CollisionMask(int layer);
  /// Bumped by every `Configure`/`Reset`, so that worlds can refilter their pairs.
  static std::uint32_t Version();
};

}  // namespace rg

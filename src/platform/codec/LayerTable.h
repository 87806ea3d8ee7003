#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace rg {

/// The 32 physics layers of a project by name, and which pairs of layers collide.
class LayerTable {
 public:
  static constexpr int kCount = 32;

  /// Only "Default" (layer 0) is named; every pair collides.
  LayerTable();

  const std::array<std::string, kCount>& Names() const { return names_; }
  /// Bit j of mask i: layers i and j collide (symmetric).
  const std::array<std::uint32_t, kCount>& CollisionMasks() const { return masks_; }
  /// Layer index of a name, or -1 when no layer has it (the empty name included).
  int NameToLayer(std::string_view name) const;
  /// "Default, PackObject, ..." for messages.
  std::string NameList() const;

  void SetName(int layer, std::string name);
  void SetCollides(int a, int b, bool collide);
  bool Collides(int a, int b) const;

 private:
  std::array<std::string, kCount> names_;
  std::array<std::uint32_t, kCount> masks_;
};

}  // namespace rg

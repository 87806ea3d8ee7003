/*
 * Holds the layer names and a 32-bit collision mask per layer, ignoring changes to layers outside
 * 0 to 31.
 */
#include "platform/codec/LayerTable.h"

namespace rg {

LayerTable::LayerTable() {
  names_[0] = "Default";
  masks_.fill(0xFFFFFFFFu);
}

int LayerTable::NameToLayer(std::string_view name) const {
  // Unnamed layers hold empty strings, so without this a new table would answer 1 for "".
  if (name.empty()) return -1;
  for (int i = 0; i < kCount; ++i)
    if (names_[static_cast<std::size_t>(i)] == name) return i;
  return -1;
}

std::string LayerTable::NameList() const {
  std::string out;
  for (const auto& n : names_)
    if (!n.empty()) out += (out.empty() ? "" : ", ") + n;
  return out;
}

void LayerTable::SetName(int layer, std::string name) {
  if (layer >= 0 && layer < kCount) names_[static_cast<std::size_t>(layer)] = std::move(name);
}

void LayerTable::SetCollides(int a, int b, bool collide) {
  if (a < 0 || b < 0 || a >= kCount || b >= kCount) return;
  auto ua = static_cast<std::size_t>(a), ub = static_cast<std::size_t>(b);
  // Both masks change together because Collides reads only the first layer's: SetCollides(2, 5,
  // false) clears bit 5 of mask 2 and bit 2 of mask 5.
  if (collide) {
    masks_[ua] |= 1u << b;
    masks_[ub] |= 1u << a;
  } else {
    masks_[ua] &= ~(1u << b);
    masks_[ub] &= ~(1u << a);
  }
}

bool LayerTable::Collides(int a, int b) const {
  if (a < 0 || b < 0 || a >= kCount || b >= kCount) return false;
  return (masks_[static_cast<std::size_t>(a)] >> b) & 1u;
}

}  // namespace rg

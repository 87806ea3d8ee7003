#pragma once
#include <cstdint>
#include <string>

#include "platform/codec/FieldCodec.h"
#include "platform/physics/Layers.h"

namespace rg {

/// A set of physics layers, as query filters take them. In level files: a list of layer names
/// (or layer numbers), e.g. ["PackObject", "PackObjectWithShadow"].
struct LayerMask {
  std::uint32_t value = Layers::kAll;

  constexpr LayerMask() = default;
  constexpr LayerMask(std::uint32_t bits) : value(bits) {}
  constexpr operator std::uint32_t() const { return value; }
  constexpr bool Contains(int layer) const { return layer >= 0 && layer < Layers::kCount && ((value >> layer) & 1u); }
};

template <>
struct FieldCodec<LayerMask> {
  static std::string Expected() { return "a list of physics layer names"; }
  static bool Load(LayerMask& out, const Json& j, LoadContext& ctx, const std::string& path);
  static Json Dump(const LayerMask& m);
};

}  // namespace rg

#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace tinygltf {
class Model;
}

namespace rg {

/// The most elements one glTF accessor may hold; bounds what a file can make us allocate.
inline constexpr std::size_t kMaxAccessorElements = std::size_t{1} << 24;

/// Reads accessor `index` of `model` as `components` floats per element: floats, or integers
/// scaled to -1..1 or 0..1 where the accessor says `normalized` and taken as they are where
/// not. An accessor without a buffer view reads as zeros. Every offset and size is checked
/// against its buffer view and buffer without overflow. Returns empty, or what is wrong
/// ("accessor 3: ...") in one line.
std::string ReadAccessorFloats(const tinygltf::Model& model, int index, int components, std::vector<float>& out);

/// Reads accessor `index` as vertex indices (unsigned 8, 16 or 32-bit scalars), checked as
/// `ReadAccessorFloats` checks.
std::string ReadAccessorIndices(const tinygltf::Model& model, int index, std::vector<std::uint32_t>& out);

}  // namespace rg

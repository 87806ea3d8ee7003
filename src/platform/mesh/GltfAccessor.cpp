/*
 * Copies accessor data out of a parsed glTF model into flat arrays of floats or indices. Both
 * readers clear the output, check the accessor's type, let `Locate` prove that the elements lie
 * inside their buffer, size the output with zeros and then copy element by element. `Locate` hands
 * its answer back through an `ElementRun`, whose null `data` tells the reader to keep the zeros.
 * Errors travel as strings where empty means success, so callers must look at the string before
 * they use the output.
 */
#include "platform/mesh/GltfAccessor.h"

#include <tiny_gltf.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace rg {

namespace {

// The bytes an accessor reads: `count` elements of `elementSize` bytes, `stride` apart from
// `data`; null `data` means an accessor without a buffer view, which reads as zeros.
struct ElementRun {
  const unsigned char* data = nullptr;
  std::size_t count = 0;
  std::size_t stride = 0;
};

std::string Named(int index, const std::string& what) { return "accessor " + std::to_string(index) + ": " + what; }

// Finds the bytes of accessor `acc`, with `elementSize` bytes per element; empty or why not.
std::string Locate(const tinygltf::Model& model, const tinygltf::Accessor& acc, std::size_t elementSize,
                   ElementRun& run) {
  // Refused outright, since reading only the base values would silently drop the replacements a
  // sparse accessor lists.
  if (acc.sparse.isSparse) return "sparse accessors are not supported";
  // An accessor without a buffer view has no bytes behind it that would bound its count, so this
  // limit must come before the early return for zeros. It also keeps the readers' output sizes
  // small enough not to wrap.
  if (acc.count > kMaxAccessorElements)
    return "holds " + std::to_string(acc.count) + " elements, more than the limit of " +
           std::to_string(kMaxAccessorElements);
  run.count = acc.count;
  if (acc.bufferView == -1) return {};  // zeros (the parser's mark for "none given")
  if (acc.bufferView < 0 || acc.bufferView >= static_cast<int>(model.bufferViews.size()))
    return "names buffer view " + std::to_string(acc.bufferView) + ", which does not exist";
  const auto& view = model.bufferViews[static_cast<std::size_t>(acc.bufferView)];
  if (view.buffer < 0 || view.buffer >= static_cast<int>(model.buffers.size()))
    return "its buffer view names buffer " + std::to_string(view.buffer) + ", which does not exist";
  const auto& buffer = model.buffers[static_cast<std::size_t>(view.buffer)].data;
  // The subtraction is only reached once byteOffset is known not to exceed the size, so it cannot
  // wrap. With a buffer of 100 bytes and an offset of 40, a length of up to 60 passes.
  if (view.byteOffset > buffer.size() || view.byteLength > buffer.size() - view.byteOffset)
    return "its buffer view (" + std::to_string(view.byteLength) + " bytes from byte " +
           std::to_string(view.byteOffset) + ") does not fit its buffer of " + std::to_string(buffer.size()) + " bytes";
  // A byteStride of 0 means tightly packed elements. The check below also keeps the stride from
  // being 0 when it divides further down.
  run.stride = view.byteStride == 0 ? elementSize : view.byteStride;
  if (run.stride < elementSize || run.stride > 252)
    return "its buffer view's byteStride " + std::to_string(view.byteStride) + " does not fit elements of " +
           std::to_string(elementSize) + " bytes (strides run from the element size to 252)";
  // With no elements, count - 1 would wrap. `data` stays null, and the readers return an empty
  // array.
  if (acc.count == 0) return {};
  // The last element ends at byteOffset + (count - 1) * stride + elementSize; compared by
  // division so that no product can wrap.
  const std::size_t room = view.byteLength;
  // In a view of 40 bytes with offset 4, element size 12 and stride 16, (40 - 4 - 12) / 16 is 1,
  // so two elements fit: the second ends at byte 32, while a third would end at 48.
  if (acc.byteOffset > room || elementSize > room - acc.byteOffset ||
      (acc.count - 1) > (room - acc.byteOffset - elementSize) / run.stride)
    return "its " + std::to_string(acc.count) + " elements read past the end of its buffer view (" +
           std::to_string(view.byteLength) + " bytes)";
  // This points into the model's own buffer, so the run is good only while the model is alive and
  // unchanged.
  run.data = buffer.data() + view.byteOffset + acc.byteOffset;
  return {};
}

// Expects a component type that `ReadAccessorFloats` has already let through: whatever is not one
// of the four small integer types is read as a float.
float ReadComponent(const unsigned char* q, int type, bool normalized) {
  // The argument's type decides how many bytes are copied. The copy goes through memcpy because a
  // component may sit at an address not aligned for its type.
  auto read = [q](auto v) {
    std::memcpy(&v, q, sizeof v);
    return v;
  };
  switch (type) {
    case TINYGLTF_COMPONENT_TYPE_BYTE: {
      float v = read(std::int8_t{});
      // Signed types have one more negative value than positive ones: -128 / 127 is about -1.008,
      // so it is clamped to -1.
      return normalized ? std::max(v / 127.0f, -1.0f) : v;
    }
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: {
      float v = read(std::uint8_t{});
      return normalized ? v / 255.0f : v;
    }
    case TINYGLTF_COMPONENT_TYPE_SHORT: {
      float v = read(std::int16_t{});
      return normalized ? std::max(v / 32767.0f, -1.0f) : v;
    }
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
      float v = read(std::uint16_t{});
      return normalized ? v / 65535.0f : v;
    }
    default:
      return read(float{});
  }
}

}  // namespace

std::string ReadAccessorFloats(const tinygltf::Model& model, int index, int components, std::vector<float>& out) {
  out.clear();
  if (index < 0 || index >= static_cast<int>(model.accessors.size()))
    return "accessor " + std::to_string(index) + " does not exist";
  const auto& acc = model.accessors[static_cast<std::size_t>(index)];
  // The component count must match exactly, because callers split the flat output by the number
  // they asked for.
  if (tinygltf::GetNumComponentsInType(static_cast<std::uint32_t>(acc.type)) != components)
    return Named(index, "expected " + std::to_string(components) + " components per element");
  const int type = acc.componentType;
  const bool integer = type == TINYGLTF_COMPONENT_TYPE_BYTE || type == TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE ||
                       type == TINYGLTF_COMPONENT_TYPE_SHORT || type == TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT;
  if (!integer && type != TINYGLTF_COMPONENT_TYPE_FLOAT)
    return Named(index,
                 "vertex data must be floats or 8 or 16-bit integers (componentType " + std::to_string(type) + ")");
  if (acc.normalized && !integer) return Named(index, "only integer data can be normalized");
  const auto componentSize =
      static_cast<std::size_t>(tinygltf::GetComponentSizeInBytes(static_cast<std::uint32_t>(type)));
  ElementRun run;
  // The packed element size goes in, not the stride: three shorts are 6 bytes, even where the view
  // sets them 8 bytes apart.
  if (std::string e = Locate(model, acc, componentSize * static_cast<std::size_t>(components), run); !e.empty())
    return Named(index, e);
  out.assign(run.count * static_cast<std::size_t>(components), 0.0f);
  if (!run.data) return {};
  for (std::size_t i = 0; i < run.count; ++i) {
    const unsigned char* element = run.data + i * run.stride;
    for (std::size_t c = 0; c < static_cast<std::size_t>(components); ++c) {
      float v = ReadComponent(element + c * componentSize, type, acc.normalized);
      // Only float data can fail here. The output then keeps its full size, with zeros from the
      // failing component on.
      if (!std::isfinite(v)) return Named(index, "element " + std::to_string(i) + " is not a finite number");
      out[i * static_cast<std::size_t>(components) + c] = v;
    }
  }
  return {};
}

// Compares no index with a vertex count, which is unknown here; `MeshBuilder::AddPrimitive` does
// that.
std::string ReadAccessorIndices(const tinygltf::Model& model, int index, std::vector<std::uint32_t>& out) {
  out.clear();
  if (index < 0 || index >= static_cast<int>(model.accessors.size()))
    return "accessor " + std::to_string(index) + " does not exist";
  const auto& acc = model.accessors[static_cast<std::size_t>(index)];
  const int type = acc.componentType;
  if (acc.type != TINYGLTF_TYPE_SCALAR ||
      (type != TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE && type != TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT &&
       type != TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT))
    return Named(index, "indices must be unsigned 8, 16 or 32-bit scalars");
  const auto size = static_cast<std::size_t>(tinygltf::GetComponentSizeInBytes(static_cast<std::uint32_t>(type)));
  ElementRun run;
  if (std::string e = Locate(model, acc, size, run); !e.empty()) return Named(index, e);
  out.assign(run.count, 0);
  if (!run.data) return {};
  for (std::size_t i = 0; i < run.count; ++i) {
    const unsigned char* p = run.data + i * run.stride;
    // The two narrower types are unsigned and widen without a sign: byte 255 becomes index 255.
    if (type == TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE) {
      out[i] = *p;
    } else if (type == TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT) {
      std::uint16_t s;
      std::memcpy(&s, p, 2);
      out[i] = s;
    } else {
      std::memcpy(&out[i], p, 4);
    }
  }
  return {};
}

}  // namespace rg

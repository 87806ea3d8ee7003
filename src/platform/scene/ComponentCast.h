#pragma once
#include <cstddef>
#include <cstdint>
#include <typeinfo>
#include <unordered_map>

#include "platform/scene/Component.h"

namespace rg {

namespace detail {
/// Where the `T` sits inside a component of each dynamic type met so far, or that there is
/// none. Within one program every component of a type has the same layout, so after the
/// first look-up of a type a cast is a hash of its type id and a pointer adjustment.
template <class T>
struct CastCache {
  static constexpr std::ptrdiff_t kNotAT = PTRDIFF_MIN;
  static inline std::unordered_map<const std::type_info*, std::ptrdiff_t> offsets;
};
}  // namespace detail

/// `component` as a `T` (a component type or an interface), or null: the type look-up of
/// GetComponent and friends, by type id instead of a dynamic_cast per call.
template <class T>
T* ComponentAs(Component* component) {
  using Cache = detail::CastCache<T>;
  const std::type_info* type = &typeid(*component);
  auto* bytes = reinterpret_cast<char*>(component);
  auto it = Cache::offsets.find(type);
  if (it == Cache::offsets.end()) {
    T* cast = dynamic_cast<T*>(component);
    it = Cache::offsets.emplace(type, cast ? reinterpret_cast<char*>(cast) - bytes : Cache::kNotAT).first;
  }
  return it->second == Cache::kNotAT ? nullptr : reinterpret_cast<T*>(bytes + it->second);
}

}  // namespace rg

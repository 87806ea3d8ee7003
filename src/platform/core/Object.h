#pragma once
#include <cstddef>
#include <memory>
#include <new>

#include "platform/core/SmallObjectPool.h"

// Under AddressSanitizer objects come from the global heap, so it still reports a use after free.
#if defined(__SANITIZE_ADDRESS__)
#define RG_POOLED_OBJECTS 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define RG_POOLED_OBJECTS 0
#endif
#endif
#ifndef RG_POOLED_OBJECTS
#define RG_POOLED_OBJECTS 1
#endif

namespace rg {

namespace detail {
/// Shared between an object and every `Ref` to it; cleared when the object dies.
struct Liveness {
  bool alive = true;
};

inline std::shared_ptr<Liveness> NewLiveness() {
#if RG_POOLED_OBJECTS
  return std::allocate_shared<Liveness>(SmallObjectAllocator<Liveness>{});
#else
  return std::make_shared<Liveness>();
#endif
}
}  // namespace detail

/// Base of everything a `Ref` can point at: scene nodes, components, assets.
class Object {
 public:
  Object() : life_(detail::NewLiveness()) {}
  virtual ~Object() { life_->alive = false; }
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  const std::shared_ptr<detail::Liveness>& Life() const { return life_; }

#if RG_POOLED_OBJECTS
  // Objects made one after another sit together in the small-object pool, and freeing one is a
  // push onto a free list: frames walk scenes in memory order and teardown stays cheap.
  static void* operator new(std::size_t size) { return SmallObjectPool::Shared().Allocate(size); }
  static void operator delete(void* p, std::size_t size) { SmallObjectPool::Shared().Free(p, size); }
  static void* operator new(std::size_t size, std::align_val_t align) { return ::operator new(size, align); }
  static void operator delete(void* p, std::size_t /*size*/, std::align_val_t align) { ::operator delete(p, align); }
#endif

 private:
  std::shared_ptr<detail::Liveness> life_;
};

}  // namespace rg

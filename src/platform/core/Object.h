#pragma once
#include <cstddef>
#include <cstdint>
#include <new>
#include <utility>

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
/// Shared between an object and every `Ref` or subscription tied to it; cleared when the
/// object dies and freed with the last holder.
struct Liveness {
#if RG_POOLED_OBJECTS
  static void* operator new(std::size_t size) { return SmallObjectPool::Shared().Allocate(size); }
  static void operator delete(void* p, std::size_t size) { SmallObjectPool::Shared().Free(p, size); }
#endif
  bool alive = true;
  std::uint32_t holders = 1;
};

/// A counted handle on a `Liveness`: one pointer wide, so an object's header stays small.
/// The count is plain, not atomic: objects and their handles live on the engine's one thread.
class LifeHandle {
 public:
  LifeHandle() = default;
  LifeHandle(std::nullptr_t) {}
  LifeHandle(const LifeHandle& o) : life_(o.life_) {
    if (life_) ++life_->holders;
  }
  LifeHandle(LifeHandle&& o) noexcept : life_(std::exchange(o.life_, nullptr)) {}
  LifeHandle& operator=(LifeHandle o) noexcept {
    std::swap(life_, o.life_);
    return *this;
  }
  ~LifeHandle() { reset(); }

  /// A handle on a new liveness flag, set to alive.
  static LifeHandle New() {
    LifeHandle h;
    h.life_ = new Liveness;
    return h;
  }

  Liveness* operator->() const { return life_; }
  explicit operator bool() const { return life_ != nullptr; }
  void reset() {
    if (life_ && --life_->holders == 0) delete life_;
    life_ = nullptr;
  }

 private:
  Liveness* life_ = nullptr;
};
}  // namespace detail

/// Base of everything a `Ref` can point at: scene nodes, components, assets.
class Object {
 public:
  Object() : life_(detail::LifeHandle::New()) {}
  virtual ~Object() { life_->alive = false; }
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  const detail::LifeHandle& Life() const { return life_; }

#if RG_POOLED_OBJECTS
  // Objects made one after another sit together in the small-object pool, and freeing one is a
  // push onto a free list: frames walk scenes in memory order and teardown stays cheap.
  static void* operator new(std::size_t size) { return SmallObjectPool::Shared().Allocate(size); }
  static void operator delete(void* p, std::size_t size) { SmallObjectPool::Shared().Free(p, size); }
  static void* operator new(std::size_t size, std::align_val_t align) { return ::operator new(size, align); }
  static void operator delete(void* p, std::size_t /*size*/, std::align_val_t align) { ::operator delete(p, align); }
#endif

 private:
  detail::LifeHandle life_;
};

}  // namespace rg

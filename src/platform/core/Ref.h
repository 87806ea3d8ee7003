#pragma once
#include <cstddef>
#include <type_traits>

#include "platform/core/Object.h"

namespace rg {

/// A weak reference to an `Object` (or to an interface of one). Reads empty once the object
/// has been destroyed; the only way to hold on to an object across frames.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  /// From an object that is itself an `Object`.
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*> && std::is_base_of_v<Object, U>>>
  Ref(U* p) : ptr_(p), life_(p ? p->Life() : nullptr) {}
  /// From a pointer to an interface and the object that implements it.
  Ref(T* p, const Object& owner) : ptr_(p), life_(p ? owner.Life() : nullptr) {}
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& o) : ptr_(o.ptr_), life_(o.life_) {}

  T* get() const { return life_ && life_->alive ? ptr_ : nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  void reset() {
    ptr_ = nullptr;
    life_.reset();
  }

  /// Same target (both empty counts as the same).
  template <class U>
  bool operator==(const Ref<U>& o) const {
    return get() == o.get();
  }
  bool operator==(const T* p) const { return get() == p; }
  bool operator==(std::nullptr_t) const { return get() == nullptr; }

 private:
  template <class U>
  friend class Ref;
  T* ptr_ = nullptr;
  detail::LifeHandle life_;
};

/// A `Ref` to the interface `I` of `obj`, empty when `obj` does not implement it.
template <class I, class O>
Ref<I> RefAs(O* obj) {
  if (!obj) return {};
  I* p = dynamic_cast<I*>(obj);
  return p ? Ref<I>(p, *obj) : Ref<I>();
}

}  // namespace rg

#pragma once
#include <memory>

namespace rg {

namespace detail {
/// Shared between an object and every `Ref` to it; cleared when the object dies.
struct Liveness {
  bool alive = true;
};
}  // namespace detail

/// Base of everything a `Ref` can point at: scene nodes, components, assets.
class Object {
 public:
  Object() : life_(std::make_shared<detail::Liveness>()) {}
  virtual ~Object() { life_->alive = false; }
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  const std::shared_ptr<detail::Liveness>& Life() const { return life_; }

 private:
  std::shared_ptr<detail::Liveness> life_;
};

}  // namespace rg

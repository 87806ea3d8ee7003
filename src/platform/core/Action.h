#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace rg {

/// Identifies one subscription of an `Action`, for unsubscribing.
using ActionToken = std::uint64_t;

/// A multicast callback. Invoking calls a snapshot of the subscribers in subscription order:
/// subscribing or unsubscribing during a call does not change that call.
template <class... Args>
class Action {
 public:
  using Fn = std::function<void(Args...)>;

  ActionToken operator+=(Fn fn) { return Add(std::move(fn)); }
  void operator-=(ActionToken token) { Remove(token); }

  ActionToken Add(Fn fn) {
    auto next = std::make_shared<List>(subs_ ? *subs_ : List{});
    ActionToken token = ++lastToken_;
    next->push_back({token, std::move(fn)});
    subs_ = std::move(next);
    return token;
  }
  void Remove(ActionToken token) {
    if (!subs_) return;
    auto next = std::make_shared<List>();
    for (const auto& s : *subs_)
      if (s.token != token) next->push_back(s);
    subs_ = next->empty() ? nullptr : std::move(next);
  }
  void Clear() { subs_.reset(); }
  bool Empty() const { return !subs_ || subs_->empty(); }
  std::size_t Count() const { return subs_ ? subs_->size() : 0; }

  /// Calls every subscriber; an empty action calls nothing.
  void Invoke(Args... args) const {
    if (!subs_) return;
    std::shared_ptr<const List> snapshot = subs_;
    for (const auto& s : *snapshot) s.fn(args...);
  }
  void operator()(Args... args) const { Invoke(args...); }

 private:
  struct Sub {
    ActionToken token;
    Fn fn;
  };
  using List = std::vector<Sub>;
  std::shared_ptr<const List> subs_;
  ActionToken lastToken_ = 0;
};

}  // namespace rg

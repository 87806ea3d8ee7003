#pragma once
#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "platform/core/Object.h"

namespace rg {

/// Identifies one subscription of an `Action`, for unsubscribing.
using ActionToken = std::uint64_t;

/// A multicast callback. Invoking calls a snapshot of the subscribers in subscription order:
/// subscribing or unsubscribing during a call does not change that call. A subscription may
/// be tied to an owner (a component, say): once the owner is destroyed it is never called
/// again and is dropped, so callbacks need no guard of their own.
template <class... Args>
class Action {
 public:
  using Fn = std::function<void(Args...)>;

  ActionToken operator+=(Fn fn) { return Add(std::move(fn)); }
  void operator-=(ActionToken token) { Remove(token); }

  ActionToken Add(Fn fn) { return Subscribe(std::move(fn), nullptr); }
  /// Subscribes `fn` for as long as `owner` lives.
  ActionToken Add(const Object& owner, Fn fn) { return Subscribe(std::move(fn), owner.Life()); }
  void Remove(ActionToken token) {
    Rebuild([token](const Sub& s) { return s.token != token; });
  }
  void Clear() { subs_.reset(); }
  bool Empty() const { return Count() == 0; }
  /// Subscriptions whose owner (if any) still lives.
  std::size_t Count() const {
    std::size_t n = 0;
    if (subs_)
      for (const auto& s : *subs_) n += s.Live() ? 1 : 0;
    return n;
  }

  /// Calls every subscriber; an empty action calls nothing.
  void Invoke(Args... args) const {
    if (!subs_) return;
    std::shared_ptr<const List> snapshot = subs_;
    for (const auto& s : *snapshot)
      if (s.Live()) s.fn(args...);
  }
  void operator()(Args... args) const { Invoke(args...); }

 private:
  struct Sub {
    ActionToken token;
    Fn fn;
    detail::LifeHandle owner;  // null: lives as long as the action
    bool Live() const { return !owner || owner->alive; }
  };
  using List = std::vector<Sub>;

  ActionToken Subscribe(Fn fn, detail::LifeHandle owner) {
    // Dropping the subscriptions of destroyed owners here keeps the list from growing when
    // objects that come and go subscribe each time.
    Rebuild([](const Sub& s) { return s.Live(); });
    auto next = std::make_shared<List>(subs_ ? *subs_ : List{});
    ActionToken token = ++lastToken_;
    next->push_back({token, std::move(fn), std::move(owner)});
    subs_ = std::move(next);
    return token;
  }
  template <class Keep>
  void Rebuild(Keep keep) {
    if (!subs_) return;
    if (std::all_of(subs_->begin(), subs_->end(), keep)) return;
    auto next = std::make_shared<List>();
    for (const auto& s : *subs_)
      if (keep(s)) next->push_back(s);
    subs_ = next->empty() ? nullptr : std::move(next);
  }
  std::shared_ptr<const List> subs_;
  ActionToken lastToken_ = 0;
};

}  // namespace rg

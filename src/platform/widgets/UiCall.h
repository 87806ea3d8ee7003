#pragma once
#include <functional>
#include <string>
#include <typeindex>
#include <vector>

#include "platform/codec/FieldCodec.h"
#include "platform/core/Ref.h"
#include "platform/scene/Component.h"

namespace rg {

/// The operations of components that widgets may call from level data (a button's click
/// calling `ControllerRestart.NextScene`, say). Each is registered with its type.
class UiMethods {
 public:
  using Fn = std::function<void(Component&)>;

  /// Makes `method` of `T` callable from level data under `name`.
  template <class T>
  static void Register(const std::string& name, void (T::*method)()) {
    Add(
        std::type_index(typeid(T)), [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; }, name,
        [method](Component& c) { (static_cast<T&>(c).*method)(); });
  }
  /// The registered operation `name` of `target`'s type (or one of its bases), or null.
  static const Fn* Find(const Component& target, const std::string& name);
  /// "NextScene, ReloadScene" for messages.
  static std::string NamesFor(const Component& target);

 private:
  static void Add(std::type_index type, std::function<bool(const Component&)> isInstance, const std::string& name,
                  Fn fn);
};

/// A call set in level data: an operation of a component, run when the widget fires.
struct UiCall {
  Ref<Component> target;
  std::string method;

  /// Calls the operation; nothing happens when the target no longer exists.
  void Invoke() const;
};

template <>
struct FieldCodec<UiCall> {
  static std::string Expected() { return "a call {\"target\": \"@id:Type\", \"method\": \"Name\"}"; }
  static bool Load(UiCall& out, const Json& j, LoadContext& ctx, const std::string& path);
  static void Copy(UiCall& dst, const UiCall& src, const CopyContext& ctx);
  static Json Dump(const UiCall& call);
};

/// Runs every call of a list in order.
void InvokeAll(const std::vector<UiCall>& calls);

}  // namespace rg

#include "platform/widgets/UiCall.h"

#include <memory>

#include "platform/assets/FieldCodecs.h"

namespace rg {

namespace {
struct MethodEntry {
  std::type_index type;
  std::function<bool(const Component&)> isInstance;
  std::string name;
  UiMethods::Fn fn;
};
std::vector<MethodEntry>& Methods() {
  static std::vector<MethodEntry> methods;
  return methods;
}
}  // namespace

void UiMethods::Add(std::type_index type, std::function<bool(const Component&)> isInstance,
                    const std::string& name, Fn fn) {
  for (auto& m : Methods())
    if (m.type == type && m.name == name) {
      m.fn = std::move(fn);
      return;
    }
  Methods().push_back({type, std::move(isInstance), name, std::move(fn)});
}

const UiMethods::Fn* UiMethods::Find(const Component& target, const std::string& name) {
  for (const auto& m : Methods())
    if (m.name == name && m.isInstance(target)) return &m.fn;
  return nullptr;
}

std::string UiMethods::NamesFor(const Component& target) {
  std::string out;
  for (const auto& m : Methods())
    if (m.isInstance(target)) out += (out.empty() ? "" : ", ") + m.name;
  return out.empty() ? "none" : out;
}

void UiCall::Invoke() const {
  Component* c = target.get();
  if (!c) return;
  if (const UiMethods::Fn* fn = UiMethods::Find(*c, method)) (*fn)(*c);
}

void InvokeAll(const std::vector<UiCall>& calls) {
  for (const auto& call : calls) call.Invoke();
}

bool FieldCodec<UiCall>::Load(UiCall& out, const Json& j, LoadContext& ctx, const std::string& path) {
  if (!j.is_object() || !j.contains("target") || !j.contains("method") || !j["target"].is_string() ||
      !j["method"].is_string())
    return false;
  for (const auto& [key, value] : j.items())
    if (key != "target" && key != "method") {
      ctx.Error(path + "/" + key, "unknown key '" + key + "' in a call (expected target, method)");
      return true;
    }
  out.method = j["method"].get<std::string>();
  Component* c = ctx.ResolveComponent(
      j["target"].get<std::string>(), path + "/target", [](const Component&) { return true; },
      "a component");
  out.target = c;
  if (c && !UiMethods::Find(*c, out.method))
    ctx.Error(path + "/method", "'" + out.method + "' is not an operation of " + c->TypeName() +
                                    " that widgets can call (known: " + UiMethods::NamesFor(*c) + ")");
  return true;
}

void FieldCodec<UiCall>::Copy(UiCall& dst, const UiCall& src, const CopyContext& ctx) {
  dst.method = src.method;
  Component* c = src.target.get();
  dst.target = c ? dynamic_cast<Component*>(ctx.Remap(c)) : nullptr;
}

Json FieldCodec<UiCall>::Dump(const UiCall& call) {
  Component* c = call.target.get();
  return Json{{"target", c ? Json("@" + c->Node().Path() + ":" + c->TypeName()) : Json()},
              {"method", call.method}};
}

}  // namespace rg

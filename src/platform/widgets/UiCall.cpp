/*
 * Keeps a process-wide table of component operations and lets level data name an entry of it as a
 * call. Registration fills the table through Add; loading a call resolves its target and looks the
 * method up to report unknown names; Invoke looks it up again by name when the widget fires.
 * Operations therefore have to be registered before the level data that names them is loaded, or
 * loading reports them as errors.
 */
#include "platform/widgets/UiCall.h"

#include <memory>

#include "platform/codec/RecordFields.h"

namespace rg {

namespace {
// `type` tells registrations apart, while `isInstance` also accepts classes derived from it, which
// is how a base's operation is found on a derived target.
struct MethodEntry {
  std::type_index type;
  std::function<bool(const Component&)> isInstance;
  std::string name;
  UiMethods::Fn fn;
};
// A local static is built on first use, so registering works even during the start-up of other
// static objects.
std::vector<MethodEntry>& Methods() {
  static std::vector<MethodEntry> methods;
  return methods;
}
}  // namespace

// The same type and name again replaces the function in place, keeping the entry's position in the
// search order.
void UiMethods::Add(std::type_index type, std::function<bool(const Component&)> isInstance, const std::string& name,
                    Fn fn) {
  for (auto& m : Methods())
    if (m.type == type && m.name == name) {
      m.fn = std::move(fn);
      return;
    }
  Methods().push_back({type, std::move(isInstance), name, std::move(fn)});
}

// The earliest registered match wins, even if a more derived type has the same name later. The
// pointer leads into the table, so use it before anything else is added.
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

namespace {

// Any component may be the target; whether it has the method is checked once both are read.
bool LoadTarget(UiCall& out, const Json& j, LoadContext& ctx, const std::string& path) {
  if (!j.is_string()) return false;
  out.target = ctx.ResolveComponent(
      j.get<std::string>(), path, [](const Component&) { return true; }, "a component");
  return true;
}

Json DumpTarget(const UiCall& call) {
  Component* c = call.target.get();
  return c ? Json("@" + c->Node().Path() + ":" + c->TypeName()) : Json();
}

// A remapped object that is not a component leaves the target null, and Invoke then does nothing.
void CopyTarget(UiCall& dst, const UiCall& src, const CopyContext& ctx) {
  Component* c = src.target.get();
  dst.target = c ? dynamic_cast<Component*>(ctx.Remap(c)) : nullptr;
}

// A call is one thing: without both keys, or with either of the wrong kind, it is no call.
const RecordFields<UiCall>& CallFields() {
  static const RecordFields<UiCall> fields = RecordFields<UiCall>("a call")
                                                 .Field("target", LoadTarget, DumpTarget, CopyTarget, "")
                                                 .Required()
                                                 .Field("method", &UiCall::method)
                                                 .Required()
                                                 .WrongKindIsTheRecords();
  return fields;
}

}  // namespace

// An unknown method is reported but the call still loads; Invoke finds no function for it and does
// nothing. The check is skipped when there is no target, as there is no type to search by.
bool FieldCodec<UiCall>::Load(UiCall& out, const Json& j, LoadContext& ctx, const std::string& path) {
  if (!CallFields().Load(out, j, ctx, path)) return false;
  Component* c = out.target.get();
  if (c && !UiMethods::Find(*c, out.method))
    ctx.Error(path + "/method", "'" + out.method + "' is not an operation of " + c->TypeName() +
                                    " that widgets can call (known: " + UiMethods::NamesFor(*c) + ")");
  return true;
}

void FieldCodec<UiCall>::Copy(UiCall& dst, const UiCall& src, const CopyContext& ctx) {
  CallFields().Copy(dst, src, ctx);
}

Json FieldCodec<UiCall>::Dump(const UiCall& call) { return CallFields().Dump(call); }

}  // namespace rg

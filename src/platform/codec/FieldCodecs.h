/*
 * Converts component field values between JSON and C++, with one FieldCodec specialization per
 * kind of value. Loading enters through codec::LoadValue, which picks the codec by the field's
 * type; lists call it again for each element with the index added to the path. A codec's Load
 * returns false only to say that the JSON does not fit, and LoadValue then reports what was
 * expected. When a more exact error has already gone to the LoadContext, Load returns true so that
 * the fault is not reported twice. Copying enters through codec::CopyValue, which sends references
 * through the CopyContext and assigns other values directly.
 */
#pragma once
// How each kind of field value is read from JSON, copied with a template and written back.
// Supported: bool, int, float, std::string, Vec2, Vec3, Quat (Euler degrees), Rgba, enums
// registered with EnumTable::Register, Ref<SceneNode>, Ref<component or interface>,
// std::shared_ptr<Template>, std::shared_ptr<asset type>, and std::vector of any of these.
// It brings in the whole JSON library: include it (or TypeRegistry.h) from .cpp files only.
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "platform/codec/Asset.h"
#include "platform/codec/EnumTable.h"
#include "platform/codec/FieldCodec.h"
#include "platform/codec/LoadContext.h"
#include "platform/core/Ref.h"
#include "platform/core/TypeName.h"
#include "platform/math/Quat.h"
#include "platform/math/Rgba.h"
#include "platform/math/Vec2.h"
#include "platform/math/Vec3.h"
#include "platform/scene/Component.h"
#include "platform/scene/SceneNode.h"

namespace rg {

// A declaration is enough here, since a shared_ptr can be held, reset and assigned while its type
// is incomplete.
class Template;

template <>
struct FieldCodec<bool> {
  static std::string Expected() { return "true or false"; }
  static bool Load(bool& out, const Json& j, LoadContext&, const std::string&) {
    if (!j.is_boolean()) return false;
    out = j.get<bool>();
    return true;
  }
  static Json Dump(const bool& v) { return v; }
};

template <>
struct FieldCodec<int> {
  static std::string Expected() { return "an integer"; }
  static bool Load(int& out, const Json& j, LoadContext&, const std::string&) {
    // The parser stores 3.0 as a floating-point number, so it is refused here even though its
    // value is whole.
    if (!j.is_number_integer()) return false;
    // Values past the signed range arrive unsigned and would wrap to negatives.
    if (j.is_number_unsigned() && j.get<unsigned long long>() > INT32_MAX) return false;
    auto v = j.get<long long>();
    // Catches negatives below the int range: -3000000000 fits a long long, but the cast below
    // would turn it into 1294967296.
    if (v < INT32_MIN || v > INT32_MAX) return false;
    out = static_cast<int>(v);
    return true;
  }
  static Json Dump(const int& v) { return v; }
};

template <>
struct FieldCodec<float> {
  static std::string Expected() { return "a number"; }
  static bool Load(float& out, const Json& j, LoadContext& ctx, const std::string& path) {
    // The range is tested before reading, so a number too large for a float gets its own message
    // and the field keeps the value it had.
    if (std::string why = codec::OutOfFloatRange(j); !why.empty()) {
      ctx.Error(path, why);
      return true;
    }
    return codec::ReadFloats(j, &out, 1);
  }
  static Json Dump(const float& v) { return v; }
};

template <>
struct FieldCodec<std::string> {
  static std::string Expected() { return "a string"; }
  static bool Load(std::string& out, const Json& j, LoadContext& ctx, const std::string& path) {
    if (!j.is_string()) return false;
    // An over-long text is reported and dropped whole, not cut; the field keeps its earlier value.
    if (std::string why = codec::TooLong(j); !why.empty())
      ctx.Error(path, why);
    else
      out = j.get<std::string>();
    return true;
  }
  static Json Dump(const std::string& v) { return v; }
};

template <>
struct FieldCodec<Vec2> {
  static std::string Expected() { return "an array of 2 numbers"; }
  static bool Load(Vec2& out, const Json& j, LoadContext&, const std::string&) {
    // The address of x stands for an array of two floats, so Vec2 must keep x and y adjacent and
    // in this order. Vec3 has the same need for x, y and z.
    return codec::ReadFloats(j, &out.x, 2);
  }
  static Json Dump(const Vec2& v) { return Json::array({v.x, v.y}); }
};

template <>
struct FieldCodec<Vec3> {
  static std::string Expected() { return "an array of 3 numbers"; }
  static bool Load(Vec3& out, const Json& j, LoadContext&, const std::string&) {
    return codec::ReadFloats(j, &out.x, 3);
  }
  static Json Dump(const Vec3& v) { return Json::array({v.x, v.y, v.z}); }
};

template <>
struct FieldCodec<Quat> {
  static std::string Expected() { return "Euler angles in degrees, an array of 3 numbers"; }
  static bool Load(Quat& out, const Json& j, LoadContext&, const std::string&) {
    // The angles are read into a local first because the JSON holds three numbers and the field a
    // quaternion; a failed read leaves the field untouched.
    Vec3 e;
    if (!codec::ReadFloats(j, &e.x, 3)) return false;
    out = Quat::Euler(e);
    return true;
  }
  static Json Dump(const Quat& q) { return FieldCodec<Vec3>::Dump(q.EulerAngles()); }
};

template <>
struct FieldCodec<Rgba> {
  static std::string Expected() { return "a colour: [r, g, b] or [r, g, b, a] in 0..1, or \"#rrggbb[aa]\""; }
  static bool Load(Rgba& out, const Json& j, LoadContext&, const std::string&);
  // Alpha is written even for a colour that was loaded without one, so the result always has four
  // numbers.
  static Json Dump(const Rgba& c) { return Json::array({c.r, c.g, c.b, c.a}); }
};

template <class E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
  static std::string Expected() { return "one of " + EnumTable::Of<E>().NameList(); }
  static bool Load(E& out, const Json& j, LoadContext&, const std::string&) {
    if (!j.is_string()) return false;
    long long v = 0;
    // An unknown name makes Load return false, and the message then lists the registered names
    // through Expected(). The names of E must therefore be registered before level data is read.
    if (!EnumTable::Of<E>().ValueOf(j.get<std::string>(), v)) return false;
    out = static_cast<E>(v);
    return true;
  }
  static Json Dump(const E& v) { return EnumTable::Of<E>().NameOf(static_cast<long long>(v)); }
};

template <>
struct FieldCodec<Ref<SceneNode>> {
  static std::string Expected() { return "a node reference \"@id\""; }
  static bool Load(Ref<SceneNode>& out, const Json& j, LoadContext& ctx, const std::string& path) {
    if (j.is_null()) {
      out.reset();
      return true;
    }
    if (!j.is_string()) return false;
    SceneNode* n = ctx.ResolveNode(j.get<std::string>(), path);
    out = n;
    return true;  // a failed resolution has reported its own error
  }
  static void Copy(Ref<SceneNode>& dst, const Ref<SceneNode>& src, const CopyContext& ctx) {
    // The cast is unchecked: it relies on Remap giving a node for a node, be it the copy or, for a
    // node outside the copied tree, the original itself.
    dst = static_cast<SceneNode*>(ctx.Remap(src.get()));
  }
  static Json Dump(const Ref<SceneNode>& r) { return r ? Json("@" + r->Path()) : Json(); }
};

/// References to components, or to interfaces that components implement.
template <class T>
struct FieldCodec<Ref<T>, std::enable_if_t<!std::is_same_v<T, SceneNode>>> {
  static std::string Expected() { return "a component reference \"@id\" or \"@id:Type\""; }
  static bool Load(Ref<T>& out, const Json& j, LoadContext& ctx, const std::string& path) {
    if (j.is_null()) {
      out.reset();
      return true;
    }
    if (!j.is_string()) return false;
    // The test is a dynamic_cast, so T may be an interface that has no tie to Component. A plain
    // "@id" thus finds the first component on the node that implements T.
    Component* c = ctx.ResolveComponent(
        j.get<std::string>(), path, [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; },
        TypeLabel());
    // A null component means the context has already reported the failed reference, so the field
    // is only cleared.
    out = c ? RefAs<T>(c) : Ref<T>();
    return true;
  }
  static void Copy(Ref<T>& dst, const Ref<T>& src, const CopyContext& ctx) {
    T* p = src.get();
    if (!p) {
      dst.reset();
      return;
    }
    // Remap works on Object, which an interface T need not derive from, so the pointer is first
    // cast across to the Component that implements it. When that cast or the mapping yields no
    // component, the copy keeps the source reference.
    auto* asObject = dynamic_cast<Component*>(p);
    auto* mapped = asObject ? dynamic_cast<Component*>(ctx.Remap(asObject)) : nullptr;
    dst = mapped ? RefAs<T>(mapped) : src;
  }
  static Json Dump(const Ref<T>& r) {
    auto* c = r ? dynamic_cast<Component*>(r.get()) : nullptr;
    // The component's own type name is added because a node may hold several components that fit
    // T, and "@path" alone would choose the first.
    return c ? Json("@" + c->Node().Path() + ":" + c->TypeName()) : Json();
  }
  static std::string TypeLabel();
};

template <>
struct FieldCodec<std::shared_ptr<Template>> {
  static std::string Expected() { return "a template path \"templates/x.json\" or \"#name\""; }
  static bool Load(std::shared_ptr<Template>& out, const Json& j, LoadContext& ctx, const std::string& path) {
    if (j.is_null()) {
      out.reset();
      return true;
    }
    if (!j.is_string()) return false;
    // Null after a failed load has been reported by the context, so true is returned either way.
    out = ctx.LoadTemplate(j.get<std::string>(), path);
    return true;
  }
  static Json Dump(const std::shared_ptr<Template>& t);
};

template <class A>
struct FieldCodec<std::shared_ptr<A>, std::enable_if_t<std::is_base_of_v<Asset, A>>> {
  static std::string Expected() { return "an asset path"; }
  static bool Load(std::shared_ptr<A>& out, const Json& j, LoadContext& ctx, const std::string& path) {
    if (j.is_null()) {
      out.reset();
      return true;
    }
    if (!j.is_string()) return false;
    const std::string assetPath = j.get<std::string>();
    auto asset = ctx.LoadAsset(std::type_index(typeid(A)), assetPath, path);
    // A path may hold (or already be cached as) an asset of another type.
    out = std::dynamic_pointer_cast<A>(asset);
    // A null asset was already reported by LoadAsset, so only an asset of the wrong type is
    // reported here. The field ends up null in both cases.
    if (asset && !out) ctx.Error(path, "asset '" + assetPath + "' is not a " + DemangledName(typeid(A)));
    return true;
  }
  static Json Dump(const std::shared_ptr<A>& a) { return a ? Json(a->AssetPath()) : Json(); }
};

template <class V>
struct FieldCodec<std::vector<V>> {
  static std::string Expected() { return "a list of " + FieldCodec<V>::Expected(); }
  // Load and Copy are defined further down because they call codec::LoadValue and
  // codec::CopyValue, which must be declared first and themselves use FieldCodec.
  static bool Load(std::vector<V>& out, const Json& j, LoadContext& ctx, const std::string& path);
  static void Copy(std::vector<V>& dst, const std::vector<V>& src, const CopyContext& ctx);
  static Json Dump(const std::vector<V>& v) {
    Json out = Json::array();
    for (const auto& e : v) out.push_back(FieldCodec<V>::Dump(e));
    return out;
  }
};

namespace codec {
/// Copies a field value, remapping references into the copied tree.
template <class V>
void CopyValue(V& dst, const V& src, const CopyContext& ctx) {
  // A codec opts into remapping just by having a Copy function. A new codec whose value holds
  // references needs one, or the copied tree would go on pointing into the original. Lists have
  // one, so references inside them, even in nested lists, are remapped too.
  if constexpr (requires { FieldCodec<V>::Copy(dst, src, ctx); })
    FieldCodec<V>::Copy(dst, src, ctx);
  else
    dst = src;
}

/// Loads one value, reporting a type mismatch with what was expected.
template <class V>
void LoadValue(V& out, const Json& j, LoadContext& ctx, const std::string& path) {
  // For a float field holding "fast" the message reads: expected a number, got "fast" (a string).
  if (!FieldCodec<V>::Load(out, j, ctx, path))
    ctx.Error(path, "expected " + FieldCodec<V>::Expected() + ", got " + Describe(j));
}
}  // namespace codec

template <class T>
std::string FieldCodec<Ref<T>, std::enable_if_t<!std::is_same_v<T, SceneNode>>>::TypeLabel() {
  return DemangledName(typeid(T));
}

template <class V>
bool FieldCodec<std::vector<V>>::Load(std::vector<V>& out, const Json& j, LoadContext& ctx, const std::string& path) {
  if (!j.is_array()) return false;
  // Cleared before the length check, so a list that is too long leaves the field empty, whereas
  // JSON that is not an array leaves it unchanged. The check must come before the resize, which
  // allocates for whatever length the file gives.
  out.clear();
  if (std::string why = codec::TooLong(j); !why.empty()) {
    ctx.Error(path, why);
    return true;
  }
  // Each element gets its slot up front, so one that fails to load leaves a default value there
  // and the later ones keep their indices. In [1, "x", 3] for ints at "/a", the error names "/a/1"
  // and the result is 1, 0, 3.
  out.resize(j.size());
  for (std::size_t i = 0; i < j.size(); ++i) {
    // std::vector<bool> packs its elements and hands out proxies, so no bool& can be bound to
    // out[i]; a local takes the value first.
    if constexpr (std::is_same_v<V, bool>) {
      bool b = false;
      codec::LoadValue(b, j[i], ctx, path + "/" + std::to_string(i));
      out[i] = b;
    } else {
      codec::LoadValue(out[i], j[i], ctx, path + "/" + std::to_string(i));
    }
  }
  return true;
}

template <class V>
void FieldCodec<std::vector<V>>::Copy(std::vector<V>& dst, const std::vector<V>& src, const CopyContext& ctx) {
  dst.clear();
  dst.resize(src.size());
  for (std::size_t i = 0; i < src.size(); ++i) {
    // The same proxies rule out CopyValue here, and a bool holds no reference to remap.
    if constexpr (std::is_same_v<V, bool>)
      dst[i] = src[i];
    else
      codec::CopyValue(dst[i], src[i], ctx);
  }
}

}  // namespace rg

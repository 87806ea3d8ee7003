#pragma once
#include <cassert>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "platform/codec/FieldCodecs.h"

namespace rg {

/// Judges an object once loaded: "" when it is acceptable, else what is wrong with it.
using ObjectCheck = std::function<std::string(const Object&)>;

/// One registered field: its name and how to read, copy and write its value on an object.
struct FieldInfo {
  std::string name;
  std::string expected;  // what the JSON value must be, for messages
  std::function<void(Object&, const Json&, LoadContext&, const std::string& jsonPath)> load;
  std::function<void(const Object& src, Object& dst, const CopyContext&)> copy;
  std::function<Json(const Object&)> dump;
  /// Each returns "" when the field's value on an object is acceptable, else what is wrong
  /// with it ("must be above 0"). Loaders run them all after reading every field and report
  /// each failure at the field's JSON path.
  std::vector<ObjectCheck> checks;
};

/// A registered component or asset type: how to make one and its fields (base fields first).
struct TypeInfo {
  std::string name;
  std::type_index type{typeid(void)};
  bool isComponent = true;
  std::function<std::unique_ptr<Object>()> create;
  std::function<bool(const Object&)> isInstance;  // this type or one derived from it
  std::vector<FieldInfo> fields;
  /// Checks of the object as a whole, not of one of its fields; reported at the object's path.
  std::vector<ObjectCheck> checks;

  const FieldInfo* FindField(std::string_view fieldName) const;
  /// (field name, problem) for every check that fails on `object`; the field name is "" for
  /// a check of the whole object.
  std::vector<std::pair<std::string, std::string>> Problems(const Object& object) const {
    std::vector<std::pair<std::string, std::string>> out;
    for (const auto& check : checks)
      if (std::string problem = check(object); !problem.empty()) out.emplace_back("", std::move(problem));
    for (const auto& f : fields)
      for (const auto& check : f.checks)
        if (std::string problem = check(object); !problem.empty()) out.emplace_back(f.name, std::move(problem));
    return out;
  }
};

template <class T>
class TypeBuilder;

/// Every component and asset type that level files may name, with its fields. The same
/// field list drives loading, template copying and debug dumps.
class TypeRegistry {
 public:
  static TypeRegistry& Instance();

  /// Registers a component type under `name` (re-registering replaces the entry).
  template <class T>
  TypeBuilder<T> Component(std::string name);
  /// Registers an asset type read from a JSON file of its fields.
  template <class T>
  TypeBuilder<T> Asset(std::string name);

  const TypeInfo* Find(std::string_view name) const;
  const TypeInfo* Find(std::type_index type) const;
  /// The registered type of an object: its most derived registered type.
  const TypeInfo* TypeOf(const Object& object) const;
  std::vector<std::string> Names() const;

  TypeInfo& Add(TypeInfo info);
  /// Appends the fields and checks of the registered type `base` to `derived`; logs an error
  /// when `base` is not registered (yet).
  void AddBaseFields(TypeInfo& derived, const std::type_info& base) const;

 private:
  std::vector<std::unique_ptr<TypeInfo>> types_;
};

/// Fluent registration of a type's fields: `.Field("speed", &Target::speed)`.
template <class T>
class TypeBuilder {
 public:
  explicit TypeBuilder(TypeInfo& info) : info_(info) {}

  /// Adds the fields of a registered base class (register the base first).
  template <class B>
  TypeBuilder& Base() {
    static_assert(std::is_base_of_v<B, T>);
    TypeRegistry::Instance().AddBaseFields(info_, typeid(B));
    ownFieldsFrom_ = info_.fields.size();
    return *this;
  }

  template <class M>
  TypeBuilder& Field(std::string name, M T::*member) {
    FieldInfo f;
    f.name = std::move(name);
    f.expected = FieldCodec<M>::Expected();
    f.load = [member](Object& o, const Json& j, LoadContext& ctx, const std::string& path) {
      codec::LoadValue(static_cast<T&>(o).*member, j, ctx, path);
    };
    f.copy = [member](const Object& src, Object& dst, const CopyContext& ctx) {
      codec::CopyValue(static_cast<T&>(dst).*member, static_cast<const T&>(src).*member, ctx);
    };
    f.dump = [member](const Object& o) { return FieldCodec<M>::Dump(static_cast<const T&>(o).*member); };
    info_.fields.push_back(std::move(f));
    rangeOfLast_ = nullptr;
    if constexpr (std::is_same_v<M, int> || std::is_same_v<M, float>)
      rangeOfLast_ = [member](double min, double max) -> ObjectCheck {
        // Compared in the field's own type: 0.01 as a float is below 0.01 as a double.
        const M lo = static_cast<M>(min), hi = static_cast<M>(max);
        return [member, lo, hi](const Object& o) {
          const M v = static_cast<const T&>(o).*member;
          return v >= lo && v <= hi
                     ? std::string()
                     : codec::OutOfRange(codec::NumberText(v), codec::NumberText(lo), codec::NumberText(hi));
        };
      };
    return *this;
  }

  /// Keeps the number in the field registered last (an int or a float) from `min` to `max`,
  /// both included: the range of values that make sense, declared once beside the field. A
  /// value outside it, given or default, is refused at load with the range in the message.
  TypeBuilder& Range(double min, double max) {
    assert(rangeOfLast_ && "Range follows the Field of an int or a float");
    if (rangeOfLast_) info_.fields.back().checks.push_back(rangeOfLast_(min, max));
    return *this;
  }

  /// Adds a check to the field this type registered last, beside its earlier checks, or to
  /// the object as a whole before the type's own first field (an inherited field keeps its
  /// own checks and key). `check(object)` returns "" when the value is fine, else what is
  /// wrong with it.
  TypeBuilder& Check(std::function<std::string(const T&)> check) {
    ObjectCheck judge = [check = std::move(check)](const Object& o) { return check(static_cast<const T&>(o)); };
    if (info_.fields.size() > ownFieldsFrom_)
      info_.fields.back().checks.push_back(std::move(judge));
    else
      info_.checks.push_back(std::move(judge));
    return *this;
  }

 private:
  TypeInfo& info_;
  std::size_t ownFieldsFrom_ = 0;  // fields before this index come from a base
  // Makes the range check of the field registered last; empty when it holds no number.
  std::function<ObjectCheck(double, double)> rangeOfLast_;
};

/// A field check that refuses an empty reference, template or asset with `message`.
template <class T, class M>
std::function<std::string(const T&)> Required(M T::*member, std::string message) {
  return [member, message = std::move(message)](const T& o) { return (o.*member) ? std::string() : message; };
}

template <class T>
TypeBuilder<T> TypeRegistry::Component(std::string name) {
  static_assert(std::is_base_of_v<rg::Component, T>);
  TypeInfo info;
  info.name = std::move(name);
  info.type = std::type_index(typeid(T));
  info.isComponent = true;
  info.create = [] { return std::make_unique<T>(); };
  info.isInstance = [](const Object& o) { return dynamic_cast<const T*>(&o) != nullptr; };
  return TypeBuilder<T>(Add(std::move(info)));
}

template <class T>
TypeBuilder<T> TypeRegistry::Asset(std::string name) {
  static_assert(std::is_base_of_v<rg::Asset, T>);
  TypeInfo info;
  info.name = std::move(name);
  info.type = std::type_index(typeid(T));
  info.isComponent = false;
  info.create = [] { return std::make_unique<T>(); };
  info.isInstance = [](const Object& o) { return dynamic_cast<const T*>(&o) != nullptr; };
  return TypeBuilder<T>(Add(std::move(info)));
}

}  // namespace rg

#pragma once
#include <initializer_list>
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

namespace rg {

/// Names of the values of an enumeration, for level files (enums are written by name).
class EnumTable {
 public:
  /// Registers the names of `E`; call once per enum type at start-up.
  template <class E>
  static void Register(std::initializer_list<std::pair<const char*, E>> values) {
    EnumTable& t = Mutable(std::type_index(typeid(E)));
    t.entries_.clear();
    for (const auto& [name, v] : values) t.entries_.push_back({name, static_cast<long long>(v)});
  }
  /// The same from a list built at run time.
  template <class E>
  static void Register(const std::vector<std::pair<std::string, E>>& values) {
    EnumTable& t = Mutable(std::type_index(typeid(E)));
    t.entries_.clear();
    for (const auto& [name, v] : values) t.entries_.push_back({name, static_cast<long long>(v)});
  }
  template <class E>
  static const EnumTable& Of() {
    return Mutable(std::type_index(typeid(E)));
  }

  bool ValueOf(const std::string& name, long long& value) const;
  /// Name of a value, or its number as text when it has none.
  std::string NameOf(long long value) const;
  /// "None, FillingBox, ..." for messages.
  std::string NameList() const;
  bool Empty() const { return entries_.empty(); }

 private:
  static EnumTable& Mutable(std::type_index type);
  std::vector<std::pair<std::string, long long>> entries_;
};

}  // namespace rg

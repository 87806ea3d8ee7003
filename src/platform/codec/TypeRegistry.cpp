/*
 * Holds the shared text and number helpers behind field loading, the colour codec, the enum name
 * tables and the list of registered types. The helpers either convert a JSON value or word a
 * complaint about it, and an empty string from one of the checks means there is nothing to report.
 * Enum tables and the type registry are process-wide objects built on first use. Registration
 * fills them first, a base type before the types that take its fields, and lookups then scan
 * linearly by name or type, giving null or false when nothing matches.
 */
#include "platform/codec/TypeRegistry.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <map>
#include <sstream>

#include "platform/core/Log.h"
#include "platform/core/TypeName.h"

namespace rg {

// Field codecs.

namespace codec {

namespace {
// Writing JSON out recurses: values nested deeper than this are only sketched.
bool Shallow(const Json& j, int depth = 0) {
  if (!j.is_structured()) return true;
  // The outermost value is depth 0, so sixteen nested containers pass and a seventeenth, even an
  // empty one, makes the whole value a sketch.
  if (depth >= 16) return false;
  return std::all_of(j.begin(), j.end(), [&](const Json& e) { return Shallow(e, depth + 1); });
}
}  // namespace

std::string Describe(const Json& j) {
  std::string text = Shallow(j) ? j.dump() : j.is_array() ? "[...]" : "{...}";
  // The limit counts bytes: a text of 41 becomes its first 37 plus the dots, 40 in all.
  if (text.size() > 40) text = text.substr(0, 37) + "...";
  const char* kind = "a value";
  switch (j.type()) {
    case Json::value_t::null:
      kind = "null";
      break;
    case Json::value_t::boolean:
      kind = "a boolean";
      break;
    case Json::value_t::string:
      kind = "a string";
      break;
    case Json::value_t::array:
      kind = "an array";
      break;
    case Json::value_t::object:
      kind = "an object";
      break;
    case Json::value_t::number_float:
      kind = "a number";
      break;
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
      kind = "an integer";
      break;
    default:
      break;
  }
  return text + " (" + kind + ")";
}

std::string TooLong(const Json& j) {
  // Exactly the limit is still accepted, for lists as for texts.
  if (j.is_string() && j.get_ref<const std::string&>().size() > kMaxTextBytes)
    return "a text of " + std::to_string(j.get_ref<const std::string&>().size()) +
           " bytes is longer than the limit of " + std::to_string(kMaxTextBytes);
  if (j.is_array() && j.size() > kMaxListLength)
    return "a list of " + std::to_string(j.size()) + " entries is longer than the limit of " +
           std::to_string(kMaxListLength);
  return {};
}

std::string OutOfFloatRange(const Json& j) {
  // Integers need no check: the largest 64-bit one, about 1.8e19, is far below the float maximum.
  if (!j.is_number_float()) return {};
  double v = j.get<double>();
  if (std::isfinite(v) && std::fabs(v) <= std::numeric_limits<float>::max()) return {};
  return "the number " + j.dump() + " is out of range (numbers here are 32-bit floats, at most 3.4e38 in size)";
}

std::string OutOfRange(const std::string& value, const std::string& min, const std::string& max) {
  return "must be from " + min + " to " + max + ", got " + value + ": set a number in that range";
}

std::string NumberText(int v) { return std::to_string(v); }

std::string NumberText(float v) {
  std::ostringstream out;
  // Default stream formatting keeps six significant digits and drops trailing zeros, so 0.1f reads
  // "0.1" where std::to_string would give "0.100000".
  out << v;
  return out.str();
}

// A number that fits a float; 1e999 and the like would become infinities.
bool ReadFloat(const Json& j, float& out) {
  if (!j.is_number()) return false;
  double v = j.get<double>();
  // Compared while still a double, because casting a value beyond the float range is undefined
  // behaviour.
  if (!std::isfinite(v) || std::fabs(v) > std::numeric_limits<float>::max()) return false;
  out = static_cast<float>(v);
  return true;
}

bool ReadFloats(const Json& j, float* out, std::size_t n) {
  // A single float is written as a bare number; a one-element array is refused here. For larger
  // counts, a failure partway leaves the earlier elements of `out` already overwritten.
  if (n == 1) return ReadFloat(j, out[0]);
  if (!j.is_array() || j.size() != n) return false;
  for (std::size_t i = 0; i < n; ++i)
    if (!ReadFloat(j[i], out[i])) return false;
  return true;
}

}  // namespace codec

bool FieldCodec<Rgba>::Load(Rgba& out, const Json& j, LoadContext&, const std::string&) {
  if (j.is_string()) {
    std::string s = j.get<std::string>();
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return false;
    // Hex digits only: strtoul alone would also take signs and spaces ("#-1ffff").
    if (!std::all_of(s.begin() + 1, s.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); }))
      return false;
    // Alpha starts opaque for the seven-character form. "#ff8000" reads pairs at i = 0, 2 and 4,
    // giving 255, 128, 0 and the untouched 255.
    unsigned v[4] = {0, 0, 0, 255};
    for (std::size_t i = 0; i + 1 < s.size(); i += 2)
      v[i / 2] = static_cast<unsigned>(std::strtoul(s.substr(i + 1, 2).c_str(), nullptr, 16));
    out = {v[0] / 255.0f, v[1] / 255.0f, v[2] / 255.0f, v[3] / 255.0f};
    return true;
  }
  // Read into a local so that a refused array leaves `out` unchanged; with three elements the
  // alpha stays 1.
  float c[4] = {1, 1, 1, 1};
  if (!j.is_array() || (j.size() != 3 && j.size() != 4)) return false;
  if (!codec::ReadFloats(j, c, j.size())) return false;
  for (float v : c)
    if (v < 0.0f || v > 1.0f) return false;
  out = {c[0], c[1], c[2], c[3]};
  return true;
}

// Enum tables.

EnumTable& EnumTable::Mutable(std::type_index type) {
  static std::map<std::type_index, EnumTable> tables;
  // Creates an empty table for a type seen for the first time. Map nodes don't move, so references
  // handed out earlier survive later insertions.
  return tables[type];
}

bool EnumTable::ValueOf(const std::string& name, long long& value) const {
  for (const auto& [n, v] : entries_)
    if (n == name) {
      value = v;
      return true;
    }
  return false;
}

std::string EnumTable::NameOf(long long value) const {
  for (const auto& [n, v] : entries_)
    if (v == value) return n;
  // A value without a name is written as its digits; when several names share a value, the first
  // one listed is used.
  return std::to_string(value);
}

std::string EnumTable::NameList() const {
  std::string out;
  for (const auto& [n, v] : entries_) out += (out.empty() ? "" : ", ") + n;
  return out.empty() ? "(no registered names)" : out;
}

// Registry.

const FieldInfo* TypeInfo::FindField(std::string_view fieldName) const {
  for (const auto& f : fields)
    if (f.name == fieldName) return &f;
  return nullptr;
}

TypeRegistry& TypeRegistry::Instance() {
  static TypeRegistry registry;
  return registry;
}

TypeInfo& TypeRegistry::Add(TypeInfo info) {
  for (auto& t : types_)
    if (t->name == info.name || t->type == info.type) {
      *t = std::move(info);
      return *t;
    }
  // Each entry has its own allocation, so the reference a TypeBuilder keeps stays valid when the
  // vector grows.
  types_.push_back(std::make_unique<TypeInfo>(std::move(info)));
  return *types_.back();
}

void TypeRegistry::AddBaseFields(TypeInfo& derived, const std::type_info& base) const {
  const TypeInfo* info = Find(std::type_index(base));
  if (!info) {
    const std::string baseName = DemangledName(base);
    Log::Error("type '" + derived.name + "' takes the fields of its base " + baseName +
               ", which is not registered: register " + baseName + " before " + derived.name);
    return;
  }
  // These are copies taken now: fields or checks added to the base afterwards don't reach the
  // derived type.
  for (const auto& f : info->fields) derived.fields.push_back(f);
  for (const auto& check : info->checks) derived.checks.push_back(check);
}

const TypeInfo* TypeRegistry::Find(std::string_view name) const {
  for (const auto& t : types_)
    if (t->name == name) return t.get();
  return nullptr;
}

const TypeInfo* TypeRegistry::Find(std::type_index type) const {
  for (const auto& t : types_)
    if (t->type == type) return t.get();
  return nullptr;
}

// typeid gives the object's dynamic type and the match is exact, so an unregistered class yields
// null even if its base is registered.
const TypeInfo* TypeRegistry::TypeOf(const Object& object) const { return Find(std::type_index(typeid(object))); }

std::vector<std::string> TypeRegistry::Names() const {
  std::vector<std::string> out;
  for (const auto& t : types_) out.push_back(t->name);
  std::sort(out.begin(), out.end());
  return out;
}

}  // namespace rg

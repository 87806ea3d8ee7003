#pragma once
// Field lists for the value types that fields hold (an animation clip, a UI call, padding):
// read from a JSON object with the strictness of a component's fields, without a reader
// written by hand for each type. Include it from .cpp files, where the codecs are defined.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/codec/FieldCodecs.h"

namespace rg {

/// Where a missing required key is reported.
enum class MissingAt {
  Record,  // at the object that lacks it
  Key,     // at the key's own path, as if it were there
};

/// The named fields of a struct `S`, read from a JSON object, copied and written back in
/// list order. An unknown key is an error ("unknown key 'x' in a curve (expected path,
/// property, keys)"); an absent key keeps the member's default unless the field is required.
template <class S>
class RecordFields {
 public:
  /// Reads a value; false when the JSON is of the wrong kind for it.
  using LoadFn = std::function<bool(S&, const Json&, LoadContext&, const std::string& path)>;
  using CopyFn = std::function<void(S& dst, const S& src, const CopyContext&)>;
  using DumpFn = std::function<Json(const S&)>;

  /// `noun` names the struct in messages: "a curve", "padding".
  explicit RecordFields(std::string noun) : noun_(std::move(noun)) {}

  /// A member read with its type's codec.
  template <class M>
  RecordFields& Field(std::string name, M S::*member) {
    return Field(
        std::move(name),
        [member](S& s, const Json& j, LoadContext& ctx, const std::string& path) {
          return FieldCodec<M>::Load(s.*member, j, ctx, path);
        },
        [member](const S& s) { return FieldCodec<M>::Dump(s.*member); },
        [member](S& dst, const S& src, const CopyContext& ctx) { codec::CopyValue(dst.*member, src.*member, ctx); },
        FieldCodec<M>::Expected());
  }

  /// A field read by hand, for a value whose reading depends on fields listed before it;
  /// `copy` may be empty when the type is copied whole. `expected` is for the message when
  /// `load` finds a value of the wrong kind.
  RecordFields& Field(std::string name, LoadFn load, DumpFn dump, CopyFn copy, std::string expected) {
    Entry e;
    e.name = std::move(name);
    e.load = std::move(load);
    e.dump = std::move(dump);
    e.copy = std::move(copy);
    e.expected = std::move(expected);
    fields_.push_back(std::move(e));
    return *this;
  }

  /// Makes the field listed last required. Without a message a record that lacks it is of
  /// the wrong kind (the caller reports what was expected); with one, the message is the
  /// error and the fields after it, which may depend on it, are not read.
  RecordFields& Required(std::string message = {}, MissingAt at = MissingAt::Record) {
    fields_.back().required = true;
    fields_.back().missingMessage = std::move(message);
    fields_.back().missingAt = at;
    return *this;
  }

  /// A value of the wrong kind in any field makes the whole record of the wrong kind, for
  /// records that are one thing rather than a set of settings (a call).
  RecordFields& WrongKindIsTheRecords() {
    wholeWrongKind_ = true;
    return *this;
  }

  /// Reads `j` into `out`; false when `j` is not such a record (not an object, a required
  /// key absent, or a value of the wrong kind where that makes the record so).
  bool Load(S& out, const Json& j, LoadContext& ctx, const std::string& path) const {
    if (!j.is_object()) return false;
    for (const auto& f : fields_)
      if (f.required && f.missingMessage.empty() && !j.contains(f.name)) return false;
    for (const auto& [key, value] : j.items())
      if (!Find(key))
        ctx.Error(path + "/" + key, "unknown key '" + key + "' in " + noun_ + " (expected " + Names() + ")");
    for (const auto& f : fields_) {
      const std::string at = path + "/" + f.name;
      auto it = j.find(f.name);
      if (it == j.end()) {
        if (!f.required) continue;
        ctx.Error(f.missingAt == MissingAt::Key ? at : path, f.missingMessage);
        return true;
      }
      if (f.load(out, *it, ctx, at)) continue;
      if (wholeWrongKind_) return false;
      ctx.Error(at, "expected " + f.expected + ", got " + codec::Describe(*it));
    }
    return true;
  }

  void Copy(S& dst, const S& src, const CopyContext& ctx) const {
    for (const auto& f : fields_)
      if (f.copy) f.copy(dst, src, ctx);
  }

  Json Dump(const S& value) const {
    Json out = Json::object();
    for (const auto& f : fields_) out[f.name] = f.dump(value);
    return out;
  }

  /// "path, property, keys", for messages.
  std::string Names() const {
    std::string names;
    for (const auto& f : fields_) names += (names.empty() ? "" : ", ") + f.name;
    return names;
  }

 private:
  struct Entry {
    std::string name;
    LoadFn load;
    DumpFn dump;
    CopyFn copy;
    std::string expected;
    bool required = false;
    std::string missingMessage;
    MissingAt missingAt = MissingAt::Record;
  };

  const Entry* Find(const std::string& name) const {
    for (const auto& f : fields_)
      if (f.name == name) return &f;
    return nullptr;
  }

  std::string noun_;
  std::vector<Entry> fields_;
  bool wholeWrongKind_ = false;
};

}  // namespace rg

/*
 * Turns JSON documents into node trees, templates and asset objects in two steps. The first step
 * builds nodes and components and only queues their registered fields; the second, ReadFields,
 * runs the field codecs, so a reference may name a node that comes later in the document. A Unit
 * is the scope in which ids are looked up and fields queued, while a FileReader holds what the
 * units of one document share, above all its named templates. Queued fields point into the JSON,
 * so the document has to outlive the second step. Faults are added to a shared error list while
 * reading goes on where it can, and a result is handed out only if the error count did not grow.
 */
#include "platform/assets/SceneLoader.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <unordered_map>

#include "platform/assets/AssetDatabase.h"
#include "platform/assets/Template.h"
#include "platform/codec/TypeRegistry.h"
#include "platform/core/TypeName.h"

namespace rg {

namespace {

// Keys each kind of object may carry; anything else is a fault (a misspelt key would
// otherwise be silently ignored).
const std::vector<std::string> kNodeKeys = {"id",       "name",  "active",     "layer",   "position",
                                            "rotation", "scale", "components", "children"};
// The node keys plus "template" and "overrides". A patch inside "overrides" is checked against
// kNodeKeys instead, so it cannot swap the template of the node it changes.
const std::vector<std::string> kInstanceKeys = {"template", "id",    "name",       "active",   "layer",    "position",
                                                "rotation", "scale", "components", "children", "overrides"};
const std::vector<std::string> kSceneKeys = {"nodes", "templates"};

// Deeper hierarchies are refused: building, waking and freeing a tree all recurse.
constexpr int kMaxDepth = 128;

// Levels below `node`: 0 for a leaf, 2 for a node with a child and a grandchild. BuildInstance
// adds this to the instance's own depth before copying a template in.
int Height(const SceneNode& node) {
  int h = 0;
  for (const auto& c : node.Children()) h = std::max(h, Height(*c) + 1);
  return h;
}

// Lists at most `max` names: 13 names with the default limit give the first 12 followed by ",
// ...", which keeps error messages short.
std::string Join(const std::vector<std::string>& names, std::size_t max = 12) {
  std::string out;
  for (std::size_t i = 0; i < names.size() && i < max; ++i) out += (i ? ", " : "") + names[i];
  if (names.size() > max) out += ", ...";
  return out;
}

// Case-blind edit distance, or `limit + 1` as soon as it must exceed `limit`: only near
// names matter, so long or distant ones cost little.
std::size_t EditDistance(const std::string& a, const std::string& b, std::size_t limit) {
  // Each surplus character costs at least one insertion or deletion, so the difference in length
  // is a lower bound of the distance and can settle the matter without any table.
  const std::size_t gap = a.size() > b.size() ? a.size() - b.size() : b.size() - a.size();
  if (gap > limit) return limit + 1;
  // One row stands in for the whole table. Before pass i, row[j] is the distance between the first
  // i - 1 characters of `a` and the first j of `b`; row 0 is j insertions.
  std::vector<std::size_t> row(b.size() + 1);
  for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    // Keeps the previous row's value at j - 1, which a match or substitution builds on. The inner
    // loop overwrites that cell before it is needed, hence the copy through `up`.
    std::size_t diagonal = row[0];
    row[0] = i;
    std::size_t rowMin = row[0];
    for (std::size_t j = 1; j <= b.size(); ++j) {
      std::size_t up = row[j];
      bool same =
          std::tolower(static_cast<unsigned char>(a[i - 1])) == std::tolower(static_cast<unsigned char>(b[j - 1]));
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (same ? 0 : 1)});
      rowMin = std::min(rowMin, row[j]);
      diagonal = up;
    }
    // The smallest value of a row never drops from one row to the next, so once it is above the
    // limit the final distance must be too.
    if (rowMin > limit) return limit + 1;
  }
  // The last cell can still be above the limit although the row's minimum was not; the cap keeps
  // the promised `limit + 1`.
  return std::min(row[b.size()], limit + 1);
}

// The few known names nearest to a misspelt one, nearest first; when none is near, the
// first few (sorted) so that the reader sees what kind of name is meant.
std::vector<std::string> Nearest(const std::string& word, std::vector<std::string> names, std::size_t count = 5) {
  // Longer words may differ more: 5 letters allow max(2, 1) = 2 edits, 12 letters allow 4.
  const std::size_t near = std::max<std::size_t>(2, word.size() / 3);
  std::vector<std::pair<std::size_t, std::string>> close;
  for (auto& n : names)
    if (std::size_t d = EditDistance(word, n, near); d <= near) close.emplace_back(d, n);
  // Stable, so names at equal distance keep the order in which they were passed in.
  std::stable_sort(close.begin(), close.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
  std::vector<std::string> out;
  for (std::size_t i = 0; i < close.size() && i < count; ++i) out.push_back(std::move(close[i].second));
  // `names` is still whole here because the loop above copied its matches out, so it can be sorted
  // and cut down for the fallback.
  if (out.empty()) {
    std::sort(names.begin(), names.end());
    if (names.size() > count) names.resize(count);
    out = std::move(names);
  }
  return out;
}

std::vector<std::string> RegisteredNames(bool components) {
  const TypeRegistry& registry = TypeRegistry::Instance();
  std::vector<std::string> out;
  for (const auto& name : registry.Names())
    if (const TypeInfo* t = registry.Find(name); t && t->isComponent == components) out.push_back(name);
  return out;
}

// Suggestions are drawn from the wanted kind only, so an asset type is never offered where a
// component is needed.
std::string UnknownType(const std::string& name, bool component) {
  std::vector<std::string> known = RegisteredNames(component);
  std::string kind = component ? "component" : "asset";
  if (known.empty()) return "unknown " + kind + " type '" + name + "' (no " + kind + " types are registered)";
  return "unknown " + kind + " type '" + name + "' (known types include: " + Join(Nearest(name, known)) + ")";
}

// The refused characters are the ones that structure a reference "@id/Child/Path:Type". ParseRef
// cuts at '/' and ':', so an id holding one of them could never be found again.
bool ValidId(const std::string& id) {
  if (id.empty()) return false;
  return std::none_of(id.begin(), id.end(), [](char c) { return c == '/' || c == ':' || c == '@'; });
}

// Declared ahead because the two classes use each other: a Unit reports and resolves through its
// FileReader, and the FileReader makes a Unit for each template it builds.
class FileReader;

// One scope of ids and the fields waiting to be read in it: a scene's nodes, one template
// or one asset. Implements what field codecs need while reading.
class Unit final : public LoadContext {
 public:
  /// `places`, when given, records where each node and component was given.
  explicit Unit(FileReader& file, LoadedScene* places = nullptr) : file_(file), places_(places) {}

  /// Fills a fresh node, `depth` levels below its root, from a node object (plain or
  /// template instance).
  void BuildInto(SceneNode& node, const Json& j, const std::string& path, int depth = 0);
  /// Reads the fields of an asset object (every key but "type").
  void AssetFields(Object& asset, const TypeInfo& type, const Json& j);
  /// Second step: reads every field queued by the first.
  void ReadFields();

  void Error(const std::string& jsonPath, const std::string& message) override;
  SceneNode* ResolveNode(const std::string& ref, const std::string& jsonPath) override;
  Component* ResolveComponent(const std::string& ref, const std::string& jsonPath,
                              const std::function<bool(const Component&)>& accepts,
                              const std::string& expected) override;
  std::shared_ptr<Template> LoadTemplate(const std::string& ref, const std::string& jsonPath) override;
  std::shared_ptr<Object> LoadAsset(std::type_index type, const std::string& path,
                                    const std::string& jsonPath) override;
  const LayerTable* Layers() const override;

 private:
  // One field waiting for ReadFields. The entry owns nothing but its path: the target, the type's
  // field description and the JSON value all have to stay in place until then.
  struct PendingField {
    Object* target;
    const FieldInfo* field;
    const Json* value;
    std::string path;
  };
  // An object whose fields this unit reads: its registered checks run once all are read.
  struct Checked {
    // The same object may be entered several times, for instance when an instance lists one
    // component type twice and the second entry patches what the first one touched. ReadFields
    // sorts that out.
    const Object* target;
    const TypeInfo* type;
    std::string path;
  };

  void CheckKeys(const Json& j, const std::string& path, const std::vector<std::string>& allowed, const char* what);
  void BuildInstance(SceneNode& node, const Json& j, const std::string& path, int depth);
  void ApplyProperties(SceneNode& node, const Json& j, const std::string& path);
  void AddComponents(SceneNode& node, const Json& j, const std::string& path, bool overrideExisting);
  void QueueFields(Object& target, const TypeInfo& type, const Json& j, const std::string& path);
  void BuildChildren(SceneNode& node, const Json& j, const std::string& path, int depth);
  void ApplyOverrides(SceneNode& root, const Json& j, const std::string& path, int depth);
  // Parses "@id[/Child/Path][:Type]" down to a node; false after reporting.
  bool ParseRef(const std::string& ref, const std::string& jsonPath, SceneNode*& node, std::string& typeName,
                bool& hasType);

  // " (nearest ids: ...)" for an id that names no node.
  std::string IdHint(const std::string& id);

  FileReader& file_;
  // Null for templates and assets; only a scene keeps a record of where its nodes were given.
  LoadedScene* places_;
  // Filled by ApplyProperties alone, while nodes are built. The nodes belong to their tree, and
  // these pointers are only looked up.
  std::unordered_map<std::string, SceneNode*> ids_;
  // For hints: the ids sorted once, and how many more near-name searches this unit may make,
  // so that thousands of dangling references still report in linear time.
  std::vector<std::string> sortedIds_;
  std::size_t idSearchesLeft_ = 32;
  // JSON path at which each id was first given, for the message about a duplicate.
  std::unordered_map<std::string, std::string> idWhere_;
  // Read in the order queued, so when an instance and a later patch both set a field of the same
  // component, the later one has the last word.
  std::vector<PendingField> pending_;
  std::vector<Checked> checked_;
};

// What the units of one file share: its name, its "templates" section and the templates
// built from it.
class FileReader {
 public:
  // `display` names the document in error messages; `source` is the prefix of the names given to
  // its local templates, as in "levels/a.json#enemy".
  FileReader(AssetDatabase& db, ContentErrors& errors, std::string display, std::string source)
      : db(db), errors(errors), display(std::move(display)), source(std::move(source)) {}

  void Error(const std::string& path, const std::string& message) { errors.Add(display, path, message); }

  /// Reads the "templates" section (every entry, used or not, so that all faults show).
  void ReadTemplates(const Json& doc) {
    auto it = doc.find("templates");
    if (it == doc.end()) return;
    if (!it->is_object()) {
      Error("/templates", "expected an object of named templates {\"name\": node}, got " + codec::Describe(*it));
      return;
    }
    // Set before the loop because building one template may ask for another further down. Local
    // then builds that one on the spot, and the loop later finds it finished. The pointer leads
    // into `doc`, which must outlive this reader's work.
    templates_ = &*it;
    for (const auto& [name, node] : it->items()) Local(name, "");
  }

  /// "#name" from this file or a template file's content path; null after reporting at `refPath`.
  std::shared_ptr<Template> Resolve(const std::string& ref, const std::string& refPath) {
    // A leading '#' means a template of this document; other strings go to the database as content
    // paths.
    if (!ref.empty() && ref[0] == '#') return Local(ref.substr(1), refPath);
    std::string failure;
    // The database's message comes back in `failure` and is reported at the reference, so the
    // reader can see which use of the template went wrong.
    auto t = db.LoadTemplate(ref, errors, failure);
    if (!t) Error(refPath, failure);
    return t;
  }

  AssetDatabase& db;
  ContentErrors& errors;
  const std::string display;
  const std::string source;

 private:
  // Builds a named template on first use; `refPath` empty: reading the section itself.
  std::shared_ptr<Template> Local(const std::string& name, const std::string& refPath) {
    // The order of these tests matters: finished templates are shared by all their users, and only
    // a name that is neither built, failed nor under construction gets built.
    if (auto it = built_.find(name); it != built_.end()) return it->second;
    // Returns null for every failure but adds a message only when there is a reference to blame.
    // While the section itself is read, the template's own faults are already in the list.
    auto report = [&](const std::string& message) {
      if (!refPath.empty()) Error(refPath, message);
      return nullptr;
    };
    // A failed template is not built again, so its faults are listed once however many references
    // lead to it.
    if (failed_.count(name)) return report("template '#" + name + "' has errors (listed above)");
    // A name under construction was reached again from within itself. If "#a" contains "#b" and
    // "#b" contains "#a", the second request for "#a" ends here; the error makes "#b" fail, and
    // that in turn makes "#a" fail. Without this test the recursion would not end.
    if (building_.count(name)) return report("template '#" + name + "' contains itself");
    if (!templates_ || !templates_->contains(name)) {
      std::vector<std::string> names;
      if (templates_)
        for (const auto& [n, v] : templates_->items()) names.push_back("#" + n);
      return report("no template '#" + name + "' in this file" +
                    (names.empty() ? std::string(" (it has none)") : " (its templates: " + Join(names) + ")"));
    }
    building_.insert(name);
    // Errors added by nested templates count as well, so a template that uses a broken one is
    // broken too.
    const std::size_t before = errors.Count();
    auto root = std::make_unique<SceneNode>(name);
    // A unit of its own gives the template its own id scope: the scene and each template may use
    // the same id, and references inside the template see only the template's ids.
    Unit unit(*this);
    unit.BuildInto(*root, (*templates_)[name], JsonPointer("/templates", name));
    unit.ReadFields();
    // Taken out only after ReadFields, because a component's field can name a template too and a
    // cycle through such a field must also be caught.
    building_.erase(name);
    if (errors.Count() != before) {
      failed_.insert(name);
      return report("template '#" + name + "' has errors (listed above)");
    }
    auto t = std::make_shared<Template>(source + "#" + name, std::move(root));
    built_[name] = t;
    return t;
  }

  // Stays null when the document has no "templates" section or the section is not an object.
  const Json* templates_ = nullptr;
  std::map<std::string, std::shared_ptr<Template>> built_;
  // Names now being built somewhere up the call stack.
  std::set<std::string> building_;
  std::set<std::string> failed_;
};

std::string Unit::IdHint(const std::string& id) {
  if (ids_.empty()) return " (it has no ids)";
  // Ids are added but never removed, so equal sizes mean that the sorted list is current.
  if (sortedIds_.size() != ids_.size()) {
    sortedIds_.clear();
    for (const auto& [k, v] : ids_) sortedIds_.push_back(k);
    std::sort(sortedIds_.begin(), sortedIds_.end());
  }
  // Once the 32 searches are spent, the hint is just the first five ids in sorted order, which
  // needs no distance computation.
  if (idSearchesLeft_ == 0) return " (its ids: " + Join(sortedIds_, 5) + ")";
  --idSearchesLeft_;
  return " (nearest ids: " + Join(Nearest(id, sortedIds_)) + ")";
}

void Unit::Error(const std::string& jsonPath, const std::string& message) { file_.Error(jsonPath, message); }

void Unit::CheckKeys(const Json& j, const std::string& path, const std::vector<std::string>& allowed,
                     const char* what) {
  for (const auto& [key, value] : j.items()) {
    if (std::find(allowed.begin(), allowed.end(), key) != allowed.end()) continue;
    // Every unknown key gets its own message and building continues. The limit of 20 exceeds the
    // longest key list, which has 11 entries, so the list is shown whole.
    Error(JsonPointer(path, key), "unknown key '" + key + "' of a " + what + " (its keys: " + Join(allowed, 20) + ")");
  }
}

void Unit::BuildInto(SceneNode& node, const Json& j, const std::string& path, int depth) {
  if (!j.is_object()) {
    Error(path, "expected a node (an object), got " + codec::Describe(j));
    return;
  }
  // Recorded before the template branch so that plain nodes and instances are both covered. Nodes
  // copied in from a template get no entry of their own; PathOf climbs to the instance for them.
  if (places_) places_->nodePaths[&node] = path;
  if (j.contains("template")) {
    BuildInstance(node, j, path, depth);
    return;
  }
  CheckKeys(j, path, kNodeKeys, "node");
  ApplyProperties(node, j, path);
  AddComponents(node, j, path, false);
  BuildChildren(node, j, path, depth);
}

// Layers an instance on its template: the copied tree first, then the instance's own keys, then
// the overrides, then additional children. Each step works on what the one before left, so the
// copy has to come first or it would not yield to the instance's values.
void Unit::BuildInstance(SceneNode& node, const Json& j, const std::string& path, int depth) {
  CheckKeys(j, path, kInstanceKeys, "template instance");
  const Json& ref = j["template"];
  std::shared_ptr<Template> source;
  // When the template is unusable, `source` stays null and the instance's remaining keys are still
  // read, so their faults show in the same run.
  if (!ref.is_string())
    Error(JsonPointer(path, "template"),
          "expected a template path \"templates/x.json\" or \"#name\", got " + codec::Describe(ref));
  else
    source = file_.Resolve(ref.get<std::string>(), JsonPointer(path, "template"));
  // The instance takes the place of the template's root, so the depths simply add up: at depth 100
  // a template of height 28 reaches 128 and passes, one of height 29 is refused.
  if (source && depth + Height(source->Root()) > kMaxDepth) {
    Error(JsonPointer(path, "template"),
          "the template's nodes would nest deeper than " + std::to_string(kMaxDepth) + " levels here");
    source.reset();
  }
  // Copied, since the template is shared by all its instances. Its ids do not enter this unit's
  // `ids_`: an inner node is referred to as "@id/Child/Path" from the instance's id, or gets an id
  // through an override.
  if (source) CopyTreeOnto(source->Root(), node);
  ApplyProperties(node, j, path);
  AddComponents(node, j, path, true);
  // Without the template its paths cannot be checked; its other faults are reported already.
  if (source && j.contains("overrides")) ApplyOverrides(node, j["overrides"], JsonPointer(path, "overrides"), depth);
  // Comes after the overrides, so override paths are looked up before the instance's own
  // "children" exist.
  BuildChildren(node, j, path, depth);
}

// Touches only the keys that are present, which lets the same code fill a fresh node and patch a
// copied one. Each codec starts from the node's current value.
void Unit::ApplyProperties(SceneNode& node, const Json& j, const std::string& path) {
  if (auto it = j.find("id"); it != j.end()) {
    const std::string p = JsonPointer(path, "id");
    if (!it->is_string() || !ValidId(it->get<std::string>())) {
      Error(p, "expected an id: a non-empty string without '/', ':' or '@', got " + codec::Describe(*it));
    } else {
      const std::string id = it->get<std::string>();
      // The first owner keeps a duplicate id, so references go on resolving to that node while the
      // rest of the document is checked.
      if (auto first = idWhere_.find(id); first != idWhere_.end()) {
        Error(p, "duplicate id '" + id + "' (first given at " + first->second + ")");
      } else {
        ids_[id] = &node;
        idWhere_[id] = p;
      }
    }
  }
  if (auto it = j.find("name"); it != j.end()) {
    std::string name = node.Name();
    codec::LoadValue(name, *it, *this, JsonPointer(path, "name"));
    node.SetName(std::move(name));
  }
  if (auto it = j.find("active"); it != j.end()) {
    bool active = node.ActiveSelf();
    codec::LoadValue(active, *it, *this, JsonPointer(path, "active"));
    node.SetActive(active);
  }
  if (auto it = j.find("layer"); it != j.end()) {
    const std::string p = JsonPointer(path, "layer");
    const LayerTable& layers = file_.db.Layers();
    if (it->is_string()) {
      // A negative result means that the table has no layer of this name.
      int layer = layers.NameToLayer(it->get<std::string>());
      if (layer < 0)
        Error(p, "unknown layer '" + it->get<std::string>() + "' (layers: " + layers.NameList() + ")");
      else
        node.SetLayer(layer);
    } else if (it->is_number_integer() && it->get<long long>() >= 0 && it->get<long long>() < LayerTable::kCount) {
      // The range was tested as long long, so an oversized number is refused before it could be
      // narrowed to int.
      node.SetLayer(static_cast<int>(it->get<long long>()));
    } else {
      Error(p, "expected a layer name or a layer number 0..31, got " + codec::Describe(*it));
    }
  }
  if (auto it = j.find("position"); it != j.end()) {
    Vec3 v = node.LocalPosition();
    codec::LoadValue(v, *it, *this, JsonPointer(path, "position"));
    node.SetLocalPosition(v);
  }
  if (auto it = j.find("rotation"); it != j.end()) {
    Quat q = node.LocalRotation();
    codec::LoadValue(q, *it, *this, JsonPointer(path, "rotation"));
    node.SetLocalRotation(q);
  }
  if (auto it = j.find("scale"); it != j.end()) {
    Vec3 v = node.LocalScale();
    codec::LoadValue(v, *it, *this, JsonPointer(path, "scale"));
    node.SetLocalScale(v);
  }
}

// Adds the listed components, or with `overrideExisting` first tries to patch one that is there.
// On a plain node each entry makes a new component, so a type may occur twice; on an instance or
// override target an entry changes the existing one, and adds one only if the type is absent. A
// faulty entry is skipped and the rest are still read.
void Unit::AddComponents(SceneNode& node, const Json& j, const std::string& path, bool overrideExisting) {
  auto list = j.find("components");
  if (list == j.end()) return;
  const std::string listPath = JsonPointer(path, "components");
  if (!list->is_array()) {
    Error(listPath, "expected a list of components [{\"type\": ...}], got " + codec::Describe(*list));
    return;
  }
  const TypeRegistry& registry = TypeRegistry::Instance();
  for (std::size_t i = 0; i < list->size(); ++i) {
    const Json& cj = (*list)[i];
    const std::string p = JsonPointer(listPath, i);
    if (!cj.is_object()) {
      Error(p, "expected a component {\"type\": \"TypeName\", ...}, got " + codec::Describe(cj));
      continue;
    }
    auto typeIt = cj.find("type");
    if (typeIt == cj.end()) {
      Error(p, "a component needs a \"type\"");
      continue;
    }
    if (!typeIt->is_string()) {
      Error(JsonPointer(p, "type"), "expected a component type name, got " + codec::Describe(*typeIt));
      continue;
    }
    const std::string typeName = typeIt->get<std::string>();
    const TypeInfo* type = registry.Find(typeName);
    if (!type || !type->isComponent) {
      Error(JsonPointer(p, "type"),
            type ? "'" + typeName + "' is an asset type, not a component" : UnknownType(typeName, true));
      continue;
    }
    // The match is on the exact registered type, unlike the looser isInstance test of
    // ResolveComponent, and the first match is taken.
    Component* target = nullptr;
    if (overrideExisting)
      for (const auto& c : node.Components())
        if (registry.TypeOf(*c) == type) {
          target = c.get();
          break;
        }
    if (!target) {
      // The downcast relies on the isComponent test above. Ownership passes from the created
      // object to `made`, then to the node, while `target` keeps pointing at the same component.
      std::unique_ptr<Component> made(static_cast<Component*>(type->create().release()));
      target = made.get();
      node.AttachComponent(std::move(made));
    }
    // For a patched component this is the place of the patch, and a later patch replaces an
    // earlier one.
    if (places_) places_->componentPaths[target] = p;
    // Set at once and not queued: it is a property of every component, not a registered field, so
    // QueueFields passes over the key.
    if (auto en = cj.find("enabled"); en != cj.end()) {
      bool enabled = target->Enabled();
      codec::LoadValue(enabled, *en, *this, JsonPointer(p, "enabled"));
      target->SetEnabled(enabled);
    }
    QueueFields(*target, *type, cj, p);
  }
}

void Unit::QueueFields(Object& target, const TypeInfo& type, const Json& j, const std::string& path) {
  // Entered even if no field is given, because the defaults an object is left with have to pass
  // its type's checks too.
  checked_.push_back({&target, &type, path});
  for (const auto& [key, value] : j.items()) {
    // "enabled" is special for components only; in an asset it is treated like any other field
    // name.
    if (key == "type" || (type.isComponent && key == "enabled")) continue;
    const FieldInfo* field = type.FindField(key);
    if (!field) {
      std::vector<std::string> names;
      for (const auto& f : type.fields) names.push_back(f.name);
      std::string hint = names.empty() ? type.name + " has no fields"
                                       : "nearest fields of " + type.name + ": " + Join(Nearest(key, names));
      Error(JsonPointer(path, key), "unknown field '" + key + "' (" + hint + ")");
      continue;
    }
    // Takes the address of the element inside the document, not of a copy, which is why the JSON
    // must stay alive and unchanged until ReadFields.
    pending_.push_back({&target, field, &value, JsonPointer(path, key)});
  }
}

void Unit::BuildChildren(SceneNode& node, const Json& j, const std::string& path, int depth) {
  auto list = j.find("children");
  if (list == j.end()) return;
  const std::string listPath = JsonPointer(path, "children");
  if (!list->is_array()) {
    Error(listPath, "expected a list of nodes, got " + codec::Describe(*list));
    return;
  }
  // A node at depth 127 may have children, one at depth 128 may not, though an empty list is
  // accepted there. The whole list is refused with one message.
  if (!list->empty() && depth + 1 > kMaxDepth) {
    Error(listPath, "nodes nest deeper than " + std::to_string(kMaxDepth) + " levels");
    return;
  }
  for (std::size_t i = 0; i < list->size(); ++i)
    BuildInto(node.CreateChild(), (*list)[i], JsonPointer(listPath, i), depth + 1);
}

// Patches nodes below the instance's root, each named by its path from that root. A path that
// leads nowhere is reported and the remaining patches are still applied.
void Unit::ApplyOverrides(SceneNode& root, const Json& j, const std::string& path, int depth) {
  if (!j.is_object()) {
    Error(path, "expected an object {\"Child/Path\": {node keys}}, got " + codec::Describe(j));
    return;
  }
  for (const auto& [childPath, patch] : j.items()) {
    const std::string p = JsonPointer(path, childPath);
    // The root cannot be patched here, since its own keys already stand beside "template"; an
    // empty path gets a message saying so.
    SceneNode* target = childPath.empty() ? nullptr : root.Find(childPath);
    if (!target) {
      std::vector<std::string> names;
      for (const auto& c : root.Children()) names.push_back(c->Name());
      Error(p, childPath.empty() ? std::string("an empty path: set the instance's own keys beside \"template\"")
                                 : "the instance has no node '" + childPath + "' (children of its root: " +
                                       (names.empty() ? std::string("none") : Join(names)) + ")");
      continue;
    }
    if (!patch.is_object()) {
      Error(p, "expected node keys {\"position\": ...}, got " + codec::Describe(patch));
      continue;
    }
    CheckKeys(patch, p, kNodeKeys, "node override");
    ApplyProperties(*target, patch, p);
    AddComponents(*target, patch, p, true);
    // Counts the steps from the target up to the instance's root so that added children obey the
    // depth limit. With the instance at depth 5, "A/B" climbs twice to 7, and its new children are
    // built at 8.
    int targetDepth = depth;
    for (const SceneNode* n = target; n != &root; n = n->Parent()) ++targetDepth;
    BuildChildren(*target, patch, p, targetDepth);
  }
}

// The path is empty because an asset's fields sit at the top level of its document.
void Unit::AssetFields(Object& asset, const TypeInfo& type, const Json& j) { QueueFields(asset, type, j, ""); }

// Must run once the unit's whole tree is built: only then are all ids known and all paths
// complete.
void Unit::ReadFields() {
  // A codec may call back into this unit to resolve references. Templates built on the way queue
  // into units of their own, so `pending_` does not change under the loop.
  for (const auto& p : pending_) p.field->load(*p.target, *p.value, *this, p.path);
  pending_.clear();
  // Values are judged as the object ends up, given or default, each object once.
  std::set<const Object*> seen;
  // An object entered several times is judged once, and its problems are reported at the place
  // that named it first. A problem without a field name concerns the object as a whole and goes to
  // the object's own path.
  for (const auto& c : checked_)
    if (seen.insert(c.target).second)
      for (const auto& [field, problem] : c.type->Problems(*c.target))
        Error(field.empty() ? c.path : JsonPointer(c.path, field), problem);
  checked_.clear();
}

// Only splits and looks up the node; whether a type suffix is allowed or required is left to the
// two callers.
bool Unit::ParseRef(const std::string& ref, const std::string& jsonPath, SceneNode*& node, std::string& typeName,
                    bool& hasType) {
  if (ref.empty() || ref[0] != '@') {
    Error(jsonPath, "expected a reference \"@id\", \"@id/Child/Path\" or \"@id:Type\", got '" + ref + "'");
    return false;
  }
  // Traced for "@boss/Arm/Hand:Grip": the first ':' splits off the type "Grip", and the first '/'
  // of the rest splits "boss" from the child path "Arm/Hand". If a separator is absent, npos makes
  // substr take everything up to the end.
  std::string body = ref.substr(1);
  auto colon = body.find(':');
  hasType = colon != std::string::npos;
  typeName = hasType ? body.substr(colon + 1) : std::string();
  std::string nodePart = body.substr(0, colon);
  auto slash = nodePart.find('/');
  std::string id = nodePart.substr(0, slash);
  std::string childPath = slash == std::string::npos ? std::string() : nodePart.substr(slash + 1);
  if (id.empty() || (hasType && typeName.empty())) {
    Error(jsonPath, "malformed reference '" + ref + "' (write \"@id\", \"@id/Child/Path\" or \"@id:Type\")");
    return false;
  }
  // Only this unit's ids count, so a template cannot refer to nodes of the scene that uses it.
  auto it = ids_.find(id);
  if (it == ids_.end()) {
    Error(jsonPath, "dangling reference '" + ref + "': no node of this file has id '" + id + "'" + IdHint(id));
    return false;
  }
  node = it->second;
  if (!childPath.empty()) {
    SceneNode* child = node->Find(childPath);
    if (!child) {
      Error(jsonPath, "dangling reference '" + ref + "': node '@" + id + "' has no descendant '" + childPath + "'");
      return false;
    }
    node = child;
  }
  return true;
}

SceneNode* Unit::ResolveNode(const std::string& ref, const std::string& jsonPath) {
  SceneNode* node = nullptr;
  std::string typeName;
  bool hasType = false;
  if (!ParseRef(ref, jsonPath, node, typeName, hasType)) return nullptr;
  if (hasType) {
    Error(jsonPath, "'" + ref + "' names a component, but a node is expected (\"@id\" or \"@id/Child/Path\")");
    return nullptr;
  }
  return node;
}

// Finds the first component of the node that `accepts` agrees to, limited to the type in the
// reference if one is given. Everything after the search serves only to word the failure.
Component* Unit::ResolveComponent(const std::string& ref, const std::string& jsonPath,
                                  const std::function<bool(const Component&)>& accepts, const std::string& expected) {
  SceneNode* node = nullptr;
  std::string typeName;
  bool hasType = false;
  if (!ParseRef(ref, jsonPath, node, typeName, hasType)) return nullptr;
  const TypeRegistry& registry = TypeRegistry::Instance();
  const TypeInfo* named = nullptr;
  if (hasType) {
    named = registry.Find(typeName);
    if (!named || !named->isComponent) {
      Error(jsonPath, "'" + ref + "': " + UnknownType(typeName, true));
      return nullptr;
    }
  }
  bool namedFound = false;
  for (const auto& c : node->Components()) {
    // isInstance lets a reference name a base type and still find a component derived from it.
    if (named && !named->isInstance(*c)) continue;
    // Remembers that the named type was present though not acceptable, so that the message can
    // tell "is not a" from "has none". The search goes on, as a later component of that type may
    // still fit.
    namedFound = named != nullptr;
    if (accepts(*c)) return c.get();
  }
  std::vector<std::string> present;
  for (const auto& c : node->Components()) present.push_back(c->TypeName());
  const std::string has = present.empty() ? "it has no components" : "it has: " + Join(present);
  if (namedFound)
    Error(jsonPath, "'" + ref + "' is a " + typeName + ", which is not a " + expected);
  else if (named)
    Error(jsonPath, "'" + ref + "': node '" + node->Name() + "' has no " + typeName + " (" + has + ")");
  else
    Error(jsonPath,
          "'" + ref + "': node '" + node->Name() + "' has no component that is a " + expected + " (" + has + ")");
  return nullptr;
}

// Takes the same way as an instance's "template" key, so "#name" works in a field and cycles are
// detected there as well.
std::shared_ptr<Template> Unit::LoadTemplate(const std::string& ref, const std::string& jsonPath) {
  return file_.Resolve(ref, jsonPath);
}

const LayerTable* Unit::Layers() const { return &file_.db.Layers(); }

// The shared error list goes along for faults found while loading; `failure` is then reported at
// the field that asked for the asset.
std::shared_ptr<Object> Unit::LoadAsset(std::type_index type, const std::string& path, const std::string& jsonPath) {
  std::string failure;
  auto asset = file_.db.LoadAsset(type, path, file_.errors, failure);
  if (!asset) Error(jsonPath, failure);
  return asset;
}

bool LoadDocument(const Json& doc, FileReader& file, LoadedScene& out) {
  // The caller's list may already hold errors from elsewhere; only those added from here on make
  // this document fail.
  const std::size_t before = file.errors.Count();
  if (!doc.is_object()) {
    file.Error("", "expected a scene object {\"nodes\": [...]}, got " + codec::Describe(doc));
    return false;
  }
  for (const auto& [key, value] : doc.items())
    if (std::find(kSceneKeys.begin(), kSceneKeys.end(), key) == kSceneKeys.end())
      file.Error(JsonPointer("", key), "unknown key '" + key + "' of a scene (its keys: nodes, templates)");
  // Comes before the nodes, because an instance of "#name" is looked up in the section that this
  // call records.
  file.ReadTemplates(doc);
  // Built aside and moved to `out` only on success, so a failed load leaves the caller's scene as
  // it was.
  LoadedScene built;
  Unit unit(file, &built);
  auto nodes = doc.find("nodes");
  if (nodes == doc.end()) {
    file.Error("", "a scene needs \"nodes\": [...]");
  } else if (!nodes->is_array()) {
    file.Error("/nodes", "expected a list of nodes, got " + codec::Describe(*nodes));
  } else {
    for (std::size_t i = 0; i < nodes->size(); ++i) {
      auto root = std::make_unique<SceneNode>();
      unit.BuildInto(*root, (*nodes)[i], JsonPointer("/nodes", i));
      // Moving the pointer does not move the node, so the ids, queued fields and recorded paths
      // that point into the tree stay valid.
      built.roots.push_back(std::move(root));
    }
  }
  // One call for all roots together, so a field under the first root can refer to an id under the
  // last.
  unit.ReadFields();
  if (file.errors.Count() != before) return false;
  out = std::move(built);
  return true;
}

}  // namespace

// `doc` lives in this function until LoadDocument returns, as the queued fields and the templates
// section point into it.
bool SceneLoader::LoadFile(AssetDatabase& db, const std::string& contentPath, LoadedScene& out, ContentErrors& errors) {
  Json doc;
  if (!db.Folder().ReadJson(contentPath, doc, errors)) return false;
  FileReader file(db, errors, db.Folder().Display(contentPath), contentPath);
  return LoadDocument(doc, file, out);
}

bool SceneLoader::LoadText(AssetDatabase& db, std::string_view json, const std::string& display, LoadedScene& out,
                           ContentErrors& errors) {
  Json doc;
  if (!ContentFolder::ParseJson(json, display, doc, errors)) return false;
  // Text has no content path, so the display name also serves as the prefix of its template names.
  FileReader file(db, errors, display, display);
  return LoadDocument(doc, file, out);
}

// Climbs to the nearest ancestor with a recorded place. A node copied from a template thus yields
// the path of its instance; the result is empty if no ancestor was recorded.
std::string LoadedScene::PathOf(const SceneNode& node) const {
  for (const SceneNode* n = &node; n; n = n->Parent())
    if (auto it = nodePaths.find(n); it != nodePaths.end()) return it->second;
  return {};
}

// A component that came with a template and was not patched has no entry, so its node's path is
// given.
std::string LoadedScene::PathOf(const Component& component) const {
  if (auto it = componentPaths.find(&component); it != componentPaths.end()) return it->second;
  return PathOf(component.Node());
}

// Takes `loaded` by value and moves its roots out. Its path records end with this call, so a
// caller who still needs PathOf has to keep a copy of them.
std::unique_ptr<Scene> SceneLoader::MakeScene(LoadedScene loaded, std::string name, int buildIndex) {
  auto scene = std::make_unique<Scene>(std::move(name), buildIndex);
  for (auto& root : loaded.roots) scene->StageRoot(std::move(root));
  return scene;
}

std::shared_ptr<Template> SceneLoader::ReadTemplate(AssetDatabase& db, const std::string& contentPath, const Json& doc,
                                                    ContentErrors& errors) {
  FileReader file(db, errors, db.Folder().Display(contentPath), contentPath);
  const std::size_t before = errors.Count();
  if (!doc.is_object()) {
    file.Error("", "expected a template: one node object, got " + codec::Describe(doc));
    return nullptr;
  }
  file.ReadTemplates(doc);
  // A template file is a node object that may also carry "templates", which CheckKeys would report
  // as an unknown node key. It is removed from a copy, because the reader still points into the
  // section in `doc`.
  Json node = doc;
  node.erase("templates");
  // The file's stem is the starting name, "enemy" for "templates/enemy.json"; a "name" key
  // replaces it.
  auto root = std::make_unique<SceneNode>(std::filesystem::path(contentPath).stem().string());
  Unit unit(file);
  unit.BuildInto(*root, node, "");
  unit.ReadFields();
  // Faults in the file's named templates count too, even if its root does not use them.
  if (errors.Count() != before) return nullptr;
  return std::make_shared<Template>(contentPath, std::move(root));
}

std::shared_ptr<Object> SceneLoader::ReadAsset(AssetDatabase& db, const std::string& contentPath, const Json& doc,
                                               std::type_index requested, ContentErrors& errors) {
  FileReader file(db, errors, db.Folder().Display(contentPath), contentPath);
  const std::size_t before = errors.Count();
  if (!doc.is_object()) {
    file.Error("", "expected an asset object {\"type\": ..., fields...}, got " + codec::Describe(doc));
    return nullptr;
  }
  const TypeRegistry& registry = TypeRegistry::Instance();
  // Null if the requested type is not registered; the file's own "type" must then decide. Without
  // that key the requested type is created.
  const TypeInfo* wanted = registry.Find(requested);
  const TypeInfo* type = wanted;
  if (auto it = doc.find("type"); it != doc.end()) {
    if (!it->is_string()) {
      file.Error("/type", "expected an asset type name, got " + codec::Describe(*it));
      return nullptr;
    }
    type = registry.Find(it->get<std::string>());
    if (!type || type->isComponent) {
      file.Error("/type", type ? "'" + type->name + "' is a component type, not an asset"
                               : UnknownType(it->get<std::string>(), false));
      return nullptr;
    }
  }
  if (!type || type->isComponent) {
    file.Error(
        "", "no asset type " + DemangledName(requested.name()) + " is registered; name the file's type with \"type\"");
    return nullptr;
  }
  std::shared_ptr<Object> asset(type->create().release());
  // The file may name a type derived from the one requested. isInstance needs an object to test,
  // hence the check only after creation.
  if (wanted && !wanted->isComponent && !wanted->isInstance(*asset)) {
    file.Error("/type", "the file holds a " + type->name + " where a " + wanted->name + " is expected");
    return nullptr;
  }
  Unit unit(file);
  unit.AssetFields(*asset, *type, doc);
  unit.ReadFields();
  // The asset is dropped if any field or check failed, so callers do not receive a half-read one.
  if (errors.Count() != before) return nullptr;
  return asset;
}

}  // namespace rg

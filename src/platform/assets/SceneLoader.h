#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/codec/ContentError.h"
#include "platform/codec/FieldCodec.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneNode.h"

namespace rg {

class AssetDatabase;
class Template;

/// The roots of a scene file, built and with every field set, not yet in a scene.
struct LoadedScene {
  std::vector<std::unique_ptr<SceneNode>> roots;
  /// Where the file gives each node and component: a JSON pointer ("/nodes/2/components/0").
  std::unordered_map<const SceneNode*, std::string> nodePaths;
  std::unordered_map<const Component*, std::string> componentPaths;

  /// The place of a node in the file; a node copied from a template is shown by its
  /// nearest ancestor that the file gives (the template instance).
  std::string PathOf(const SceneNode& node) const;
  /// The place of a component in the file, or of its node when it comes from a template.
  std::string PathOf(const Component& component) const;
};

/// Reads scene files, template files and JSON assets. A file is read in three steps: every
/// node and component is built first, then every field is read (so references resolve
/// whatever their order in the file), and only a file without faults is handed out whole.
///
/// Scene file: {"nodes": [node...], "templates": {"name": node...}}. Node: {"id", "name",
/// "active", "layer", "position", "rotation" (Euler degrees), "scale", "components":
/// [{"type": "T", "enabled": bool, field: value...}], "children": [node...]}, or a template
/// instance {"template": "templates/x.json" or "#name", node keys..., "overrides":
/// {"Child/Path": {node keys but "template"}}}. References: "@id", "@id/Child/Path", either
/// with ":Type". A template file is one node, optionally with its own "templates".
class SceneLoader {
 public:
  /// Reads the scene file at a content path. Every fault goes to `errors`; on any fault
  /// `out` stays empty and the result is false.
  static bool LoadFile(AssetDatabase& db, const std::string& contentPath, LoadedScene& out, ContentErrors& errors);
  /// Reads scene JSON text; `display` names it in messages.
  static bool LoadText(AssetDatabase& db, std::string_view json, const std::string& display, LoadedScene& out,
                       ContentErrors& errors);
  /// A scene named `name` holding the loaded roots, which wake (Awake, OnEnable) when the
  /// engine installs it, after the scene it replaces is gone.
  static std::unique_ptr<Scene> MakeScene(LoadedScene loaded, std::string name, int buildIndex);

  // For the asset database, which caches what these return.
  /// Builds a template from the parsed document of a template file; null on any fault.
  static std::shared_ptr<Template> ReadTemplate(AssetDatabase& db, const std::string& contentPath, const Json& doc,
                                                ContentErrors& errors);
  /// Builds a JSON asset of `requested` (or the registered type the file names); null on any fault.
  static std::shared_ptr<Object> ReadAsset(AssetDatabase& db, const std::string& contentPath, const Json& doc,
                                           std::type_index requested, ContentErrors& errors);
};

}  // namespace rg

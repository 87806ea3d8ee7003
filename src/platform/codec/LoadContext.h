#pragma once
#include <functional>
#include <memory>
#include <string>
#include <typeindex>

namespace rg {

class Object;
class SceneNode;
class Component;
class Template;
class LayerTable;

/// What a field needs from the loader while it reads its value: error reporting with the
/// JSON path, reference resolution and asset loading. `jsonPath` is a JSON pointer into the
/// file being read ("/nodes/2/components/0/speed").
class LoadContext {
 public:
  virtual ~LoadContext() = default;
  virtual void Error(const std::string& jsonPath, const std::string& message) = 0;
  /// "@id" or "@id/Child/Path": the node, or null after reporting an error.
  virtual SceneNode* ResolveNode(const std::string& ref, const std::string& jsonPath) = 0;
  /// "@id", "@id/Child/Path" or either with ":Type": the first component on that node that
  /// `accepts` (and is of the named type, when one is named), or null after reporting.
  virtual Component* ResolveComponent(const std::string& ref, const std::string& jsonPath,
                                      const std::function<bool(const Component&)>& accepts,
                                      const std::string& expected) = 0;
  /// A template by content path ("templates/ball.json") or by the name of a template of the
  /// same file ("#ball"), or null after reporting.
  virtual std::shared_ptr<Template> LoadTemplate(const std::string& ref, const std::string& jsonPath) = 0;
  /// An asset of a registered type by content path, or null after reporting.
  virtual std::shared_ptr<Object> LoadAsset(std::type_index type, const std::string& path,
                                            const std::string& jsonPath) = 0;
  /// The layer names of the content being read; null when the reader has none of its own.
  virtual const LayerTable* Layers() const { return nullptr; }
};

/// Maps objects of a copied tree to their copies; objects outside the tree map to themselves.
class CopyContext {
 public:
  virtual ~CopyContext() = default;
  virtual Object* Remap(Object* original) const = 0;
};

}  // namespace rg

#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>

#include "platform/codec/Asset.h"
#include "platform/codec/ContentError.h"
#include "platform/codec/ContentFolder.h"
#include "platform/codec/LayerTable.h"

namespace rg {

class Template;

/// Loads and caches the assets and templates of one content folder, each once per path.
/// JSON assets are read through the type registry; other formats (sounds, meshes, fonts)
/// come from the `AssetLoaders` that facilities register per asset type.
class AssetDatabase {
 public:
  explicit AssetDatabase(std::filesystem::path contentDir, LayerTable layers = LayerTable());

  const ContentFolder& Folder() const { return folder_; }
  /// The layers that node "layer" names resolve through.
  const LayerTable& Layers() const { return layers_; }

  /// The asset at `contentPath`, of `type` or, for JSON files naming their "type", of a
  /// registered type derived from it. Null when it cannot be had: then `failure` says why in
  /// words fit for the referring file's message, and faults inside the asset's own file are
  /// in `errors`.
  std::shared_ptr<Object> LoadAsset(std::type_index type, const std::string& contentPath, ContentErrors& errors,
                                    std::string& failure);
  /// The template file at `contentPath`, as `LoadAsset` reports failures.
  std::shared_ptr<Template> LoadTemplate(const std::string& contentPath, ContentErrors& errors, std::string& failure);

 private:
  // A cache entry; `loading` catches files that reach themselves through their references.
  template <class T>
  struct Entry {
    std::shared_ptr<T> value;
    bool loading = false;
    bool failed = false;
  };
  template <class T>
  static bool FromCache(const std::unordered_map<std::string, Entry<T>>& cache, const std::string& path,
                        std::shared_ptr<T>& out, std::string& failure);

  ContentFolder folder_;
  LayerTable layers_;
  std::unordered_map<std::string, Entry<Object>> assets_;
  std::unordered_map<std::string, Entry<Template>> templates_;
};

}  // namespace rg

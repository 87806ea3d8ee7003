#pragma once
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/codec/Asset.h"
#include "platform/codec/ContentError.h"
#include "platform/codec/ContentFolder.h"
#include "platform/codec/LayerTable.h"

namespace rg {

class Template;

/// Loads and caches the assets and templates of one content folder, each once per path.
/// JSON assets are read through the type registry; other formats (sounds, meshes, fonts)
/// come from loaders that facilities register per asset type.
class AssetDatabase {
 public:
  /// Reads one file of a registered asset type; writes what is wrong to `errors` (plain
  /// messages: the database adds the file name) and returns null when it cannot.
  template <class T>
  using LoaderOf = std::function<std::shared_ptr<T>(const std::filesystem::path& file,
                                                    std::vector<std::string>& errors)>;

  explicit AssetDatabase(std::filesystem::path contentDir, LayerTable layers = LayerTable());

  const ContentFolder& Folder() const { return folder_; }
  /// The layers that node "layer" names resolve through.
  const LayerTable& Layers() const { return layers_; }

  /// Makes files of asset type `T` load through `load` instead of JSON. Call it from the
  /// facility's type registration; registering again replaces the loader. Files with one
  /// of `extensions` (".wav") are of type `T` for `TypeOfExtension`.
  template <class T>
  static void RegisterLoader(LoaderOf<T> load, const std::vector<std::string>& extensions = {}) {
    static_assert(std::is_base_of_v<Asset, T>);
    for (const auto& ext : extensions) Extensions().insert_or_assign(ext, std::type_index(typeid(T)));
    Loaders()[std::type_index(typeid(T))] =
        [load = std::move(load)](const std::filesystem::path& file,
                                 std::vector<std::string>& errors) -> std::shared_ptr<Object> {
      return load(file, errors);
    };
  }

  /// The asset type whose loader reads files ending in `extension` (".glb"), if any.
  static const std::type_index* TypeOfExtension(const std::string& extension);

  /// The asset at `contentPath`, of `type` or, for JSON files naming their "type", of a
  /// registered type derived from it. Null when it cannot be had: then `failure` says why in
  /// words fit for the referring file's message, and faults inside the asset's own file are
  /// in `errors`.
  std::shared_ptr<Object> LoadAsset(std::type_index type, const std::string& contentPath,
                                    ContentErrors& errors, std::string& failure);
  /// The template file at `contentPath`, as `LoadAsset` reports failures.
  std::shared_ptr<Template> LoadTemplate(const std::string& contentPath, ContentErrors& errors,
                                         std::string& failure);

 private:
  using Loader = std::function<std::shared_ptr<Object>(const std::filesystem::path&,
                                                       std::vector<std::string>&)>;
  static std::unordered_map<std::type_index, Loader>& Loaders();
  static std::unordered_map<std::string, std::type_index>& Extensions();

  // A cache entry; `loading` catches files that reach themselves through their references.
  template <class T>
  struct Entry {
    std::shared_ptr<T> value;
    bool loading = false;
    bool failed = false;
  };
  template <class T>
  static bool FromCache(const std::unordered_map<std::string, Entry<T>>& cache,
                        const std::string& path, std::shared_ptr<T>& out, std::string& failure);

  ContentFolder folder_;
  LayerTable layers_;
  std::unordered_map<std::string, Entry<Object>> assets_;
  std::unordered_map<std::string, Entry<Template>> templates_;
};

}  // namespace rg

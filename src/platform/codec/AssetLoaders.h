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

namespace rg {

/// The readers of asset files that are not JSON (sounds, meshes, fonts), one per asset type,
/// registered by each facility's type registration and used by the asset database.
class AssetLoaders {
 public:
  /// Reads one file of a registered asset type; writes what is wrong to `errors` (plain
  /// messages: the database adds the file name) and returns null when it cannot.
  template <class T>
  using LoaderOf =
      std::function<std::shared_ptr<T>(const std::filesystem::path& file, std::vector<std::string>& errors)>;
  using Loader = std::function<std::shared_ptr<Object>(const std::filesystem::path&, std::vector<std::string>&)>;

  /// Makes files of asset type `T` load through `load` instead of JSON; registering again
  /// replaces the loader. Files with one of `extensions` (".wav") are of type `T` for
  /// `TypeOfExtension`.
  template <class T>
  static void Register(LoaderOf<T> load, const std::vector<std::string>& extensions = {}) {
    static_assert(std::is_base_of_v<Asset, T>);
    for (const auto& ext : extensions) Extensions().insert_or_assign(ext, std::type_index(typeid(T)));
    Loaders()[std::type_index(typeid(T))] = [load = std::move(load)](
                                                const std::filesystem::path& file,
                                                std::vector<std::string>& errors) -> std::shared_ptr<Object> {
      return load(file, errors);
    };
  }

  /// The asset type whose loader reads files ending in `extension` (".glb"), if any.
  static const std::type_index* TypeOfExtension(const std::string& extension);
  /// The loader of asset type `type`, or null when its files are JSON.
  static const Loader* Find(std::type_index type);

 private:
  static std::unordered_map<std::type_index, Loader>& Loaders();
  static std::unordered_map<std::string, std::type_index>& Extensions();
};

}  // namespace rg

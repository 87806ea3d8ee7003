/*
 * Keeps two process-wide maps, asset type to loader and file extension to asset type, and answers
 * lookups with pointers into them, null when nothing is registered.
 */
#include "platform/codec/AssetLoaders.h"

namespace rg {

std::unordered_map<std::type_index, AssetLoaders::Loader>& AssetLoaders::Loaders() {
  // Built on the first call, so a registration made during static initialisation elsewhere still
  // finds a constructed map.
  static std::unordered_map<std::type_index, Loader> loaders;
  return loaders;
}

std::unordered_map<std::string, std::type_index>& AssetLoaders::Extensions() {
  static std::unordered_map<std::string, std::type_index> extensions;
  return extensions;
}

const std::type_index* AssetLoaders::TypeOfExtension(const std::string& extension) {
  auto it = Extensions().find(extension);
  return it == Extensions().end() ? nullptr : &it->second;
}

const AssetLoaders::Loader* AssetLoaders::Find(std::type_index type) {
  auto it = Loaders().find(type);
  return it == Loaders().end() ? nullptr : &it->second;
}

}  // namespace rg

/*
 * Loads assets and templates on demand and remembers the outcome per content path, failures
 * included. Both load methods try their cache first, then locate the file, mark its entry as
 * loading, read it and store the result. Faults inside a file go to the error list, while the
 * failure text is for whoever asked for the file.
 */
#include "platform/assets/AssetDatabase.h"

#include "platform/assets/SceneLoader.h"
#include "platform/assets/Template.h"
#include "platform/codec/AssetLoaders.h"
#include "platform/codec/TypeRegistry.h"

namespace rg {

AssetDatabase::AssetDatabase(std::filesystem::path contentDir, LayerTable layers)
    : folder_(std::move(contentDir)), layers_(std::move(layers)) {}

// Returning true means the path has an entry, not that it loaded: the value is null while loading
// or after a failure, and the failure text then says which.
template <class T>
bool AssetDatabase::FromCache(const std::unordered_map<std::string, Entry<T>>& cache, const std::string& path,
                              std::shared_ptr<T>& out, std::string& failure) {
  auto it = cache.find(path);
  if (it == cache.end()) return false;
  if (it->second.loading)
    failure = "'" + path + "' refers back to itself through its own references";
  else if (it->second.failed)
    failure = "'" + path + "' could not be loaded (its errors are listed with its name)";
  out = it->second.value;
  return true;
}

std::shared_ptr<Object> AssetDatabase::LoadAsset(std::type_index type, const std::string& contentPath,
                                                 ContentErrors& errors, std::string& failure) {
  failure.clear();
  std::shared_ptr<Object> asset;
  if (FromCache(assets_, contentPath, asset, failure)) return asset;
  std::filesystem::path file;
  // A path that can't be located gets no cache entry, so a later request looks for it again.
  if (!folder_.Locate(contentPath, file, failure)) return nullptr;

  // Must be set before reading, because reading may come back here for references: if A needs B
  // and B needs A, the second request for A meets this mark instead of recursing without end.
  assets_[contentPath].loading = true;
  const std::size_t errorsBefore = errors.Count();
  if (const AssetLoaders::Loader* loader = AssetLoaders::Find(type)) {
    std::vector<std::string> messages;
    asset = (*loader)(file, messages);
    for (auto& m : messages) errors.Add(folder_.Display(contentPath), "", std::move(m));
    if (!asset && messages.empty()) errors.Add(folder_.Display(contentPath), "", "the file could not be loaded");
  } else {
    Json doc;
    if (folder_.ReadJson(contentPath, doc, errors))
      asset = SceneLoader::ReadAsset(*this, contentPath, doc, type, errors);
  }
  // One new error is enough to discard an asset, even if the loader returned an object.
  if (errors.Count() != errorsBefore) asset.reset();
  if (auto* a = dynamic_cast<Asset*>(asset.get())) a->SetAssetPath(contentPath);

  // Storing the failure too keeps a second request from reading the file and listing its errors
  // again.
  Entry<Object>& entry = assets_[contentPath];
  entry.loading = false;
  entry.failed = !asset;
  entry.value = asset;
  if (!asset) failure = "asset '" + contentPath + "' could not be loaded (its errors are listed with its name)";
  return asset;
}

std::shared_ptr<Template> AssetDatabase::LoadTemplate(const std::string& contentPath, ContentErrors& errors,
                                                      std::string& failure) {
  failure.clear();
  std::shared_ptr<Template> result;
  if (FromCache(templates_, contentPath, result, failure)) return result;
  std::filesystem::path file;
  if (!folder_.Locate(contentPath, file, failure)) return nullptr;

  templates_[contentPath].loading = true;
  Json doc;
  // Success here depends on the returned pointer alone, without comparing error counts as
  // LoadAsset does.
  if (folder_.ReadJson(contentPath, doc, errors)) result = SceneLoader::ReadTemplate(*this, contentPath, doc, errors);

  Entry<Template>& entry = templates_[contentPath];
  entry.loading = false;
  entry.failed = !result;
  entry.value = result;
  if (!result) failure = "template '" + contentPath + "' could not be loaded (its errors are listed with its name)";
  return result;
}

}  // namespace rg

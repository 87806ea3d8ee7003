#pragma once
#include <string>

#include "platform/core/Object.h"

namespace rg {

/// Base of data kept with the project rather than in a scene (recipes, clips, animators,
/// meshes). Loaded once per path and shared.
class Asset : public Object {
 public:
  /// Path relative to the content folder, as level files name it.
  const std::string& AssetPath() const { return path_; }
  void SetAssetPath(std::string path) { path_ = std::move(path); }

 private:
  std::string path_;
};

}  // namespace rg

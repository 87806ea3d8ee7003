#pragma once
#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/codec/ContentError.h"

namespace rg {

/// What checking a content folder found.
struct ContentCheckReport {
  std::size_t files = 0;  // files read: the project, levels, templates, JSON assets, sounds, meshes
  ContentErrors errors;
};

/// Reads every file of a content folder as the game would, to list all faults at once:
/// project.json, then templates/, then the other JSON assets, then the files of registered
/// loaders (sounds, meshes), then the scenes (levels/ and the build list). Register the
/// game's types first.
class ContentCheck {
 public:
  static ContentCheckReport Run(const std::filesystem::path& contentDir);
};

}  // namespace rg

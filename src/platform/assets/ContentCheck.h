#pragma once
#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/codec/ContentError.h"

namespace rg {

/// What checking a content folder found.
struct ContentCheckReport {
  std::size_t files = 0;  // files read: the project, levels, templates, JSON assets, sounds, meshes
  ContentErrors errors;
  /// What is likely a mistake but leaves the content usable (`check --strict` refuses it too).
  ContentErrors warnings;
};

struct LoadedScene;

/// A scene file that loaded cleanly, for a judge of the scene as a whole.
struct CheckedScene {
  std::string contentPath;  // "levels/a.json"
  std::string display;      // the file as messages name it
  int buildIndex = -1;      // its place in the build list, -1 when it is not in it
  const LoadedScene& loaded;
};

/// Judges a whole scene beyond what each field's checks see (can it be played?), adding
/// its findings to the report.
using SceneJudge = std::function<void(const CheckedScene&, ContentCheckReport&)>;

/// Reads every file of a content folder as the game would, to list all faults at once:
/// project.json, then templates/, then the other JSON assets, then the files of registered
/// loaders (sounds, meshes), then the scenes (levels/ and the build list). Register the
/// game's types first.
class ContentCheck {
 public:
  static ContentCheckReport Run(const std::filesystem::path& contentDir, const SceneJudge& judge = {});
};

}  // namespace rg

#pragma once
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/codec/ContentError.h"
#include "platform/codec/LayerTable.h"
#include "platform/math/Vec2.h"

namespace rg {

class AssetDatabase;
class Engine;

/// The project file (project.json of a content folder): the build list of scene files in
/// build-index order, the physics layers and their collision matrix, and the reference
/// resolution of the UI.
///
/// {"buildList": ["levels/a.json", ...], "layers": [up to 32 names, "" for unused; 0 is
/// "Default"], "collisionMatrix": {"ignore": [["A", "B"], ...]}, "referenceResolution": [w, h]}
/// Every pair of layers collides unless "ignore" lists it.
class Project {
 public:
  static constexpr const char* kFileName = "project.json";

  /// Reads and checks the project file of `contentDir`; nullopt with every fault in `errors`.
  static std::optional<Project> Load(const std::filesystem::path& contentDir, ContentErrors& errors);
  /// Reads what it can of the project file, faults or not (checking tools go on with it).
  static Project Read(const std::filesystem::path& contentDir, ContentErrors& errors);

  /// Content paths of the scenes; build index i is entry i.
  const std::vector<std::string>& BuildList() const { return buildList_; }
  const LayerTable& Layers() const { return layers_; }
  Vec2 ReferenceResolution() const { return referenceResolution_; }

 private:
  std::filesystem::path contentDir_;
  std::vector<std::string> buildList_;
  LayerTable layers_;
  Vec2 referenceResolution_{1080, 1920};
};

/// Makes the project the running one: its layers become the physics layers, and the engine
/// builds its scenes from the build list: build index i is read from `BuildList()[i]` into a
/// new scene named after the file. A file with content errors is refused: its errors go to
/// the log and the engine keeps its scene.
void UseBuildList(Engine& engine, std::shared_ptr<const Project> project, std::shared_ptr<AssetDatabase> db);

}  // namespace rg

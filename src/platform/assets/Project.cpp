/*
 * Reads a content folder's project file into a Project and connects its build list to the engine.
 * Each section has a reader that reports faults by JSON pointer and carries on where it can, so
 * one pass lists many faults. Read returns whatever could be filled in, while Load accepts only a
 * result without new errors. UseBuildList then sets up the layers and gives the engine a factory
 * that loads scenes by build index.
 */
#include "platform/assets/Project.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/assets/AssetDatabase.h"
#include "platform/assets/SceneLoader.h"
#include "platform/codec/ContentFolder.h"
#include "platform/codec/FieldCodec.h"
#include "platform/core/Log.h"
#include "platform/physics/Layers.h"
#include "platform/runtime/Engine.h"

namespace rg {

namespace {

void ReadBuildList(const Json& list, const ContentFolder& folder, const std::string& file,
                   std::vector<std::string>& out, ContentErrors& errors) {
  if (!list.is_array()) {
    errors.Add(file, "/buildList", "expected a list of scene files, got " + codec::Describe(list));
    return;
  }
  if (list.empty()) errors.Add(file, "/buildList", "the build list is empty: name at least one scene file");
  for (std::size_t i = 0; i < list.size(); ++i) {
    const std::string p = JsonPointer("/buildList", i);
    if (!list[i].is_string()) {
      errors.Add(file, p, "expected a scene file path, got " + codec::Describe(list[i]));
      continue;
    }
    std::filesystem::path located;
    std::string failure;
    // A path that can't be located is reported but still added, so later scenes keep their
    // indices. Entries that aren't strings are skipped: from "a.json", 5, "b.json" the last one
    // lands at index 1.
    if (!folder.Locate(list[i].get<std::string>(), located, failure)) errors.Add(file, p, failure);
    out.push_back(list[i].get<std::string>());
  }
}

void ReadLayers(const Json& list, const std::string& file, LayerTable& layers, ContentErrors& errors) {
  if (!list.is_array()) {
    errors.Add(file, "/layers", "expected a list of up to 32 layer names, got " + codec::Describe(list));
    return;
  }
  if (list.size() > LayerTable::kCount)
    errors.Add(file, "/layers", "there are " + std::to_string(list.size()) + " layers; at most 32 are possible");
  // An overlong list is reported once above, and the names that fit are still read, so their own
  // faults show up too.
  for (std::size_t i = 0; i < list.size() && i < LayerTable::kCount; ++i) {
    const std::string p = JsonPointer("/layers", i);
    if (!list[i].is_string()) {
      errors.Add(file, p, "expected a layer name (\"\" for an unused layer), got " + codec::Describe(list[i]));
      continue;
    }
    const std::string name = list[i].get<std::string>();
    // Empty names mark unused layers and may repeat. For Default, Water, Water the third entry
    // finds Water at layer 1 rather than 2 and is refused; a name already held at its own index
    // passes.
    if (!name.empty() && layers.NameToLayer(name) >= 0 && layers.NameToLayer(name) != static_cast<int>(i)) {
      errors.Add(file, p, "layer name '" + name + "' is already layer " + std::to_string(layers.NameToLayer(name)));
      continue;
    }
    layers.SetName(static_cast<int>(i), name);
  }
  // The empty test has to come first, since the others read element 0.
  if (list.empty() || !list[0].is_string() || list[0].get<std::string>() != "Default")
    errors.Add(file, "/layers/0", "layer 0 must be \"Default\"");
}

void ReadCollisionMatrix(const Json& matrix, const std::string& file, LayerTable& layers, ContentErrors& errors) {
  const std::string expected = "expected {\"ignore\": [[\"LayerA\", \"LayerB\"], ...]}, got ";
  if (!matrix.is_object()) {
    errors.Add(file, "/collisionMatrix", expected + codec::Describe(matrix));
    return;
  }
  for (const auto& [key, value] : matrix.items())
    if (key != "ignore")
      errors.Add(file, JsonPointer("/collisionMatrix", key), "unknown key '" + key + "' (its key: ignore)");
  auto ignore = matrix.find("ignore");
  // Without an ignore list the collision settings stay as the layer table has them.
  if (ignore == matrix.end()) return;
  if (!ignore->is_array()) {
    errors.Add(file, "/collisionMatrix/ignore", "expected a list of layer pairs, got " + codec::Describe(*ignore));
    return;
  }
  for (std::size_t i = 0; i < ignore->size(); ++i) {
    const Json& pair = (*ignore)[i];
    const std::string p = JsonPointer("/collisionMatrix/ignore", i);
    if (!pair.is_array() || pair.size() != 2 || !pair[0].is_string() || !pair[1].is_string()) {
      errors.Add(file, p, "expected a pair of layer names [\"A\", \"B\"], got " + codec::Describe(pair));
      continue;
    }
    int a = layers.NameToLayer(pair[0].get<std::string>());
    int b = layers.NameToLayer(pair[1].get<std::string>());
    // Both names are checked, so a pair with two unknown layers gives two errors, each pointing at
    // its own element.
    for (std::size_t k = 0; k < 2; ++k)
      if ((k == 0 ? a : b) < 0)
        errors.Add(file, JsonPointer(p, k),
                   "unknown layer '" + pair[k].get<std::string>() + "' (layers: " + layers.NameList() + ")");
    // Naming the same layer twice is accepted and turns off collisions within that layer.
    if (a >= 0 && b >= 0) layers.SetCollides(a, b, false);
  }
}

}  // namespace

std::optional<Project> Project::Load(const std::filesystem::path& contentDir, ContentErrors& errors) {
  // Compares counts because the caller's list may already hold errors: 3 before and 3 after is a
  // success, 3 before and 4 after is not.
  const std::size_t before = errors.Count();
  Project project = Read(contentDir, errors);
  if (errors.Count() != before) return std::nullopt;
  return project;
}

Project Project::Read(const std::filesystem::path& contentDir, ContentErrors& errors) {
  ContentFolder folder(contentDir);
  const std::string file = folder.Display(kFileName);
  Project project;
  project.contentDir_ = contentDir;
  Json doc;
  // From here on every return hands back a project, possibly with only its folder set; callers
  // detect faults through the error list.
  if (!folder.ReadJson(kFileName, doc, errors)) return project;
  if (!doc.is_object()) {
    errors.Add(file, "",
               "expected a project object {\"buildList\": [...], \"layers\": [...]}, got " + codec::Describe(doc));
    return project;
  }
  static const char* const kKeys[] = {"buildList", "layers", "collisionMatrix", "referenceResolution"};
  for (const auto& [key, value] : doc.items())
    if (std::find(std::begin(kKeys), std::end(kKeys), key) == std::end(kKeys))
      errors.Add(file, JsonPointer("", key),
                 "unknown key '" + key + "' (its keys: buildList, layers, collisionMatrix, referenceResolution)");

  if (auto it = doc.find("buildList"); it != doc.end())
    ReadBuildList(*it, folder, file, project.buildList_, errors);
  else
    errors.Add(file, "", "the project needs a \"buildList\" of scene files");
  if (auto it = doc.find("layers"); it != doc.end())
    ReadLayers(*it, file, project.layers_, errors);
  else
    errors.Add(file, "", "the project needs \"layers\": a list of up to 32 names, \"Default\" first");
  // Has to follow the layers section, because the pairs are resolved through the names that
  // ReadLayers has just set.
  if (auto it = doc.find("collisionMatrix"); it != doc.end()) ReadCollisionMatrix(*it, file, project.layers_, errors);
  if (auto it = doc.find("referenceResolution"); it != doc.end()) {
    Vec2 size;
    // Writes two floats starting at x, which relies on y lying directly behind it in Vec2. Reading
    // into a local keeps the previous resolution when the value is refused, as [1920, 0] would be.
    if (!codec::ReadFloats(*it, &size.x, 2) || size.x <= 0 || size.y <= 0)
      errors.Add(file, "/referenceResolution",
                 "expected [width, height] in pixels, both above 0, got " + codec::Describe(*it));
    else
      project.referenceResolution_ = size;
  }
  return project;
}

void UseBuildList(Engine& engine, std::shared_ptr<const Project> project, std::shared_ptr<AssetDatabase> db) {
  // Done before the factory is handed over, so scenes made through it find the project's layer
  // names and masks in place.
  Layers::Configure(project->Layers().Names(), project->Layers().CollisionMasks());
  const int count = static_cast<int>(project->BuildList().size());
  // The lambda holds its own shared pointers, so the project and the asset database live as long
  // as the factory does, and scenes share the database's cache.
  engine.SetSceneFactory(
      [project, db](int buildIndex) -> std::unique_ptr<Scene> {
        // The index must lie between 0 and count - 1, as the vector access has no range check.
        const std::string& path = project->BuildList()[static_cast<std::size_t>(buildIndex)];
        // A fresh list per load keeps the errors of one scene out of the next one's log; a failed
        // load logs them and returns null.
        ContentErrors errors;
        LoadedScene loaded;
        if (!SceneLoader::LoadFile(*db, path, loaded, errors)) {
          for (const auto& e : errors.All()) Log::Error(e.Text());
          return nullptr;
        }
        return SceneLoader::MakeScene(std::move(loaded), std::filesystem::path(path).stem().string(), buildIndex);
      },
      count);
  // Names follow build list order, so name i belongs to scene i. They are formed as in the
  // factory: "levels/intro.json" becomes "intro".
  std::vector<std::string> names;
  for (const std::string& path : project->BuildList()) names.push_back(std::filesystem::path(path).stem().string());
  engine.SetSceneNames(std::move(names));
}

}  // namespace rg

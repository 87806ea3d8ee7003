#include "platform/assets/ContentCheck.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <set>

#include "platform/assets/AssetDatabase.h"
#include "platform/assets/Project.h"
#include "platform/assets/SceneLoader.h"
#include "platform/assets/Template.h"
#include "platform/codec/AssetLoaders.h"

namespace rg {

namespace fs = std::filesystem;

ContentCheckReport ContentCheck::Run(const fs::path& contentDir, const SceneJudge& judge) {
  ContentCheckReport report;
  ContentErrors& errors = report.errors;
  std::error_code ec;
  if (!fs::is_directory(contentDir, ec)) {
    errors.Add(contentDir.generic_string(), "", "not a folder");
    return report;
  }
  const std::size_t before = errors.Count();
  const Project project = Project::Read(contentDir, errors);
  report.files = 1;
  // Without its project file a folder is no content folder: walking it could mean walking
  // a whole disk.
  if (errors.Count() != before && !fs::is_regular_file(contentDir / Project::kFileName, ec)) return report;
  AssetDatabase db(contentDir, project.Layers());
  const ContentFolder& folder = db.Folder();

  std::vector<std::string> templates, assets, scenes, others;
  std::set<std::string> buildList(project.BuildList().begin(), project.BuildList().end());
  // Links to folders are not followed: a loop of links cannot trap the walk.
  for (fs::recursive_directory_iterator it(contentDir, ec), end; !ec && it != end; it.increment(ec)) {
    if (!it->is_regular_file(ec)) continue;
    const std::string rel = it->path().lexically_relative(contentDir).generic_string();
    if (it->path().extension() != ".json") {
      if (AssetLoaders::TypeOfExtension(it->path().extension().string())) others.push_back(rel);
      continue;
    }
    if (rel == Project::kFileName) continue;
    if (rel.rfind("levels/", 0) == 0 || buildList.count(rel))
      scenes.push_back(rel);
    else if (rel.rfind("templates/", 0) == 0)
      templates.push_back(rel);
    else
      assets.push_back(rel);
  }
  if (ec) errors.Add(folder.Display(""), "", "cannot list the folder: " + ec.message());
  for (auto* list : {&templates, &assets, &scenes, &others}) std::sort(list->begin(), list->end());

  // A failure after a successful look-up is a fault already listed under its file's name.
  auto located = [&](const std::string& path) {
    fs::path file;
    std::string failure;
    if (folder.Locate(path, file, failure)) return true;
    errors.Add(folder.Display(path), "", failure);
    return false;
  };
  std::string failure;
  for (const auto& path : templates) {
    ++report.files;
    if (located(path)) db.LoadTemplate(path, errors, failure);
  }
  for (const auto& path : assets) {
    ++report.files;
    Json doc;
    if (!located(path) || !folder.ReadJson(path, doc, errors)) continue;
    // A file without "type" is read when something refers to it: only then is its type known.
    if (doc.is_object() && doc.contains("type")) db.LoadAsset(typeid(Asset), path, errors, failure);
  }
  // Sounds and meshes that nothing names yet are read as well: they are still content.
  for (const auto& path : others) {
    ++report.files;
    const std::string ext = fs::path(path).extension().string();
    if (located(path)) db.LoadAsset(*AssetLoaders::TypeOfExtension(ext), path, errors, failure);
  }
  const auto& list = project.BuildList();
  for (const auto& path : scenes) {
    ++report.files;
    LoadedScene loaded;
    if (!located(path) || !SceneLoader::LoadFile(db, path, loaded, errors) || !judge) continue;
    const auto at = std::find(list.begin(), list.end(), path);
    judge({path, folder.Display(path), at == list.end() ? -1 : static_cast<int>(at - list.begin()), loaded}, report);
  }
  return report;
}

}  // namespace rg

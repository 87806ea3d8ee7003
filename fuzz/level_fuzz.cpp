// Level files are content: any bytes give a scene or errors naming the place, with the
// shipped content folder around them for templates and assets to refer to.
#include <memory>
#include <optional>

#include "FuzzSupport.h"
#include "app/AllTypes.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/assets/Project.h"
#include "platform/assets/SceneLoader.h"
#include "platform/codec/ContentError.h"

namespace {

const rg::Project& ShippedProject() {
  static const rg::Project project = [] {
    rg::app::RegisterAllTypes();
    rg::ContentErrors errors;
    return rg::Project::Read(ROBOGRIP_CONTENT_DIR, errors);
  }();
  return project;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const rg::Project& project = ShippedProject();
  // A database per input, so that no input depends on what an earlier one cached.
  rg::AssetDatabase db(ROBOGRIP_CONTENT_DIR, project.Layers());
  rg::LoadedScene scene;
  rg::ContentErrors errors;
  rg::SceneLoader::LoadText(db, rg::fuzz::AsText(data, size), "levels/fuzz.json", scene, errors);
  return 0;
}

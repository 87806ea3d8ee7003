// Level files are content: any bytes give a scene or errors naming the place, with the
// shipped content folder around them for templates and assets to refer to.
#include "FuzzSupport.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/assets/SceneLoader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // A database per input, so that no input depends on what an earlier one cached.
  rg::AssetDatabase db(ROBOGRIP_CONTENT_DIR, rg::fuzz::ShippedProject()->Layers());
  rg::LoadedScene scene;
  rg::ContentErrors errors;
  rg::SceneLoader::LoadText(db, rg::fuzz::AsText(data, size), "levels/fuzz.json", scene, errors);
  return 0;
}

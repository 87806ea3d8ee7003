// JSON assets are content: any bytes give a recipe, a material or an animator controller
// (whichever type the file names) or errors naming the place, never a crash or a hang.
#include <nlohmann/json.hpp>
#include <typeinfo>

#include "FuzzSupport.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/assets/SceneLoader.h"
#include "platform/codec/Asset.h"
#include "platform/codec/ContentError.h"
#include "platform/codec/ContentFolder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  rg::AssetDatabase db(ROBOGRIP_CONTENT_DIR, rg::fuzz::ShippedProject()->Layers());
  rg::ContentErrors errors;
  rg::Json doc;
  if (!rg::ContentFolder::ParseJson(rg::fuzz::AsText(data, size), "recipes/fuzz.json", doc, errors)) return 0;
  rg::SceneLoader::ReadAsset(db, "recipes/fuzz.json", doc, typeid(rg::Asset), errors);
  return 0;
}

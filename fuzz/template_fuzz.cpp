// Template files are content: any bytes at templates/fuzz.json of a copy of the shipped
// content folder give a template or errors.
#include <filesystem>

#include "FuzzSupport.h"
#include "app/AllTypes.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/assets/Project.h"
#include "platform/codec/ContentError.h"

namespace {

struct Content {
  std::filesystem::path dir;
  rg::Project project;
};

const Content& CopiedContent() {
  static const Content content = [] {
    rg::app::RegisterAllTypes();
    auto dir = rg::fuzz::ScratchDir() / "content";
    std::filesystem::copy(ROBOGRIP_CONTENT_DIR, dir, std::filesystem::copy_options::recursive);
    rg::ContentErrors errors;
    return Content{dir, rg::Project::Read(dir, errors)};
  }();
  return content;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const Content& content = CopiedContent();
  rg::fuzz::WriteInput(content.dir / "templates/fuzz.json", data, size);
  rg::AssetDatabase db(content.dir, content.project.Layers());
  rg::ContentErrors errors;
  std::string failure;
  db.LoadTemplate("templates/fuzz.json", errors, failure);
  return 0;
}

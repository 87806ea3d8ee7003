// project.json is content: any bytes give a project (build list, layers, collision matrix,
// reference resolution) or errors naming the place, never a crash or a hang.
#include "FuzzSupport.h"
#include "platform/assets/Project.h"
#include "platform/codec/ContentError.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::filesystem::path dir = rg::fuzz::ScratchDir() / "content";
  rg::fuzz::WriteInput(dir / rg::Project::kFileName, data, size);
  rg::ContentErrors errors;
  rg::Project::Read(dir, errors);
  return 0;
}

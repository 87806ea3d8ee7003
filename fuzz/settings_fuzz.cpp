// The settings file is whatever the disk holds: any bytes give values or a reason.
#include <string>

#include "FuzzSupport.h"
#include "platform/services/StoredSettings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  rg::StoredSettings::Values values;
  std::string problem;
  rg::StoredSettings::Parse(rg::fuzz::AsText(data, size), values, problem);
  return 0;
}

// Replay scripts come from the command line (`run --input`): any bytes must give a script or
// errors, never a crash or a hang.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input/ReplayScript.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::string> errors;
  rg::ReplayScript::Parse(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.json", errors);
  return 0;
}

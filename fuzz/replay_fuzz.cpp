// Replay scripts come from the command line (`run --input`): any bytes give a script or
// errors, never a crash or a hang.
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "platform/input/ReplayScript.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::string> errors;
  rg::ReplayScript::Parse(rg::fuzz::AsText(data, size), "fuzz.json", errors);
  return 0;
}

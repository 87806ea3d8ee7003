// Sounds are content files: any bytes give a clip or an error.
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "platform/audio/AudioClip.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string error;
  rg::AudioClip::FromWavBytes(std::vector<std::uint8_t>(data, data + size), error);
  return 0;
}

/*
 * Makes the audio types known to the type registry and the asset loaders. The names given here are
 * strings independent of the C++ identifiers, so renaming a member does not change them.
 */
#include "platform/audio/AudioTypes.h"

#include "platform/audio/AudioSource.h"
#include "platform/codec/AssetLoaders.h"
#include "platform/codec/TypeRegistry.h"

namespace rg {

void RegisterAudioTypes() {
  auto& registry = TypeRegistry::Instance();
  registry.Asset<AudioClip>("AudioClip");
  AssetLoaders::Register<AudioClip>(
      [](const std::filesystem::path& file, std::vector<std::string>& errors) -> std::shared_ptr<AudioClip> {
        std::string error;
        auto clip = AudioClip::LoadWav(file, error);
        // LoadWav reports one string while loaders collect a list, so a failure is appended and
        // null returned.
        if (!clip) errors.push_back(error);
        return clip;
      },
      {".wav"});
  registry.Component<AudioSource>("AudioSource")
      .Field("clip", &AudioSource::clip)
      .Field("volume", &AudioSource::volume)
      .Range(0, 1)
      .Field("loop", &AudioSource::loop)
      .Field("playOnAwake", &AudioSource::playOnAwake);
}

}  // namespace rg

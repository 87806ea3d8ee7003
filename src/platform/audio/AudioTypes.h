#pragma once

namespace rg {

/// Registers the audio source component and the clip asset for level files.
void RegisterAudioTypes();

}  // namespace rg

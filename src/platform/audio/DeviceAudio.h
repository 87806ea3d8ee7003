#pragma once

namespace rg {

/// Installs this build's sound device as the current audio backend (SDL2 on the desktop,
/// Web Audio in the browser); where there is none, keeps the null backend and logs one
/// warning. True when sound plays.
bool InstallDeviceAudio();

}  // namespace rg

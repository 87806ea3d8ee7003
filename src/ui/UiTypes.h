#pragma once

namespace rg {

/// Registers the HUD, completion view, restart controls, splash, level menu and auto grid.
void RegisterUiTypes();

}  // namespace rg

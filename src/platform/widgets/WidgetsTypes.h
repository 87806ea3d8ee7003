#pragma once

namespace rg {

/// Registers the interface widgets (canvas, rect, image, text, button, event trigger, grid).
void RegisterWidgetsTypes();

}  // namespace rg

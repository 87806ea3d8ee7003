#pragma once
#include <string>

namespace rg {

class Scene;

/// What keeps the packing level's box in `scene` from being what the level asks for at its
/// end, empty when it is right: every item let go inside it, every wing shut, and, in a
/// level that paints and tapes it, painted to the paint controller's `coverageToTape` and
/// taped along the whole seam. Samples the box's paint: ask at the end, not every frame.
std::string PackedBoxFault(const Scene& scene);

}  // namespace rg

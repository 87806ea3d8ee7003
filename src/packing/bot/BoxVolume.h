#pragma once

namespace rg {

class SceneNode;

/// Whether `node` stands inside the running level's box volume (the box container's trigger).
bool InsideBox(const SceneNode& node);

}  // namespace rg

#pragma once
#include <cstdint>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/scene/Component.h"
#include "platform/scene/SceneNode.h"

namespace rg {

/// A closed path of points walked one point per call: 0, 1, ..., n-1, 0, 1, ...
class PathList : public Component {
 public:
  /// The next point of the path, wrapping after the last; null for an empty path.
  SceneNode* GetNextPoint();

  std::vector<Ref<SceneNode>> path;

 private:
  std::int32_t currentIndex_ = -1;
};

}  // namespace rg

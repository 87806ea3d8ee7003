/*
 * Hands out points in turn, starting over whenever the index runs past the path's current size.
 */
#include "food/PathList.h"

namespace rg {

SceneNode* PathList::GetNextPoint() {
  if (path.empty()) return nullptr;
  ++currentIndex_;
  if (currentIndex_ >= static_cast<std::int32_t>(path.size())) currentIndex_ = 0;
  return path[static_cast<std::size_t>(currentIndex_)].get();
}

}  // namespace rg

/*
 * Steps an index round a list of points; it starts at -1, so the first call gives point 0.
 */
#include "food/PathList.h"

namespace rg {

SceneNode* PathList::GetNextPoint() {
  if (path.empty()) return nullptr;
  ++_currentIndex;
  if (_currentIndex >= static_cast<std::int32_t>(path.size())) _currentIndex = 0;
  return path[static_cast<std::size_t>(_currentIndex)].get();
}

}  // namespace rg

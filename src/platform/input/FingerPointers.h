#pragma once
#include <algorithm>
#include <vector>

namespace rg {

/// Gives the fingers a window backend reports, by its own finger `Key`, the engine's pointer
/// ids: while a finger is down it keeps the lowest id from `firstId` that no other finger holds.
template <class Key>
class FingerPointers {
 public:
  explicit FingerPointers(int firstId) : firstId_(firstId) {}

  /// The id of a finger that went down (its old id if it is already down).
  int Down(Key finger) {
    if (int known = Find(finger); known >= 0) return known;
    int id = firstId_;
    while (std::any_of(fingers_.begin(), fingers_.end(), [id](const Finger& f) { return f.id == id; })) ++id;
    fingers_.push_back({finger, id});
    return id;
  }
  /// The id of a finger that is down, or -1.
  int Find(Key finger) const {
    for (const Finger& f : fingers_)
      if (f.key == finger) return f.id;
    return -1;
  }
  /// Frees the id of a finger that went up.
  void Up(int id) {
    std::erase_if(fingers_, [id](const Finger& f) { return f.id == id; });
  }

 private:
  struct Finger {
    Key key;
    int id;
  };
  int firstId_;
  std::vector<Finger> fingers_;
};

}  // namespace rg

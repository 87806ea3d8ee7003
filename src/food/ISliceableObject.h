#pragma once

namespace rg {

/// A food that the knife cuts into slices on the board.
class ISliceableObject {
 public:
  virtual ~ISliceableObject() = default;
  /// Finishes the cutting: the pre-cut pieces replace the whole food.
  virtual void Slice() = 0;
};

}  // namespace rg

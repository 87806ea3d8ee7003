#pragma once

namespace rg {

/// Told how many items the box holds each time the box container counts them (the task
/// label of a packing level).
class IPackedCountListener {
 public:
  virtual ~IPackedCountListener() = default;
  virtual void OnPackObjectCompleted(int count) = 0;
};

}  // namespace rg

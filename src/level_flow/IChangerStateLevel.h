#pragma once

namespace rg {

/// Receives the report that the current stage is done.
class IChangerStateLevel {
 public:
  virtual ~IChangerStateLevel() = default;
  /// The stage in force has been completed.
  virtual void StageComplete() = 0;
};

}  // namespace rg

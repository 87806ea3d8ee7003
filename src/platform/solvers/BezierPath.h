#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Action.h"
#include "platform/math/Quat.h"
#include "platform/math/Vec3.h"
#include "platform/scene/Component.h"

namespace rg {

/// What a query past either end of a path does with the distance.
enum class EndOfPathInstruction : std::int32_t {
  Loop = 0,     // wraps round to the start
  Reverse = 1,  // runs back and forth
  Stop = 2,     // holds at the nearer end
};

/// A curve of cubic Bezier segments in the local space of its node, so that it moves, turns
/// and scales with the node. `points` are anchor, control, control, anchor, control, control,
/// anchor... (3k + 1 points for k segments); two points make a straight line. Distances are
/// along the curve in world units.
class BezierPath : public Component {
 public:
  /// The control points, in the node's local space. Call `NotifyPathModified` after changing them.
  std::vector<Vec3> points;

  /// "" when `points` make a path, else what is wrong with them.
  static std::string CheckPoints(const std::vector<Vec3>& points);

  /// Replaces the control points and tells the listeners.
  void SetPoints(std::vector<Vec3> newPoints);
  /// Rebuilds the distance table and invokes `PathUpdated`.
  void NotifyPathModified();

  /// Total length in world units; 0 for an invalid path.
  float Length();
  /// The world point at `distance` from the start.
  Vec3 GetPointAtDistance(float distance, EndOfPathInstruction end = EndOfPathInstruction::Loop);
  /// The world rotation at `distance`: forward along the curve, the node's up as up.
  Quat GetRotationAtDistance(float distance, EndOfPathInstruction end = EndOfPathInstruction::Loop);
  /// The distance from the start of the point on the curve closest to `worldPoint`.
  float GetClosestDistanceAlongPath(Vec3 worldPoint);

  /// Told whenever the path changes through `SetPoints` or `NotifyPathModified`.
  Action<> PathUpdated;

 private:
  /// Where a local distance falls: its segment and the segment's curve parameter.
  struct CurvePlace {
    int segment = 0;
    float t = 0;
  };
  bool Build();
  float Scale() const;
  float WrapLocal(float localDistance, EndOfPathInstruction end) const;
  CurvePlace PlaceAt(float localDistance) const;
  Vec3 LocalPoint(CurvePlace place) const;
  Vec3 LocalTangent(CurvePlace place) const;
  int SegmentCount() const;

  // Arc-length table: samples along each segment, with their cumulative local lengths.
  std::vector<Vec3> builtFrom_;
  std::vector<Vec3> samples_;
  std::vector<float> cumulative_;
  bool valid_ = false;
};

}  // namespace rg

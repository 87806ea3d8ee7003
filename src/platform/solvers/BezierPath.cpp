/*
 * Turns a distance along a cubic curve into a world point or rotation, and a world point back into
 * a distance. Each distance query first calls `Build`, which samples the curve in local space and
 * keeps running chord lengths beside the samples. A distance is divided by the node's scale,
 * wrapped by `WrapLocal`, turned into a segment and parameter by `PlaceAt`, and evaluated on the
 * curve itself. The nearest-point query works on the sampled chords instead. The private helpers
 * rely on a successful `Build` and do not check the points again.
 */
#include "platform/solvers/BezierPath.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/SceneNode.h"

namespace rg {

namespace {
// Samples per cubic segment for the distance table; the query points themselves are exact.
constexpr int kSamplesPerSegment = 64;

Vec3 Cubic(Vec3 a, Vec3 b, Vec3 c, Vec3 d, float t) {
  const float u = 1.0f - t;
  return a * (u * u * u) + b * (3 * u * u * t) + c * (3 * u * t * t) + d * (t * t * t);
}

Vec3 CubicDerivative(Vec3 a, Vec3 b, Vec3 c, Vec3 d, float t) {
  const float u = 1.0f - t;
  return (b - a) * (3 * u * u) + (c - b) * (6 * u * t) + (d - c) * (3 * t * t);
}
}  // namespace

std::string BezierPath::CheckPoints(const std::vector<Vec3>& pts) {
  if (pts.size() < 2) return "a path needs at least 2 points, got " + std::to_string(pts.size());
  // Neighbouring segments share an anchor, so 4, 7 and 10 points pass while 3, 5 and 6 are
  // refused.
  if (pts.size() != 2 && (pts.size() - 1) % 3 != 0)
    return "a path needs 2 points (a line) or 3k + 1 points (anchor, control, control, anchor, ...), got " +
           std::to_string(pts.size());
  return {};
}

void BezierPath::SetPoints(std::vector<Vec3> newPoints) {
  points = std::move(newPoints);
  NotifyPathModified();
}

void BezierPath::NotifyPathModified() {
  builtFrom_.clear();
  Build();
  PathUpdated.Invoke();
}

int BezierPath::SegmentCount() const { return points.size() == 2 ? 1 : static_cast<int>(points.size() - 1) / 3; }

bool BezierPath::Build() {
  // `points` is public and may be edited without notice, so its values are compared with the copy
  // the table was built from; one differing point is enough to rebuild.
  if (valid_ && builtFrom_.size() == points.size() && std::equal(points.begin(), points.end(), builtFrom_.begin()))
    return true;
  builtFrom_ = points;
  samples_.clear();
  cumulative_.clear();
  valid_ = CheckPoints(points).empty();
  if (!valid_) return false;
  const int segments = SegmentCount();
  float total = 0;
  // Later segments skip i = 0, which repeats the previous segment's end. The table thus holds 64 *
  // segments + 1 entries, the layout `PlaceAt` relies on.
  for (int s = 0; s < segments; ++s)
    for (int i = (s == 0 ? 0 : 1); i <= kSamplesPerSegment; ++i) {
      const Vec3 p = LocalPoint({s, static_cast<float>(i) / kSamplesPerSegment});
      if (!samples_.empty()) total += Vec3::Distance(samples_.back(), p);
      samples_.push_back(p);
      cumulative_.push_back(total);
    }
  return true;
}

float BezierPath::Scale() const {
  // Uniform scale assumed for lengths; a non-uniform one is measured along x.
  return std::abs(Node().LossyScale().x);
}

Vec3 BezierPath::LocalPoint(CurvePlace place) const {
  if (points.size() == 2) return Vec3::LerpUnclamped(points[0], points[1], place.t);
  const std::size_t i = static_cast<std::size_t>(place.segment) * 3;
  return Cubic(points[i], points[i + 1], points[i + 2], points[i + 3], place.t);
}

Vec3 BezierPath::LocalTangent(CurvePlace place) const {
  if (points.size() == 2) return points[1] - points[0];
  const std::size_t i = static_cast<std::size_t>(place.segment) * 3;
  Vec3 d = CubicDerivative(points[i], points[i + 1], points[i + 2], points[i + 3], place.t);
  // A control point on its anchor leaves no tangent there: look just inside the segment.
  if (d.SqrMagnitude() < 1e-12f) {
    // The difference is taken across a small window that stays within the segment: at t = 0 it
    // runs from 0 to 0.002, at t = 1 from 0.998 to 1.
    const float t = std::clamp(place.t, 1e-3f, 1.0f - 1e-3f);
    d = Cubic(points[i], points[i + 1], points[i + 2], points[i + 3], std::min(1.0f, t + 1e-3f)) -
        Cubic(points[i], points[i + 1], points[i + 2], points[i + 3], std::max(0.0f, t - 1e-3f));
  }
  return d;
}

float BezierPath::Length() { return Build() ? cumulative_.back() * Scale() : 0.0f; }

// With length 10, a distance of 13 gives 3 for Loop, 7 for Reverse and 10 for Stop; -3 gives 7, 3
// and 0. Loop maps exactly 10 to 0, the start.
float BezierPath::WrapLocal(float d, EndOfPathInstruction end) const {
  const float length = cumulative_.back();
  if (length <= 0) return 0;
  switch (end) {
    case EndOfPathInstruction::Loop: {
      float r = std::fmod(d, length);
      return r < 0 ? r + length : r;
    }
    case EndOfPathInstruction::Reverse: {
      float r = std::fmod(std::abs(d), 2 * length);
      return r > length ? 2 * length - r : r;
    }
    case EndOfPathInstruction::Stop:
      break;
  }
  return std::clamp(d, 0.0f, length);
}

BezierPath::CurvePlace BezierPath::PlaceAt(float d) const {
  // The running lengths never decrease, so a binary search works. It finds the first entry not
  // below d, which puts d above entry `lo` and at or below entry `hi`.
  const auto upper = std::lower_bound(cumulative_.begin(), cumulative_.end(), d);
  std::size_t hi = static_cast<std::size_t>(upper - cumulative_.begin());
  if (hi == 0) return {0, 0.0f};
  if (hi >= cumulative_.size()) return {SegmentCount() - 1, 1.0f};
  const std::size_t lo = hi - 1;
  const float span = cumulative_[hi] - cumulative_[lo];
  const float f = span > 0 ? (d - cumulative_[lo]) / span : 0.0f;
  // Sample k of the whole table is sample k % n of segment k / n (n per segment, shared ends).
  const float global = (static_cast<float>(lo) + f) / kSamplesPerSegment;
  // For two segments, d halfway between samples 70 and 71 gives 70.5 / 64 = 1.1016: segment 1, t =
  // 0.1016. The curve's very end gives 2.0, which the cap turns into segment 1, t = 1.
  const int segment = std::min(static_cast<int>(global), SegmentCount() - 1);
  return {segment, global - static_cast<float>(segment)};
}

Vec3 BezierPath::GetPointAtDistance(float distance, EndOfPathInstruction end) {
  if (!Build()) return Node().Position();
  const float scale = Scale();
  // The table is in unscaled local units, so the world distance is divided first. A scale of zero
  // maps any distance to the start.
  const float local = WrapLocal(scale > 0 ? distance / scale : 0.0f, end);
  return Node().TransformPoint(LocalPoint(PlaceAt(local)));
}

Quat BezierPath::GetRotationAtDistance(float distance, EndOfPathInstruction end) {
  if (!Build()) return Node().Rotation();
  const float scale = Scale();
  const float local = WrapLocal(scale > 0 ? distance / scale : 0.0f, end);
  const Vec3 forward = Node().TransformDirection(LocalTangent(PlaceAt(local)));
  return Quat::LookRotation(forward, Node().Up());
}

float BezierPath::GetClosestDistanceAlongPath(Vec3 worldPoint) {
  if (!Build()) return 0.0f;
  const Vec3 local = Node().InverseTransformPoint(worldPoint);
  float best = 0;
  float bestSq = INFINITY;
  for (std::size_t i = 0; i + 1 < samples_.size(); ++i) {
    const Vec3 a = samples_[i];
    const Vec3 ab = samples_[i + 1] - a;
    const float sq = ab.SqrMagnitude();
    // The point is projected onto the chord and held between its ends; a chord of no length uses
    // its first sample.
    const float f = sq > 0 ? std::clamp(Vec3::Dot(local - a, ab) / sq, 0.0f, 1.0f) : 0.0f;
    const float distSq = (a + ab * f - local).SqrMagnitude();
    // The strict comparison keeps the earlier of two equally near places, such as the start of a
    // closed curve.
    if (distSq < bestSq) {
      bestSq = distSq;
      best = cumulative_[i] + (cumulative_[i + 1] - cumulative_[i]) * f;
    }
  }
  return best * Scale();
}

}  // namespace rg

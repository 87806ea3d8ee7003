#include "platform/mesh/PaintVolume.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>

namespace rg {

namespace {
std::uint64_t NextPaintId() {
  static std::atomic<std::uint64_t> next{1};
  return next++;
}
// Rounds half away from zero, as lround would, without the library call.
std::uint8_t ToByte(float v) { return static_cast<std::uint8_t>(Mathf::Clamp01(v) * 255.0f + 0.5f); }
}  // namespace

PaintVolume::PaintVolume(Bounds localBounds, int resolution) : id_(NextPaintId()) {
  resolution = std::clamp(resolution, 1, 256);
  Vec3 size = localBounds.Size();
  float longest = std::max({size.x, size.y, size.z, 1e-4f});
  cell_ = longest / static_cast<float>(resolution);
  // Half a cell of padding keeps surfaces on the bounds inside the grid.
  Vec3 pad = Vec3::One() * (cell_ * 0.5f);
  bounds_ = {localBounds.min - pad, localBounds.max + pad};
  Vec3 padded = bounds_.Size();
  auto cells = [&](float extent) { return std::clamp(static_cast<int>(std::ceil(extent / cell_)), 1, 257); };
  nx_ = cells(padded.x);
  ny_ = cells(padded.y);
  nz_ = cells(padded.z);
  // Stretch the box to whole cells so that cell (i, j, k) spans [min + i * cell, ...).
  bounds_.max = bounds_.min + Vec3{static_cast<float>(nx_), static_cast<float>(ny_), static_cast<float>(nz_)} * cell_;
  texels_.assign(static_cast<std::size_t>(nx_) * static_cast<std::size_t>(ny_) * static_cast<std::size_t>(nz_) * 4, 0);
  inverseCell_ = 1.0f / cell_;
  for (int k = 0; k < 3; ++k) axisShare_[k].resize(static_cast<std::size_t>(k == 0 ? nx_ : k == 1 ? ny_ : nz_));
}

namespace {
// Straight-alpha "over" of one colour onto many cells: the new colour covers the old by its
// opacity. What does not change from cell to cell is worked out once.
class OverBlend {
 public:
  explicit OverBlend(Rgba color)
      : a_(Mathf::Clamp01(color.a)),
        keep_((1 - a_) / 255.0f),
        src_{color.r * a_, color.g * a_, color.b * a_},
        opaque_{ToByte(color.r), ToByte(color.g), ToByte(color.b), 255} {}

  /// Lays the colour over `count` cells in a row.
  void Onto(std::uint8_t* cells, int count) const {
    if (a_ >= 1) {  // covers whatever is there
      for (int i = 0; i < count; ++i) std::memcpy(cells + 4 * i, opaque_, 4);
      return;
    }
    for (int i = 0; i < count; ++i) Over(cells + 4 * i);
  }

 private:
  void Over(std::uint8_t* t) const {
    const float oldA = t[3] / 255.0f;
    const float outA = a_ + oldA * (1 - a_);
    const float under = oldA * keep_;  // the old colour's weight per byte step
    const float inv = 1.0f / outA;     // outA >= a > 0
    for (int k = 0; k < 3; ++k) t[k] = ToByte((src_[k] + t[k] * under) * inv);
    t[3] = ToByte(outA);
  }

  float a_, keep_;
  float src_[3];
  std::uint8_t opaque_[4];
};
}  // namespace

void PaintVolume::PaintEllipsoid(Vec3 localCenter, Vec3 localRadii, Rgba color) {
  if (!localCenter.IsFinite() || !localRadii.IsFinite() || color.a <= 0) return;
  Vec3 r{std::fabs(localRadii.x), std::fabs(localRadii.y), std::fabs(localRadii.z)};
  if (r.x <= 0 || r.y <= 0 || r.z <= 0) return;
  int lo[3], hi[3];
  const int n[3] = {nx_, ny_, nz_};
  for (int k = 0; k < 3; ++k) {
    lo[k] = std::max(0, static_cast<int>(std::floor((localCenter[k] - r[k] - bounds_.min[k]) / cell_)));
    hi[k] = std::min(n[k] - 1, static_cast<int>(std::floor((localCenter[k] + r[k] - bounds_.min[k]) / cell_)));
    if (lo[k] > hi[k]) return;
  }
  // The ellipsoid's equation splits by axis: each cell row, column and layer adds its own
  // share, worked out once per call.
  for (int k = 0; k < 3; ++k)
    for (int i = lo[k]; i <= hi[k]; ++i) {
      const float d = bounds_.min[k] + (static_cast<float>(i) + 0.5f) * cell_ - localCenter[k];
      axisShare_[k][static_cast<std::size_t>(i)] = d * d / (r[k] * r[k]);
    }
  const OverBlend blend(color);
  bool painted = false;
  const float inverseCell = 1.0f / cell_;
  const float middleX = (localCenter.x - bounds_.min.x) * inverseCell - 0.5f;  // in cell indices
  const std::vector<float>& qx = axisShare_[0];
  const std::vector<float>& qy = axisShare_[1];
  const std::vector<float>& qz = axisShare_[2];
  for (int z = lo[2]; z <= hi[2]; ++z)
    for (int y = lo[1]; y <= hi[1]; ++y) {
      const auto iy = static_cast<std::size_t>(y), iz = static_cast<std::size_t>(z);
      if (qy[iy] + qz[iz] > 1.0f) continue;  // the whole row lies outside
      // Along x the share falls to the centre and rises after it: the cells inside are one
      // run. Its ends are worked out from the row's remaining share, then settled on the
      // test itself, so the run holds exactly the cells that pass it.
      auto inside = [&](int x) { return qx[static_cast<std::size_t>(x)] + qy[iy] + qz[iz] <= 1.0f; };
      const float reach = r.x * std::sqrt(std::max(0.0f, 1.0f - qy[iy] - qz[iz])) * inverseCell;
      int first = std::clamp(static_cast<int>(middleX - reach), lo[0], hi[0]);
      int last = std::clamp(static_cast<int>(middleX + reach), lo[0], hi[0]);
      while (first > lo[0] && inside(first - 1)) --first;
      while (first <= last && !inside(first)) ++first;
      while (last < hi[0] && inside(last + 1)) ++last;
      while (last >= first && !inside(last)) --last;
      if (first > last) continue;
      blend.Onto(&texels_[((static_cast<std::size_t>(z) * ny_ + y) * nx_ + first) * 4], last - first + 1);
      painted = true;
    }
  if (!painted) return;
  NoteChange({{lo[0], lo[1], lo[2]}, {hi[0], hi[1], hi[2]}});
}

Vec3 PaintVolume::LocalRadii(const Mat4& localToWorld, float worldRadius) {
  // A world sphere is an ellipsoid in local space, stretched by the inverse scale per axis.
  Vec3 radii;
  for (int k = 0; k < 3; ++k) {
    float len = Vec3{localToWorld(0, k), localToWorld(1, k), localToWorld(2, k)}.Magnitude();
    radii[k] = len > 1e-8f ? worldRadius / len : 0.0f;
  }
  return radii;
}

void PaintVolume::PaintSphere(const Mat4& localToWorld, Vec3 worldCenter, float worldRadius, Rgba color) {
  PaintEllipsoid(localToWorld.Inverse().MultiplyPoint3x4(worldCenter), LocalRadii(localToWorld, worldRadius), color);
}

void PaintVolume::Clear() {
  std::fill(texels_.begin(), texels_.end(), std::uint8_t{0});
  NoteChange({{0, 0, 0}, {nx_ - 1, ny_ - 1, nz_ - 1}});
}

void PaintVolume::NoteChange(const CellBox& cells) {
  ++revision_;
  CellBox& entry = changes_[revision_ / kChangeSpan % changes_.size()];
  if (revision_ % kChangeSpan == 0)  // the first revision of its span: the entry held an older span
    entry = cells;
  else
    entry.Add(cells);
}

bool PaintVolume::CellBox::Meets(const CellBox& o) const {
  for (int k = 0; k < 3; ++k)
    if (lo[k] > o.hi[k] || o.lo[k] > hi[k]) return false;
  return true;
}

void PaintVolume::CellBox::Add(const CellBox& o) {
  if (o.Empty()) return;
  if (Empty()) {
    *this = o;
    return;
  }
  for (int k = 0; k < 3; ++k) {
    lo[k] = std::min(lo[k], o.lo[k]);
    hi[k] = std::max(hi[k], o.hi[k]);
  }
}

bool PaintVolume::ChangedSince(std::uint64_t revision, CellBox& box) const {
  box = {};
  if (revision > revision_) return false;
  if (revision == revision_) return true;
  const std::uint64_t first = (revision + 1) / kChangeSpan, last = revision_ / kChangeSpan;
  if (last - first >= changes_.size()) return false;
  for (std::uint64_t span = first; span <= last; ++span) box.Add(changes_[span % changes_.size()]);
  return true;
}

bool PaintVolume::CellIndex(Vec3 local, int index[3]) const {
  const int n[3] = {nx_, ny_, nz_};
  for (int k = 0; k < 3; ++k) {
    const float at = (local[k] - bounds_.min[k]) * inverseCell_;
    if (!(at >= 0)) return false;  // below the grid, or not a number
    index[k] = static_cast<int>(at);
    if (index[k] >= n[k]) return false;
  }
  return true;
}

std::ptrdiff_t PaintVolume::CellOffset(const int index[3]) const {
  return static_cast<std::ptrdiff_t>(((static_cast<std::size_t>(index[2]) * ny_ + index[1]) * nx_ + index[0]) * 4);
}

std::ptrdiff_t PaintVolume::CellOffset(Vec3 local) const {
  int index[3];
  return CellIndex(local, index) ? CellOffset(index) : -1;
}

Rgba PaintVolume::Sample(Vec3 local) const {
  const std::ptrdiff_t at = CellOffset(local);
  if (at < 0) return Rgba::Clear();
  const std::uint8_t* t = &texels_[static_cast<std::size_t>(at)];
  return {t[0] / 255.0f, t[1] / 255.0f, t[2] / 255.0f, t[3] / 255.0f};
}

bool PaintVolume::Matches(Rgba cell, Rgba color, float tolerance) {
  return cell.a >= 0.5f && std::fabs(cell.r - color.r) <= tolerance && std::fabs(cell.g - color.g) <= tolerance &&
         std::fabs(cell.b - color.b) <= tolerance;
}

}  // namespace rg

#include "platform/mesh/PaintVolume.h"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace rg {

namespace {
std::uint64_t NextPaintId() {
  static std::atomic<std::uint64_t> next{1};
  return next++;
}
std::uint8_t ToByte(float v) { return static_cast<std::uint8_t>(std::lround(Mathf::Clamp01(v) * 255.0f)); }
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
}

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
  const float a = Mathf::Clamp01(color.a);
  for (int z = lo[2]; z <= hi[2]; ++z)
    for (int y = lo[1]; y <= hi[1]; ++y)
      for (int x = lo[0]; x <= hi[0]; ++x) {
        Vec3 c = bounds_.min + Vec3{x + 0.5f, y + 0.5f, z + 0.5f} * cell_;
        Vec3 d = c - localCenter;
        float q = d.x * d.x / (r.x * r.x) + d.y * d.y / (r.y * r.y) + d.z * d.z / (r.z * r.z);
        if (q > 1.0f) continue;
        std::uint8_t* t = &texels_[((static_cast<std::size_t>(z) * ny_ + y) * nx_ + x) * 4];
        // Straight-alpha "over": the new colour covers the old by its opacity.
        float oldA = t[3] / 255.0f;
        float outA = a + oldA * (1 - a);
        auto mix = [&](float src, std::uint8_t dst) {
          return outA > 0 ? (src * a + dst / 255.0f * oldA * (1 - a)) / outA : 0.0f;
        };
        t[0] = ToByte(mix(color.r, t[0]));
        t[1] = ToByte(mix(color.g, t[1]));
        t[2] = ToByte(mix(color.b, t[2]));
        t[3] = ToByte(outA);
      }
  ++revision_;
}

void PaintVolume::PaintSphere(const Mat4& localToWorld, Vec3 worldCenter, float worldRadius, Rgba color) {
  Vec3 local = localToWorld.Inverse().MultiplyPoint3x4(worldCenter);
  // A world sphere is an ellipsoid in local space, stretched by the inverse scale per axis.
  Vec3 radii;
  for (int k = 0; k < 3; ++k) {
    float len = Vec3{localToWorld(0, k), localToWorld(1, k), localToWorld(2, k)}.Magnitude();
    radii[k] = len > 1e-8f ? worldRadius / len : 0.0f;
  }
  PaintEllipsoid(local, radii, color);
}

void PaintVolume::Clear() {
  std::fill(texels_.begin(), texels_.end(), std::uint8_t{0});
  ++revision_;
}

Rgba PaintVolume::Sample(Vec3 local) const {
  int idx[3];
  const int n[3] = {nx_, ny_, nz_};
  for (int k = 0; k < 3; ++k) {
    idx[k] = static_cast<int>(std::floor((local[k] - bounds_.min[k]) / cell_));
    if (idx[k] < 0 || idx[k] >= n[k]) return Rgba::Clear();
  }
  const std::uint8_t* t = &texels_[((static_cast<std::size_t>(idx[2]) * ny_ + idx[1]) * nx_ + idx[0]) * 4];
  return {t[0] / 255.0f, t[1] / 255.0f, t[2] / 255.0f, t[3] / 255.0f};
}

bool PaintVolume::IsPainted(Vec3 local, Rgba color, float tolerance) const {
  Rgba c = Sample(local);
  return c.a >= 0.5f && std::fabs(c.r - color.r) <= tolerance && std::fabs(c.g - color.g) <= tolerance &&
         std::fabs(c.b - color.b) <= tolerance;
}

}  // namespace rg

/*
 * Counts how long each caster has held its pose to split settled from moving ones, and flags when
 * the kept map must be redrawn. The flag is recomputed on each update, so it covers that frame
 * only.
 */
#include "platform/render/gl/ShadowCasters.h"

namespace rg {

namespace {

bool SameCaster(const CasterPose& a, const CasterPose& b) {
  return a.mesh == b.mesh && a.revision == b.revision && a.range.indexStart == b.range.indexStart &&
         a.range.indexCount == b.range.indexCount;
}

}  // namespace

void ShadowCasters::Update(const std::vector<CasterPose>& casters, std::uint64_t boxKey) {
  bool sameList = casters.size() == last_.size();
  for (std::size_t i = 0; sameList && i < casters.size(); ++i) sameList = SameCaster(casters[i], last_[i]);
  stale_ = boxKey != boxKey_;
  boxKey_ = boxKey;
  if (!sameList) {
    // Must read last frame's `anySettled_` before the flags are wiped, or casters leaving the kept
    // map would go unnoticed.
    stale_ = stale_ || anySettled_;
    stillFrames_.assign(casters.size(), 0);
    settled_.assign(casters.size(), false);
  }
  anySettled_ = anyMoving_ = false;
  for (std::size_t i = 0; i < casters.size(); ++i) {
    const bool still = sameList && casters[i].model.m == last_[i].model.m;
    stillFrames_[i] = still ? stillFrames_[i] + 1 : 0;
    const bool settled = stillFrames_[i] >= kSettleFrames;
    stale_ = stale_ || settled != settled_[i];
    settled_[i] = settled;
    anySettled_ = anySettled_ || settled;
    anyMoving_ = anyMoving_ || !settled;
  }
  last_ = casters;
}

}  // namespace rg

#pragma once
#include "platform/math/Rgba.h"
#include "platform/render/PaintCoverage.h"

namespace rg {

class Box;

/// How much of the closed box's visible surface `color` covers: the faces of its meshes that
/// are not turned down and face away from the middle of the box (its outside: the walls'
/// outer faces and the top of its wings, not the inside; the tape laid on it is no part of
/// it). Samples every triangle: callers that ask often should keep the answer for a while.
PaintCoverage BoxPaintCoverage(const Box& box, Rgba color);

}  // namespace rg

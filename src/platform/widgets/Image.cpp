#include "platform/widgets/Image.h"

#include "platform/math/Mathf.h"

namespace rg {

void Image::SetAlpha(float alpha) { color.a = Mathf::Clamp01(alpha); }

}  // namespace rg

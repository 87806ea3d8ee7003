#pragma once
#include "platform/math/Rgba.h"
#include "platform/scene/Component.h"

namespace rg {

/// A directional light shines along its node's forward axis; an ambient one lights
/// everything evenly.
enum class LightType { Directional, Ambient };

/// Light of the scene, read by the renderer.
class Light : public Component {
 public:
  LightType type = LightType::Directional;
  Rgba color = Rgba::White();
  float intensity = 1.0f;
};

}  // namespace rg

#pragma once
#include <functional>

#include "platform/core/Ref.h"
#include "platform/scene/Component.h"
#include "platform/tween/Tweens.h"
#include "platform/widgets/Image.h"

namespace rg {

/// The full-screen splash: fades out when a level opens and fades in before a scene change.
class SplashScreenLevel : public Component {
 public:
  static constexpr float kFadeSeconds = 1.0f;

  /// Takes its image and fades it out; then switches its node off if asked to.
  void Start() override;
  /// Switches its node on and fades the image in, then calls `onFadeComplete`.
  void Activate(std::function<void()> onFadeComplete);

  bool isDeactivateInStart = true;

 private:
  Image* SplashImage();

  Ref<Image> splashScreen;
  Sequence fade_;
};

}  // namespace rg

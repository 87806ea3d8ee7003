#include "ui/SplashScreenLevel.h"

#include "platform/scene/SceneNode.h"

namespace rg {

Image* SplashScreenLevel::SplashImage() {
  if (!splashScreen) splashScreen = Node().GetComponent<Image>();
  return splashScreen.get();
}

void SplashScreenLevel::Start() {
  Image* image = SplashImage();
  if (!image) return;
  Ref<SplashScreenLevel> self(this);
  fade_ = Tweens::NewSequence();
  fade_.Append(Tweens::Fade(RefAs<IFadeable>(image), 0.0f, kFadeSeconds))
      .AppendCallback([self] {
        if (self && self->isDeactivateInStart) self->Node().SetActive(false);
      })
      .SetLink(this);
}

void SplashScreenLevel::Activate(std::function<void()> onFadeComplete) {
  Node().SetActive(true);
  // A scene change asked for while the opening fade still runs: the fade-in takes over, and
  // the opening fade must not switch the splash off under it.
  fade_.Kill();
  Image* image = SplashImage();
  if (!image) {
    if (onFadeComplete) onFadeComplete();
    return;
  }
  fade_ = Tweens::NewSequence();
  fade_.Append(Tweens::Fade(RefAs<IFadeable>(image), 1.0f, kFadeSeconds))
      .AppendCallback([fn = std::move(onFadeComplete)] {
        if (fn) fn();
      })
      .SetLink(this);
}

}  // namespace rg

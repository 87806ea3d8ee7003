// The browser's program: plays one level of the build list on the page's canvas, on the
// browser's animation frames. The page's address chooses the level and options, as the
// desktop's command line does: index.html?level=2&seed=7&lang=en&debug&autoplay&events.

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/LevelRun.h"
#include "app/RunEvents.h"
#include "autoplay/Autoplayer.h"
#include "hand/ButtonInteract.h"
#include "hand/GripPoint.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/gl/RenderListBuilder.h"
#include "platform/scene/SceneNode.h"
#include "platform/services/StoredSettings.h"
#include "platform/web/WebCanvas.h"
#include "platform/web/WebDrawQuality.h"
#include "platform/web/WebHaptics.h"
#include "platform/web/WebInputMapper.h"
#include "platform/web/WebStorage.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Canvas.h"
#include "platform/widgets/Joystick.h"
#include "platform/widgets/RectTransform.h"
#include "ui/ControllerUI.h"
#include "ui/UiTexts.h"

namespace rg::app {

namespace {

constexpr const char* kCanvas = "#canvas";
// The bot's frame time: the same steps as `robogrip autoplay`, however fast the page draws.
constexpr float kAutoplayFrameTime = 1.0f / 60.0f;
// Longest time between two animation frames that counts as keeping up with a 60 Hz screen.
constexpr double kFrameBudget = 1.25 / 60.0;
// Frames between two lines of frame times on the console.
constexpr int kStatsEvery = 300;

// The page's address options as command-line words: "?level=2&debug" gives
// {"--level", "2", "--debug"}, one word per line of the returned text.
// JavaScript, which the formatter would break:
// clang-format off
EM_JS(char*, PageOptionWords, (), {
  let words = "";
  new URLSearchParams(window.location.search).forEach(function(value, key) {
    words += "--" + key + "\n";
    if (value !== "") words += value + "\n";
  });
  const size = lengthBytesUTF8(words) + 1;
  const text = _malloc(size);
  stringToUTF8(words, text, size);
  return text;
});
// clang-format on

// Shows `text` over the canvas, in place of a game that cannot run.
// JavaScript, which the formatter would break:
// clang-format off
EM_JS(void, ShowPageMessage, (const char* text), {
  document.getElementById("loading").hidden = true;
  const box = document.getElementById("message");
  box.textContent = UTF8ToString(text);
  box.hidden = false;
});
// clang-format on

// Pauses the game when the page is hidden (another tab, the phone's home screen): the
// browser stops the animation frames, but sounds would play on. The player finds the
// pause overlay on coming back and resumes from it.
// JavaScript, which the formatter would break:
// clang-format off
EM_JS(void, PauseWhenPageHidden, (), {
  document.addEventListener("visibilitychange", function() {
    if (document.hidden) Module._robogrip_set_paused(1);
  });
});
// clang-format on

// Shows `text` over the game for a few seconds (or until it is tapped): something the player
// should know, while the game goes on.
// JavaScript, which the formatter would break:
// clang-format off
EM_JS(void, ShowPageNotice, (const char* text), {
  const box = document.getElementById("message");
  box.textContent = UTF8ToString(text);
  box.hidden = false;
  const hide = function() { box.hidden = true; };
  box.addEventListener("pointerup", hide, { once: true });
  setTimeout(hide, 6000);
});
// clang-format on

// The first frame is on the canvas: the loading view goes.
// clang-format off
EM_JS(void, HideLoadingView, (), {
  if (Module.robogripFirstFrame) Module.robogripFirstFrame();
});
// clang-format on

std::vector<std::string> PageArguments() {
  char* text = PageOptionWords();
  std::vector<std::string> words;
  std::string word;
  for (const char* c = text; *c; ++c) {
    if (*c != '\n') {
      word += *c;
      continue;
    }
    words.push_back(word);
    word.clear();
  }
  std::free(text);
  return words;
}

/// Median of `values` (reorders them); 0 for none.
double Median(std::vector<double>& values) {
  if (values.empty()) return 0;
  auto mid = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
  std::nth_element(values.begin(), mid, values.end());
  return *mid;
}

// The page's address as the command line's options; false with `error` when an option is
// unknown or its value is not understood.
bool ReadAddress(CommandLine& cl, LevelOptions& options, std::string& error) {
  if (!CommandLine::Parse(PageArguments(), {"--level", "--seed", "--lang"}, cl, error,
                          {"--debug", "--autoplay", "--events"}))
    return false;
  if (!cl.positional.empty()) {
    error = "unexpected words";
    return false;
  }
  if (!ReadLevelOptions(cl, false, options, error)) return false;
  // Without a level the page goes on where the player is: the first level not finished yet.
  options.firstUnfinished = !cl.Has("--level");
  return true;
}

// The first button shown in the scene on a node named `name`, or null.
const Button* ActiveButtonNamed(const Scene& scene, std::string_view name) {
  for (int i = 0; i < scene.RootCount(); ++i)
    for (const Button* button : scene.Root(i)->GetComponentsInChildren<Button>())
      if (button->Node().Name() == name) return button;
  return nullptr;
}

class WebGame {
 public:
  /// Starts the level the page's address names; false (after telling the page why) when
  /// it cannot run.
  bool Start() {
    CommandLine cl;
    LevelOptions options;
    std::string error;
    bool addressUnderstood = ReadAddress(cl, options, error);
    if (!addressUnderstood) {
      std::printf("web: the page's address is not understood (%s); the first level is played\n", error.c_str());
      cl = {};
      options = {};
      ReadLevelOptions(cl, false, options, error);  // the defaults
      options.level = 0;
    }
    canvas_ = WebCanvas::Open(kCanvas, error);
    if (!canvas_) return Fail("robogrip needs WebGL 2, which this browser does not offer here (" + error + ").");
    ApplyDrawQuality();
    WebStorage::Install();
    options.playerData = true;
    options.sound = true;
    options.screen = canvas_->DrawableSize();
    options.infoLines = options.debug;
    int exitCode = 0;
    run_ = LevelRun::Start("web", options, exitCode);
    if (!run_ && options.level != 0) {  // a level the build list does not have
      addressUnderstood = false;
      options.level = 0;
      options.firstUnfinished = false;
      run_ = LevelRun::Start("web", options, exitCode);
    }
    if (!run_) return Fail("The level could not be loaded; the browser's console says why.");
    Haptics::SetBackend(std::make_unique<WebHapticsBackend>());
    // The page's pointer and keys feed the queue of the run's engine, which exists from here on.
    input_ = std::make_unique<WebInputMapper>(kCanvas, Input::Queue());
    input_->SetSizes(canvas_->CssSize(), canvas_->DrawableSize());
    std::printf("web: stored coins %d\n", StoredSettings::Instance().GetCount("Coins"));
    if (cl.Has("--autoplay")) {
      bot_ = std::make_shared<Autoplayer>(run_->GetEngine(), options.seed, 600.0);
      Input::AddSource(bot_);
    }
    if (cl.Has("--events")) events_ = std::make_unique<RunEvents>(run_->GetEngine());
    builder_ = std::make_unique<RenderListBuilder>(&run_->Content());
    PauseWhenPageHidden();
    if (!addressUnderstood)
      if (const std::string* notice = UiTexts::Find("web.addressNotUnderstood")) ShowPageNotice(notice->c_str());
    return true;
  }

  /// Pauses the game as its II button does, or resumes it as the pause overlay's button
  /// does (the page hidden, or a test); a scene without a HUD pauses the engine alone.
  void SetPaused(bool paused) {
    Engine& engine = run_->GetEngine();
    auto* ui = engine.ActiveScene().FindFirstObjectOfType<ControllerUI>();
    if (!ui)
      engine.SetPaused(paused);
    else if (paused)
      ui->Pause();
    else
      ui->Resume();
  }
  bool IsPaused() { return run_->GetEngine().IsPaused(); }

  bool Running() const { return run_ != nullptr; }

  /// One animation frame: input, the engine's frame, drawing.
  void Frame() {
    const double start = emscripten_get_now();
    if (canvas_->UpdateSize()) {
      ApplyScreenSize(canvas_->DrawableSize());
    }
    input_->SetSizes(canvas_->CssSize(), canvas_->DrawableSize());
    Engine& engine = run_->GetEngine();

    float dt = kAutoplayFrameTime;
    if (!bot_) dt = last_ > 0 ? static_cast<float>((start - last_) / 1000.0) : kAutoplayFrameTime;
    engine.Frame(dt);  // the engine clamps long frames (a hidden tab) itself
    ++frames_;
    if (events_) events_->AfterFrame(engine, frames_);
    const Vec2 size = canvas_->DrawableSize();
    builder_->Build(engine.ActiveScene(), static_cast<int>(size.x), static_cast<int>(size.y), list_);
    canvas_->Render(list_);
    if (frames_ == 1) {
      HideLoadingView();
      std::printf("web: first frame at %.0f ms\n", emscripten_get_now());
    }
    if (bot_ && !botDone_ && bot_->GetOutcome() != Autoplayer::Outcome::Playing) {
      botDone_ = true;
      run_->PrintEnd(frames_);
    }
    Measure(start);
  }

  /// Where things are on the page, in CSS pixels from the canvas's top left, as JSON: the
  /// rectangles of the on-screen stick and interact button ({"stick": [x, y, w, h],
  /// "interact": [...]}), the completion view's Next button ("next") and the arm's grip
  /// point ("grip": [x, y]); what is not there (or not shown) is null.
  /// Tests find the controls by asking, whatever the HUD's layout.
  std::string ScreenLayout() const {
    Scene& scene = run_->GetEngine().ActiveScene();
    return "{\"stick\": " + CssRect(scene.FindFirstObjectOfType<Joystick>()) +
           ", \"interact\": " + CssRect(scene.FindFirstObjectOfType<ButtonInteract>()) +
           ", \"next\": " + CssRect(ActiveButtonNamed(scene, "NextLevel")) +
           ", \"grip\": " + CssPoint(scene.FindFirstObjectOfType<GripPoint>()) + "}";
  }

 private:
  // Draws at the quality's current step; true when the drawing buffer's size changed.
  bool ApplyDrawQuality() {
    quality_.ApplyTo(*canvas_);
    const WebDrawQuality::Step& step = quality_.Current();
    std::printf("web: drawing at pixel ratio %g with %d sample(s) per pixel\n", step.pixelRatio, step.samples);
    return canvas_->UpdateSize();
  }

  bool Fail(const std::string& why) {
    std::printf("web: %s\n", why.c_str());
    ShowPageMessage(why.c_str());
    return false;
  }

  std::string CssPoint(const Component* thing) const {
    const Camera* camera = Camera::Main();
    if (!thing || !camera) return "null";
    const Vec3 screen = camera->WorldToScreenPoint(thing->Node().Position());
    const Vec2 buffer = canvas_->DrawableSize(), css = canvas_->CssSize();
    const float toCss = css.x / buffer.x;
    char text[64];
    std::snprintf(text, sizeof text, "[%.1f, %.1f]", screen.x * toCss, (buffer.y - screen.y) * toCss);
    return text;
  }

  std::string CssRect(const Component* widget) const {
    if (!widget) return "null";
    const auto* rect = widget->Node().GetComponent<RectTransform>();
    const auto* canvas = widget->Node().GetComponentInParent<Canvas>();
    if (!rect || !canvas) return "null";
    const float scale = canvas->ScaleFactor();
    const Rect r = rect->WorldRect();
    const Vec2 buffer = canvas_->DrawableSize(), css = canvas_->CssSize();
    const float toCss = css.x / buffer.x;
    const float x = r.min.x * scale * toCss, w = r.Size().x * scale * toCss;
    const float top = (buffer.y - r.max.y * scale) * toCss, h = r.Size().y * scale * toCss;
    char text[128];
    std::snprintf(text, sizeof text, "[%.1f, %.1f, %.1f, %.1f]", x, top, w, h);
    return text;
  }

  // Logs the median time between animation frames and of the frame's own work, every
  // kStatsEvery frames.
  void Measure(double start) {
    const double end = emscripten_get_now();
    if (last_ > 0) {
      intervals_.push_back(start - last_);
      if (quality_.AddFrameInterval((start - last_) / 1000.0) && ApplyDrawQuality() && run_)
        ApplyScreenSize(canvas_->DrawableSize());
    }
    work_.push_back(end - start);
    last_ = start;
    if (static_cast<int>(work_.size()) < kStatsEvery) return;
    std::printf("web: frames %lld: median %.1f ms between frames, %.1f ms of work\n", frames_, Median(intervals_),
                Median(work_));
    intervals_.clear();
    work_.clear();
  }

  std::unique_ptr<WebCanvas> canvas_;
  WebDrawQuality quality_{WebCanvas::DevicePixelRatio(), kFrameBudget};
  std::unique_ptr<WebInputMapper> input_;
  std::unique_ptr<LevelRun> run_;
  std::unique_ptr<RenderListBuilder> builder_;
  RenderList list_;
  std::shared_ptr<Autoplayer> bot_;
  std::unique_ptr<RunEvents> events_;  // &events: grabs, releases, stage reports, coins
  bool botDone_ = false;
  long long frames_ = 0;
  double last_ = 0;
  std::vector<double> intervals_, work_;
};

WebGame* game = nullptr;  // lives as long as the page

}  // namespace

}  // namespace rg::app

extern "C" {

/// Where the controls and the arm are on the page (see WebGame::ScreenLayout); "null"
/// before the game runs.
EMSCRIPTEN_KEEPALIVE const char* robogrip_screen_layout() {
  static std::string text;
  text = rg::app::game && rg::app::game->Running() ? rg::app::game->ScreenLayout() : "null";
  return text.c_str();
}

/// 1 while the game is paused, else 0 (also before it runs).
EMSCRIPTEN_KEEPALIVE int robogrip_is_paused() {
  return rg::app::game && rg::app::game->Running() && rg::app::game->IsPaused() ? 1 : 0;
}

/// Pauses (non-zero) or resumes (0) the game; nothing before the game runs.
EMSCRIPTEN_KEEPALIVE void robogrip_set_paused(int paused) {
  if (rg::app::game && rg::app::game->Running()) rg::app::game->SetPaused(paused != 0);
}

}  // extern "C"

int main() {
  using rg::app::game;
  game = new rg::app::WebGame();
  if (!game->Start()) return 1;
  emscripten_set_main_loop([] { game->Frame(); }, 0, 0);
  return 0;
}

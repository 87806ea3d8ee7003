#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <sstream>
#include <string>
#include <vector>

#include "fixtures/EngineFixture.h"
#include "level_flow/ControllerScene.h"
#include "platform/input/Input.h"
#include "platform/render/gl/RenderListBuilder.h"
#include "platform/services/Services.h"
#include "platform/widgets/Canvas.h"
#include "platform/widgets/Graphic.h"
#include "platform/widgets/Text.h"
#include "ui/ControllerUI.h"
#include "ui/DebugMode.h"
#include "ui/HudFonts.h"
#include "ui/HudLevel.h"
#include "ui/InteractButtonView.h"
#include "ui/TextTask.h"
#include "ui/UiTexts.h"

namespace rg::test {
namespace {

using Stage = ControllerScene::Stage;

struct Screen {
  const char* name;
  Vec2 pixels;
};
// The reference phone, a tall phone and a tablet, at their usual pixel sizes.
const Screen kScreens[] = {
    {"9:16", {1080, 1920}},
    {"9:19.5", {1080, 2340}},
    {"3:4", {1536, 2048}},
    {"9:16 small", {540, 960}},
};

bool Overlap(const Rect& a, const Rect& b) {
  constexpr float kTouching = 0.5f;  // rectangles that only share an edge do not overlap
  return std::min(a.max.x, b.max.x) - std::max(a.min.x, b.min.x) > kTouching &&
         std::min(a.max.y, b.max.y) - std::max(a.min.y, b.min.y) > kTouching;
}

std::string Describe(const Rect& r) {
  std::ostringstream s;
  s << "[" << r.min.x << ", " << r.min.y << " .. " << r.max.x << ", " << r.max.y << "]";
  return s.str();
}

// A widget that stretches over its whole parent is a layer (a dimmer, a touch area, an
// overlay), meant to lie under or over its siblings.
bool IsLayer(const RectTransform& rect) {
  return rect.anchorMin == Vec2(0, 0) && rect.anchorMax == Vec2(1, 1) && rect.sizeDelta.x >= 0 && rect.sizeDelta.y >= 0;
}

// `format` with its "{}" replaced by `count`.
std::string WithCount(std::string format, const std::string& count) {
  if (const std::size_t at = format.find("{}"); at != std::string::npos) format.replace(at, 2, count);
  return format;
}

bool ShowsSomething(const SceneNode& node) { return !node.GetComponentsInChildren<Graphic>().empty(); }

Rect Extent(const std::vector<GlyphQuad>& quads) {
  Rect e{{1e9f, 1e9f}, {-1e9f, -1e9f}};
  for (const auto& q : quads) {
    e.min = {std::min(e.min.x, q.min.x), std::min(e.min.y, q.min.y)};
    e.max = {std::max(e.max.x, q.max.x), std::max(e.max.y, q.max.y)};
  }
  return e;
}

class HudLayoutTest : public EngineFixture {
 protected:
  HudLayoutTest() {
    Services::Reset();
    StoredSettings::Instance().SetInt(DebugMode::kSettingKey, 1);  // every widget on show, the frame counter too
    app::RegisterAllTypes();
  }
  ~HudLayoutTest() override { Services::Reset(); }

  void SetScreen(Vec2 pixels) {
    Input::Queue().SetScreenSize(pixels);
    Canvas::SetScreenSize(pixels);
  }
  SceneNode& At(const char* path) {
    SceneNode* n = scene().Find(path);
    if (!n) throw std::runtime_error(std::string("no node ") + path);
    return *n;
  }

  /// Siblings that show something must not lie over each other, and none may leave the
  /// canvas; layers are left out.
  void ExpectNoOverlaps(const SceneNode& parent, const Rect& canvas, const std::string& path) {
    std::vector<std::pair<const SceneNode*, Rect>> placed;
    for (const auto& child : parent.Children()) {
      if (!child->ActiveInHierarchy()) continue;
      const std::string childPath = path + "/" + child->Name();
      auto* rect = child->GetComponent<RectTransform>();
      if (rect && !IsLayer(*rect) && ShowsSomething(*child)) {
        const Rect r = rect->WorldRect();
        const bool onScreen = Overlap(r, canvas);
        if (onScreen) {
          EXPECT_TRUE(r.min.x >= canvas.min.x - 0.5f && r.min.y >= canvas.min.y - 0.5f &&
                      r.max.x <= canvas.max.x + 0.5f && r.max.y <= canvas.max.y + 0.5f)
              << childPath << " " << Describe(r) << " leaves the screen " << Describe(canvas);
          for (const auto& [other, otherRect] : placed)
            EXPECT_FALSE(Overlap(r, otherRect)) << childPath << " " << Describe(r) << " covers " << path << "/"
                                                << other->Name() << " " << Describe(otherRect);
          placed.emplace_back(child.get(), r);
        }
      }
      ExpectNoOverlaps(*child, canvas, childPath);
    }
  }

  /// Every label drawn this frame shows all of its text inside its rectangle without
  /// breaking a word.
  void ExpectTextsFit(Vec2 pixels) {
    const HudFonts& fonts = HudFonts::Get();
    RenderListBuilder builder;
    RenderList list;
    builder.Build(scene(), static_cast<int>(pixels.x), static_cast<int>(pixels.y), list);
    for (const UiDraw& d : list.ui) {
      if (d.runs.empty()) continue;
      std::string text;
      for (const auto& run : d.runs) text += run.text;
      SCOPED_TRACE("\"" + text + "\" in " + Describe(d.rect));
      constexpr float kSlack = 1.0f;  // pixels of antialiased edge
      for (const GlyphQuad& q : LayoutText(d.runs, d.rect, d.text, *fonts.regular, fonts.bold.get()))
        ASSERT_TRUE(q.min.x >= d.rect.min.x - kSlack && q.max.x <= d.rect.max.x + kSlack &&
                    q.min.y >= d.rect.min.y - kSlack && q.max.y <= d.rect.max.y + kSlack)
            << "a glyph at " << Describe({q.min, q.max}) << " is clipped";
      // A word wider than the label would be split inside it.
      for (const auto& run : d.runs) {
        std::istringstream words(run.text);
        std::string word;
        TextLayoutOptions oneLine = d.text;
        oneLine.wrap = false;
        while (words >> word) {
          const Rect extent =
              Extent(LayoutText({{word, run.color, run.bold}}, d.rect, oneLine, *fonts.regular, fonts.bold.get()));
          EXPECT_LE(extent.Size().x, d.rect.Size().x + kSlack) << "the word \"" << word << "\" is split";
        }
      }
    }
  }

  void ExpectLaidOut(const Screen& screen, const std::string& view) {
    SCOPED_TRACE(std::string(screen.name) + ", " + view);
    Step(2);  // the canvases lay out after the updates; grids size their cells, then the cells' content follows
    for (Canvas* canvas : Canvas::InDrawOrder(scene()))
      ExpectNoOverlaps(canvas->Node(), {{0, 0}, canvas->Size()}, canvas->Node().Name());
    ExpectTextsFit(screen.pixels);
  }
};

TEST_F(HudLayoutTest, NoTextIsClippedOrCoveredAtPhoneAndTabletAspects) {
  if (!HudFonts::Get().Loaded()) GTEST_SKIP() << "the default fonts are not installed: " << HudFonts::Get().error;
  const TextTask tasks;
  for (const Screen& screen : kScreens) {
    SetScreen(screen.pixels);
    std::vector<std::string> errors = LoadSceneJson(kHudLevel);
    ASSERT_TRUE(errors.empty()) << errors[0];
    StepSeconds(2.0f);  // the first stage is in, its task shown, and the splash is gone
    auto& ui = *At("Hud").GetComponent<ControllerUI>();
    ui.SetCoins(INT_MAX);
    At("Hud/Fps").GetComponent<Text>()->SetText("999");
    Text& task = *At("Hud/TaskPanel/Label").GetComponent<Text>();
    for (const StageInfo& info : kStages)
      if (const std::string* text = tasks.TaskText(info.stage)) {
        task.SetText(*text);
        ExpectLaidOut(screen, "playing, task of stage " + std::string(info.name));
      }
    // Every caption the interact button can show, in both languages.
    Text& interact = *At("Hud/Interact/Caption").GetComponent<Text>();
    for (const std::string_view key : InteractButtonView::kCaptionKeys)
      for (UiTexts::Language language : {UiTexts::Language::Russian, UiTexts::Language::English}) {
        UiTexts::SetForced(language);
        interact.SetText(*UiTexts::Find(key));
        ExpectLaidOut(screen, "interact caption " + std::string(key));
      }
    // The guidance lines: every progress count at its widest and every reason a tap can be
    // refused, in both languages.
    At("Hud/TaskPanel/Progress").SetActive(true);
    At("Hud/TapReason/Line").SetActive(true);
    Text& progress = *At("Hud/TaskPanel/Progress/Label").GetComponent<Text>();
    Text& reason = *At("Hud/TapReason/Line/Label").GetComponent<Text>();
    for (UiTexts::Language language : {UiTexts::Language::Russian, UiTexts::Language::English}) {
      UiTexts::SetForced(language);
      for (const UiTexts::Entry& entry : UiTexts::All()) {
        const std::string key(entry.key);
        const std::string* text = UiTexts::Find(key);
        if (key.rfind("progress.", 0) == 0) {
          // The filling's line carries the soft balls too.
          std::string line = WithCount(*text, "10/10");
          if (key == "progress.items") line += "  " + WithCount(*UiTexts::Find("progress.softBalls"), "10/10");
          progress.SetText(line);
          ExpectLaidOut(screen, "progress " + key);
        } else if (key.rfind("why.", 0) == 0) {
          reason.SetText(*text);
          ExpectLaidOut(screen, "reason " + key);
        }
      }
    }
    UiTexts::SetForced(std::nullopt);
    At("Hud/TaskPanel/Progress").SetActive(false);
    At("Hud/TapReason/Line").SetActive(false);

    ui.openMenu->Click();
    ExpectLaidOut(screen, "level menu");
    ui.CanvasMenu()->SetActive(false);

    At("Hud/ViewComplete").SetActive(true);
    Tweens::KillAll(false);  // the banner holds each scale below
    for (float scale : {0.5f, 0.75f, 1.0f}) {
      At("Hud/ViewComplete/Great").SetLocalScale({scale, scale, scale});
      ExpectLaidOut(screen, "completion view, banner at " + std::to_string(scale));
    }
  }
}

}  // namespace
}  // namespace rg::test

#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/input/PointerEvents.h"
#include "platform/math/Rgba.h"
#include "platform/math/Vec2.h"
#include "platform/render/gl/UiDraw.h"
#include "platform/scene/Component.h"
#include "platform/widgets/RectTransform.h"

namespace rg {

class GridLayout;
class Scene;

/// The screen that canvases lay out for, in pixels (see `Canvas::Use`).
struct CanvasScreen {
  Vec2 pixels{1080, 1920};
};

/// The root of an interface: lays out its widgets at the reference resolution, scaled to
/// the screen so that the reference rectangle always fits, and hit-tests them for pointer
/// events. Canvas units are world units of the canvas's nodes, origin at the bottom-left.
class Canvas : public Component, public IUiRaycaster, public IUiDrawSource {
 public:
  /// Lays out while the game is paused too (a pause overlay or menu opened then).
  Canvas() { RunWhilePaused(); }
  /// Puts the canvas node where canvas units equal world coordinates.
  void Awake() override;
  /// Registers with the scene's event system for pointer hit tests.
  void OnEnable() override;
  void OnDisable() override;
  /// Keeps anchored widgets in place after a screen change and rebuilds grid layouts, when
  /// the screen, the widget hierarchy or a rectangle or grid setting changed.
  void LateUpdate() override;

  /// Runs the layout pass now.
  void Layout();
  /// Width and height in canvas units: the reference resolution widened to the screen's aspect.
  Vec2 Size() const;
  /// Screen pixels per canvas unit.
  float ScaleFactor() const;
  /// The topmost widget of this canvas under a screen point, or null.
  SceneNode* RaycastUi(Vec2 screenPosition) override;
  int SortOrder() const override { return sortingOrder; }
  /// The topmost widget of this canvas under a point in canvas units, or null.
  SceneNode* RaycastCanvas(Vec2 canvasPoint) const;
  /// Appends this canvas's visible widgets in drawing order, scaled from canvas units to pixels.
  void AppendUiDraws(std::vector<UiDraw>& out) const override;

  /// Every active canvas of the scene in drawing order (sorting order, then hierarchy order).
  static std::vector<Canvas*> InDrawOrder(const Scene& scene);
  /// Size of the screen in pixels; headless runs keep the reference resolution.
  static void SetScreenSize(Vec2 pixels);
  static Vec2 ScreenSize();
  /// The screen canvases lay out for; each engine keeps its own and makes it current.
  using Screen = CanvasScreen;
  /// Makes `screen` the one canvases lay out for; null returns to the screen of no engine.
  static void Use(Screen* screen) { screen_ = screen ? screen : &unownedScreen_; }

  Vec2 referenceResolution{1080, 1920};
  /// Canvases with a higher order are drawn above and hit first.
  int sortingOrder = 0;

 private:
  /// The widgets under this canvas, found again only when the scene's structure changed.
  void RefreshWidgets();
  /// Everything the layout pass reads, folded into one number.
  std::uint64_t LayoutInputs() const;

  static inline Screen unownedScreen_;
  static inline Screen* screen_ = &unownedScreen_;
  std::vector<RectTransform*> rects_;  // every one under the canvas, active or not
  std::vector<GridLayout*> grids_;
  std::uint64_t widgetsVersion_ = UINT64_MAX;
  std::uint64_t laidOutInputs_ = 0;
  bool laidOut_ = false;
};

}  // namespace rg

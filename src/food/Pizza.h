#pragma once
#include <vector>

#include "level_flow/IChangeStateLevelListener.h"
#include "platform/core/Ref.h"
#include "platform/scene/Component.h"

namespace rg {

class GratedObject;
class ToastedFoodObject;

/// A pizza: a toasted base with toasted toppings beside it. When the pizza is to be baked it
/// gathers the toppings under its base, counts them as the burner finishes them, sinks each
/// finished one a little, melts the grated cheese on it at every step of the base, and
/// completes the stage once every part of it is toasted.
class Pizza : public Component, public IChangeStateLevelListener {
 public:
  using Stage = ControllerScene::Stage;

  /// How far a finished topping sinks into the base, and in how long.
  static constexpr float kSink = 0.005f;
  static constexpr float kSinkSeconds = 0.5f;
  /// How much a cheese shred sinks and shrinks (in each axis of its scale) per step of the
  /// base, and in how long.
  static constexpr float kMeltSink = 0.005f;
  static constexpr float kMeltShrink = 0.1f;
  static constexpr float kMeltSeconds = 0.1f;

  /// Listens to the stage changes of its node and takes the base on its own node, unless
  /// the level names one.
  void Awake() override;
  /// Logs every change; on the baking stage gathers the toppings (once).
  void OnChangeStateLevel(Stage stage, bool isStrictRecipe) override;

  /// The toasted objects below the pizza's parent (the base among them); what the pizza
  /// gathers when it is baked.
  std::vector<ToastedFoodObject*> Parts() const;
  /// The grated cheese gathered when the pizza was baked.
  const std::vector<Ref<GratedObject>>& GratedObjects() const { return gratedObjects_; }

  int NumToastedFoodObjects() const { return numToastedFoodObjects_; }

  /// The base; by default the toasted food on the pizza's own node.
  Ref<ToastedFoodObject> pizzaToastObject;

 private:
  void Gather();
  void OnChildToasted(ToastedFoodObject& child);
  /// One step of the base: the cheese sinks and shrinks a little.
  void Melt();
  /// The node below which the pizza's parts lie: its parent, or itself at a scene's root.
  const SceneNode& Root() const;

  int numToastedFoodObjects_ = 0;
  int countToastedFoodObjects_ = 0;
  bool gathered_ = false;
  std::vector<Ref<GratedObject>> gratedObjects_;
};

}  // namespace rg

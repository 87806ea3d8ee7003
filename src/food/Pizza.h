#pragma once
#include <vector>

#include "level_flow/IChangeStateLevelListener.h"
#include "platform/core/Ref.h"
#include "platform/math/Vec3.h"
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
  /// How far a cheese shred settles into the base over the whole bake, and how long each
  /// step's melt takes.
  static constexpr float kMeltSink = 0.001f;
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
  /// A cheese shred's scale once melted, as a multiple of its scale when baking began in
  /// each axis: flatter and wider, so the cheese stays on the baked pizza as a melted layer.
  Vec3 meltedScale{1.5f, 0.4f, 1.5f};

 private:
  void Gather();
  void OnChildToasted(ToastedFoodObject& child);
  /// One step of the base: the cheese goes a step further toward its melted shape, which it
  /// reaches at the base's last step.
  void Melt();
  /// The node below which the pizza's parts lie: its parent, or itself at a scene's root.
  const SceneNode& Root() const;

  int numToastedFoodObjects_ = 0;
  int countToastedFoodObjects_ = 0;
  bool gathered_ = false;
  std::vector<Ref<GratedObject>> gratedObjects_;
  // Each gathered shred's scale and height when baking began, in the order of `gratedObjects_`.
  std::vector<Vec3> shredScales_;
  std::vector<float> shredHeights_;
  int meltSteps_ = 0;
};

}  // namespace rg

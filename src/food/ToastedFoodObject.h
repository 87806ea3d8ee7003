#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "food/FoodObject.h"

namespace rg {

class Material;

/// A food the burner toasts step by step (a cutlet, a pizza and its toppings): each step
/// fades one material of its renderer's list, a raw-looking top whose opacity falls (or, in
/// the reverse variant, a toasted overlay whose opacity rises). When the fade is done the
/// food is toasted and reports that once.
class ToastedFoodObject : public FoodObject {
 public:
  /// The food step, then the node onto "PackObject", where the burner's flame finds food.
  void OnAwake() override;
  /// One toasting step; nothing once toasted.
  void Toast();

  bool IsToasted() const { return isToasted; }

  /// Called on completion instead of the stage report (the pizza counts its toppings).
  std::function<void(ToastedFoodObject&)> OnComplete;
  /// Called after every step that changed the opacity.
  std::function<void()> OnToast;

  int numMaterial = 0;
  bool revers = false;
  int numOfDegreesToasting = 10;

 private:
  void Complete(std::vector<std::shared_ptr<Material>>& materials);
  /// Writes `materials` to the renderer and lets the outline put its passes back after them.
  void Assign(std::vector<std::shared_ptr<Material>> materials);

  bool isToasted = false;
  int stepsToasted_ = 0;
};

}  // namespace rg

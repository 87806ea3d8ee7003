/*
 * Runs the baking of a pizza through callbacks. The first change to the baking stage records the
 * cheese shreds and hooks into the toasted parts. From then on a step of the base melts the cheese
 * further, and a finished part raises a counter. When the counter equals the number gathered, the
 * stage is reported through the base.
 */
#include "food/Pizza.h"

#include <algorithm>
#include <string>

#include "food/GratedObject.h"
#include "food/ToastedFoodObject.h"
#include "level_flow/ChangeStateLevelUtils.h"
#include "platform/core/Log.h"
#include "platform/physics/RigidBody.h"
#include "platform/scene/SceneNode.h"
#include "platform/tween/Tweens.h"

namespace rg {

void Pizza::Awake() {
  ChangeStateLevelUtils::AddChangeStateLevelListener(Node(), this);
  if (!pizzaToastObject) pizzaToastObject = Node().GetComponent<ToastedFoodObject>();
}

void Pizza::OnChangeStateLevel(Stage stage, bool) {
  Log::Info("ChangeStateLevel");
  if (stage != Stage::FryPizza) return;
  // A recipe that bakes twice must not count the toppings twice: the second count could
  // never be reached.
  if (gathered_) return;
  gathered_ = true;
  Gather();
}

const SceneNode& Pizza::Root() const { return Node().Parent() ? *Node().Parent() : Node(); }

std::vector<ToastedFoodObject*> Pizza::Parts() const { return Root().GetComponentsInChildren<ToastedFoodObject>(); }

void Pizza::Gather() {
  // The callbacks hold a Ref, so a part that outlives the pizza finds it empty and skips the call.
  const Ref<Pizza> self(this);
  for (GratedObject* shred : Root().GetComponentsInChildren<GratedObject>()) {
    gratedObjects_.emplace_back(shred);
    shredScales_.push_back(shred->Node().LocalScale());
    shredHeights_.push_back(shred->Node().Position().y);
  }
  for (ToastedFoodObject* part : Parts()) {
    ++numToastedFoodObjects_;
    // The base is the pizza's own node; only the toppings move under it.
    if (&part->Node() != &Node()) part->Node().SetParent(&Node(), true);
    // Chained rather than replaced: a handler set earlier still runs, and runs first.
    part->OnComplete = [self, previous = part->OnComplete](ToastedFoodObject& done) {
      if (previous) previous(done);
      if (self) self->OnChildToasted(done);
    };
    if (part == pizzaToastObject.get())
      part->OnToast = [self, previous = part->OnToast] {
        if (previous) previous();
        if (self) self->Melt();
      };
  }
}

void Pizza::OnChildToasted(ToastedFoodObject& child) {
  ++countToastedFoodObjects_;
  Log::Info(std::to_string(countToastedFoodObjects_) + " из " + std::to_string(numToastedFoodObjects_));
  if (auto* body = child.Node().GetComponent<RigidBody>()) body->SetKinematic(true);
  Tweens::Move(&child.Node(), child.Node().Position() + Vec3{0, -kSink, 0}, kSinkSeconds);
  // A base among the parts counts too: with three toppings, the fourth finish reports the stage,
  // whichever part comes last.
  if (countToastedFoodObjects_ != numToastedFoodObjects_ || !pizzaToastObject) return;
  if (const auto& report = pizzaToastObject->StageComplete()) report(Stage::FryPizza, *pizzaToastObject, {});
}

void Pizza::Melt() {
  const int steps = pizzaToastObject ? std::max(1, pizzaToastObject->numOfDegreesToasting) : 1;
  meltSteps_ = std::min(meltSteps_ + 1, steps);
  const float melted = static_cast<float>(meltSteps_) / static_cast<float>(steps);
  // At step 2 of 4, `melted` is 0.5: the default scale gives (1.25, 0.7, 1.25) and the shred lies
  // 0.0005 lower.
  const Vec3 shape = Vec3::Lerp(Vec3::One(), meltedScale, melted);
  for (std::size_t i = 0; i < gratedObjects_.size(); ++i) {
    GratedObject* shred = gratedObjects_[i].get();
    if (!shred) continue;
    if (RigidBody* body = shred->Rigidbody()) body->SetKinematic(true);
    SceneNode& node = shred->Node();
    const Vec3 at = node.Position();
    // Height and scale are worked out from the values at the start of baking, so steps do not
    // compound even if a tween is cut short.
    Tweens::Move(&node, Vec3(at.x, shredHeights_[i] - kMeltSink * melted, at.z), kMeltSeconds);
    Tweens::Scale(&node, Vec3::Scale(shredScales_[i], shape), kMeltSeconds);
  }
}

}  // namespace rg

/*
 * Drives a toasting food through its opacity steps, first by calling it directly and then through
 * the gripper's burner, and checks what gets reported. A test builds a food, puts it into one of
 * the registry's lists and switches the registry to the matching frying stage; the burner tests
 * switch the gripper to that stage as well. Callbacks on the food, the stage recorder, the log and
 * the renderer's materials then show the outcome. Tests that loop build a new food and a new
 * registry on each pass.
 */
#include <gmock/gmock.h>

#include <cmath>
#include <string>

#include "food/FoodRig.h"
#include "food/ToastedFoodObject.h"
#include "platform/render/Material.h"
#include "platform/render/Outline.h"

namespace rg::test {
namespace {

// Toasted foods with a toasted-looking base material and a raw top (or a toasted overlay)
// drawn over it, registered for `FryCutlet`.
class ToastingTest : public FoodRig {
 protected:
  ToastedFoodObject* MakeToasted(const char* name, Vec3 at, bool reverse = false) {
    auto n = Detached(name);
    n->SetLocalPosition(at);
    RigidBody& body = n->AddComponent<RigidBody>();
    body.SetKinematic(true);
    body.SetUseGravity(false);
    n->AddComponent<BoxCollider>().SetSize({0.1f, 0.02f, 0.1f});
    n->AddComponent<MeshFilter>().mesh.primitive = PrimitiveMesh::Cylinder;
    auto& renderer = n->AddComponent<MeshRenderer>();
    // The top starts at the opposite end from where toasting takes it: a raw top goes from alpha 1
    // to 0, an overlay from 0 to 1, in both cases by a tenth per step.
    auto top = Material::Create(reverse ? "toasted overlay" : "raw", {0.9f, 0.5f, 0.5f, reverse ? 0.0f : 1.0f});
    top->transparent = true;
    // The order matters: index 1 is the top, which `numMaterial` selects and `Opacity` reads,
    // while the base at index 0 must keep its alpha.
    renderer.sharedMaterials = {Material::Create("toasted", {0.4f, 0.2f, 0.1f, 1}), top};
    n->AddComponent<Outline>();
    n->CreateChild("Hint").AddComponent<PointHint>();
    auto* food = &n->AddComponent<ToastedFoodObject>();
    food->numMaterial = 1;
    food->revers = reverse;
    // The node is given away here, so `food` is a borrowed pointer that must not be used after its
    // node is destroyed.
    Wake(scene(), std::move(n));
    Step(1, kDt);
    return food;
  }

  float Opacity(ToastedFoodObject& food) { return food.meshRenderer()->Materials()[1]->color.a; }

  int CountLog(const std::string& line) {
    int n = 0;
    // Compares whole lines, not parts of them; a match adds 1 and anything else 0.
    for (const LogLine& l : log.Lines()) n += l.text == line;
    return n;
  }
};

TEST_F(ToastingTest, AToastedFoodFadesTenStepsCompletesOnTheEleventhAndReportsOnce) {
  for (bool reverse : {false, true}) {
    SCOPED_TRACE(reverse ? "reverse: the toasted overlay grows opaque" : "normal: the raw top fades");
    // Both passes expect exactly one "StageComplete", so the first pass's line must not be counted
    // in the second.
    log.Clear();
    ToastedFoodObject* cutlet = MakeToasted("Cutlet", {0, 0.5f, 0}, reverse);
    MakeRegistry([&](ControllerFoodObjects& r) { r.toastedCutlets = {cutlet}; });
    registry->OnChangeStateLevel(Stage::FryCutlet, true);
    for (int step = 1; step <= 10; ++step) cutlet->Toast();
    // Ten additions of a tenth gather rounding error in a float, hence a tolerance instead of an
    // exact 0 or 1.
    EXPECT_NEAR(Opacity(*cutlet), reverse ? 1.0f : 0.0f, 1e-4f);
    EXPECT_FALSE(cutlet->IsToasted());
    EXPECT_TRUE(recorder->completed.empty());
    cutlet->Toast();
    EXPECT_TRUE(cutlet->IsToasted());
    // Sixteen calls in all by now; those after the eleventh must not report the stage again.
    for (int step = 0; step < 5; ++step) cutlet->Toast();
    EXPECT_EQ(recorder->completed, std::vector<Stage>{Stage::FryCutlet});
    EXPECT_EQ(CountLog("StageComplete"), 1);
    // The list has to exist and be empty, which is not the same as a stage without a list; the
    // next line also dereferences it.
    ASSERT_NE(registry->FoodsOf(Stage::FryCutlet), nullptr);
    EXPECT_TRUE(registry->FoodsOf(Stage::FryCutlet)->empty()) << "a fried cutlet leaves the table";
  }
}

TEST_F(ToastingTest, ACompletionHandlerTakesThePlaceOfTheStageReport) {
  ToastedFoodObject* topping = MakeToasted("Topping", {0, 0.5f, 0});
  MakeRegistry([&](ControllerFoodObjects& r) { r.toastedPizza = {topping}; });
  registry->OnChangeStateLevel(Stage::FryPizza, true);
  int toasts = 0, completions = 0;
  topping->OnToast = [&] { ++toasts; };
  topping->OnComplete = [&](ToastedFoodObject& done) { completions += &done == topping; };
  // Calls 1 to 10 change the opacity, call 11 completes, and calls 12 to 15 must trigger neither
  // callback.
  for (int step = 0; step < 15; ++step) topping->Toast();
  EXPECT_EQ(toasts, 10) << "the completing step changes no opacity";
  EXPECT_EQ(completions, 1);
  EXPECT_TRUE(recorder->completed.empty());
}

TEST_F(ToastingTest, TheOutlinesPassesAreNeitherFadedNorDoubled) {
  ToastedFoodObject* cutlet = MakeToasted("Cutlet", {0, 0.5f, 0});
  MakeRegistry([&](ControllerFoodObjects& r) { r.toastedCutlets = {cutlet}; });
  registry->OnChangeStateLevel(Stage::FryCutlet, true);  // the hint and its outline are on
  auto* outline = cutlet->Node().GetComponent<Outline>();
  // Read before toasting, so that a step which wrongly faded the outline's pass would show up as a
  // difference.
  const float fillAlpha = outline->FillMaterial()->color.a;
  for (int step = 0; step < 3; ++step) cutlet->Toast();
  const auto& list = cutlet->meshRenderer()->sharedMaterials;
  ASSERT_EQ(list.size(), 4u) << "two own materials, then the outline's mask and fill once each";
  EXPECT_EQ(list[2], outline->MaskMaterial());
  EXPECT_EQ(list[3], outline->FillMaterial());
  EXPECT_FLOAT_EQ(outline->FillMaterial()->color.a, fillAlpha);
  EXPECT_NEAR(list[1]->color.a, 0.7f, 1e-5f);
  EXPECT_FLOAT_EQ(list[0]->color.a, 1.0f);
}

// The burner of an idle empty gripper in a frying stage casts every eleventh frame from
// the gripper downward. The cast finds only what it runs into: a food it starts inside is
// never toasted, so the gripper must hover more than `radiusFire` above the food.
TEST_F(ToastingTest, TheBurnerToastsOnTheTwelfthFrameAndEveryEleventhOnlyFoodBelowItsReach) {
  struct Case {
    const char* what;
    float depth;  // how far below the gripper the food's centre lies
    // Casts fall on frames 12, 23 and 34, so a food within reach is toasted three times in 34
    // frames.
    int toastsIn34Frames;
  };
  for (const Case& c : {Case{"below the cast's reach", 0.35f, 3}, Case{"inside the cast's sphere", 0.15f, 0}}) {
    SCOPED_TRACE(c.what);
    ToastedFoodObject* cutlet = MakeToasted("Cutlet", gripPoint->Node().Position() - Vec3(0, c.depth, 0));
    MakeRegistry([&](ControllerFoodObjects& r) { r.toastedCutlets = {cutlet}; });
    registry->OnChangeStateLevel(Stage::FryCutlet, true);
    // The registry and the gripper learn of the stage separately: one call puts the foods in play,
    // the other starts the burner.
    gripPoint->OnChangeStateLevel(Stage::FryCutlet, true);
    int toasts = 0;
    cutlet->OnToast = [&] { ++toasts; };
    Step(34, kDt);
    EXPECT_EQ(toasts, c.toastsIn34Frames);
    EXPECT_EQ(gripPoint->CurrentObject(), nullptr) << "the gripper's trigger never reached the food";
    // `OnToast` refers to this pass's `toasts`, so the food has to go before the pass ends, and
    // before another one is placed under the gripper.
    Destroy(&cutlet->Node());
    Step(1, kDt);
  }
}

TEST_F(ToastingTest, TheBurnerToastsAsOftenASecondAtAnyFrameRate) {
  // Two seconds under the burner at 60 fps: the twelfth frame, then every eleventh.
  constexpr int kToastsAt60 = 10;
  for (float dt : {1.0f / 20.0f, 1.0f / 30.0f, 1.0f / 60.0f, 1.0f / 120.0f}) {
    SCOPED_TRACE("dt " + std::to_string(dt));
    ToastedFoodObject* cutlet = MakeToasted("Cutlet", gripPoint->Node().Position() - Vec3(0, 0.35f, 0));
    MakeRegistry([&](ControllerFoodObjects& r) { r.toastedCutlets = {cutlet}; });
    registry->OnChangeStateLevel(Stage::FryCutlet, true);
    gripPoint->OnChangeStateLevel(Stage::FryCutlet, true);
    int toasts = 0;
    cutlet->OnToast = [&] { ++toasts; };
    // Gives 40, 60, 120 and 240 frames. Rounding guards against a quotient just below a whole
    // number, which a plain cast would cut by one frame.
    Step(static_cast<int>(std::lround(2.0f / dt)), dt);
    // At 60 fps the casts fall on frames 12, 23 and so on up to 111 of 120, which makes ten. The
    // slack of one covers coarse frames and a burner count carried over from the pass before.
    EXPECT_NEAR(toasts, kToastsAt60, 1);
    gripPoint->OnChangeStateLevel(Stage::Finish, true);
    Destroy(&cutlet->Node());
    Step(1, kDt);
  }
}

}  // namespace
}  // namespace rg::test

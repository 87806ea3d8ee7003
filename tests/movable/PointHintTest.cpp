/*
 * Drives an outline's width and colour through a hint component, stepping physics by hand and
 * reading the outline back after each change. The fixture puts both on one small object, and each
 * test then calls activate, select, grab, unselect or deactivate in a set order. Widths are
 * compared with the pulse's pace of 0.2 per step, so step counts translate directly into expected
 * values.
 */
#include <vector>

#include "fixtures/EngineFixture.h"
#include "hand/Staging.h"
#include "movable/PointHint.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Outline.h"
#include "platform/widgets/UiCall.h"

namespace rg::test {
namespace {

constexpr Rgba kStandard{0.2f, 0.4f, 0.6f, 1.0f};
constexpr Rgba kSelect{1.0f, 0.0f, 0.0f, 1.0f};

// An object with an outline and a hint marker below it; physics steps of 0.02 s each.
class PointHintTest : public EngineFixture {
 protected:
  PointHintTest() {
    auto root = Detached("Object");
    outline = &root->AddComponent<Outline>();
    outline->SetColor(kStandard);
    // The hint sits on a child node, so hiding its node leaves the outline's own node active.
    hint = &root->CreateChild("Hint").AddComponent<PointHint>();
    Wake(scene(), std::move(root));
  }
  void PhysicsSteps(int n) { Step(n, 0.02f); }

  Outline* outline = nullptr;
  PointHint* hint = nullptr;
};

TEST_F(PointHintTest, NeverActivatedHintEndsHiddenAfterSelectAndUnselect) {
  EXPECT_EQ(hint->GetState(), PointHint::State::None);
  hint->Selected(kSelect);
  EXPECT_FLOAT_EQ(outline->Width(), 4.0f);
  EXPECT_EQ(outline->Color(), kSelect);
  hint->Unselected();
  // Unselecting does not return to None: a hint that was never activated lands in Deactivate, with
  // its node hidden.
  EXPECT_EQ(hint->GetState(), PointHint::State::Deactivate);
  EXPECT_FALSE(hint->Node().ActiveSelf());
  EXPECT_EQ(outline->Color(), kStandard);
  EXPECT_FLOAT_EQ(outline->Width(), 0.0f);
}

TEST_F(PointHintTest, PulseSweepsBetweenOneAndEight) {
  hint->Activate();
  std::vector<float> widths;
  for (int i = 0; i < 80; ++i) {
    PhysicsSteps(1);
    widths.push_back(outline->Width());
  }
  EXPECT_NEAR(widths[0], 1.2f, 1e-4f);  // a new hint starts from 0
  EXPECT_NEAR(widths[1], 1.4f, 1e-4f);
  float highest = 0, lowest = 100;
  int turn = -1;
  for (std::size_t i = 0; i < widths.size(); ++i) {
    highest = std::max(highest, widths[i]);
    // Only the first drop is recorded, as the index of the first width smaller than the one before
    // it.
    if (turn < 0 && i > 0 && widths[i] < widths[i - 1]) turn = static_cast<int>(i);
    // Lows count only from the turn on; otherwise the opening 1.2 would be taken as the bottom of
    // the sweep.
    if (turn >= 0) lowest = std::min(lowest, widths[i]);
  }
  // The width passes each limit by up to one step before turning, hence 8.2 above and 0.8 below.
  EXPECT_GT(highest, 8.0f);
  EXPECT_LT(highest, 8.2f + 1e-4f);
  EXPECT_LT(lowest, 1.0f);
  EXPECT_GT(lowest, 0.8f - 1e-4f);
  EXPECT_NEAR(turn, 35, 1);  // one sweep up takes about 35 steps
}

TEST_F(PointHintTest, SelectionFreezesThePulseAndUnselectResumesIt) {
  hint->Activate();
  PhysicsSteps(5);
  const float reached = outline->Width();
  hint->Selected(kSelect);
  PhysicsSteps(3);
  EXPECT_FLOAT_EQ(outline->Width(), 4.0f);
  EXPECT_EQ(outline->Color(), kSelect);
  hint->Unselected();
  EXPECT_EQ(outline->Color(), kStandard);
  PhysicsSteps(1);
  // Five steps reach 2.0, and the next step after unselecting gives 2.2. Had the pulse run on
  // during the three selected steps, it would be 2.8.
  EXPECT_NEAR(outline->Width(), reached + 0.2f, 1e-4f);
  EXPECT_EQ(hint->GetState(), PointHint::State::Activate);
}

TEST_F(PointHintTest, GrabbedHidesTheOutlineButKeepsNodeAndState) {
  hint->Activate();
  PhysicsSteps(4);
  const float reached = outline->Width();
  hint->OnGrabed();
  PhysicsSteps(3);
  EXPECT_FLOAT_EQ(outline->Width(), 0.0f);
  EXPECT_TRUE(hint->Node().ActiveSelf());
  EXPECT_EQ(hint->GetState(), PointHint::State::Activate);
  // Unselecting also ends the grabbed state, without any earlier selection, and the pulse goes on
  // from the width it had reached.
  hint->Unselected();
  PhysicsSteps(1);
  EXPECT_NEAR(outline->Width(), reached + 0.2f, 1e-4f);
}

TEST_F(PointHintTest, DeactivateHidesNodeAndStopsThePulse) {
  hint->Activate();
  PhysicsSteps(3);
  hint->Deactivate();
  PhysicsSteps(3);
  EXPECT_FALSE(hint->Node().ActiveSelf());
  EXPECT_FLOAT_EQ(outline->Width(), 0.0f);
  hint->Activate();
  EXPECT_TRUE(hint->Node().ActiveSelf());
  EXPECT_EQ(outline->Color(), kStandard);
}

TEST_F(PointHintTest, ALevelEventPutsTheOutlineBackAfterTheMaterialsWereReplaced) {
  MeshRenderer& renderer = outline->Node().AddComponent<MeshRenderer>();
  const std::shared_ptr<Material> painted = Material::Create("painted");
  renderer.SetMaterials({painted});
  ASSERT_EQ(renderer.sharedMaterials.size(), 1u);
  app::RegisterAllTypes();
  UiCall{hint, "UpdateOutline"}.Invoke();
  // Asserted rather than expected, because the lines below index entries 1 and 2.
  ASSERT_EQ(renderer.sharedMaterials.size(), 3u);
  EXPECT_EQ(renderer.sharedMaterials[1], outline->MaskMaterial());
  EXPECT_EQ(renderer.sharedMaterials[2], outline->FillMaterial());
}

}  // namespace
}  // namespace rg::test

/*
 * Loads small JSON scenes and checks how stacks of sliced food behave in them: which stack of a
 * group can be touched, how the slices in one stack are ordered, and that a stack with no slices
 * is refused. LoadSceneJson returns the load errors as texts, so the tests that expect a good
 * scene compare its result with an empty vector before they step the engine and look anything up.
 */
#include <gtest/gtest.h>

#include <string>

#include "fixtures/EngineFixture.h"
#include "food/GroupPreparedStackFoods.h"
#include "food/StackPreparedFoodObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"

namespace rg::test {
namespace {

class StackedFoodTest : public EngineFixture {
 protected:
  // A group of the given type holding a cutlet and then two stacks of the shipped template.
  std::string GroupScene(const std::string& groupType) {
    // The quotes around the type name belong to the two raw literals, so groupType is passed bare.
    return R"({"nodes": [{"id": "group", "name": "Group", "components": [{"type": ")" + groupType + R"("}],
      "children": [
        {"template": "templates/cutlet.json", "id": "cutlet"},
        {"template": "templates/salami_stack.json", "id": "first", "position": [0, 0, 0.1]},
        {"template": "templates/salami_stack.json", "id": "second", "position": [0, 0, -0.1]}]}]})";
  }
  StackPreparedFoodObject* Stack(int index) {
    // Relies on the search returning stacks in scene order, so that 0 is "first" and 1 is
    // "second".
    return scene().FindObjectsOfType<StackPreparedFoodObject>().at(static_cast<std::size_t>(index));
  }
};

TEST_F(StackedFoodTest, BothStackGroupsLetOnlyTheLastStackBeTouchedUntilItIsGrabbed) {
  // Both spellings of the type must load and yield a component that can be found as
  // GroupPreparedFoods.
  for (const char* type :
       {"Scripts.PackObjects.Food.GroupPreparedStackFoods", "_Scripts.PackObjects.Food.GroupPreparedStackFoods"}) {
    SCOPED_TRACE(type);
    ASSERT_EQ(LoadSceneJson(GroupScene(type)), std::vector<std::string>{});
    Step(1);
    StackPreparedFoodObject* first = Stack(0);
    StackPreparedFoodObject* second = Stack(1);
    auto* group = scene().FindFirstObjectOfType<GroupPreparedFoods>();
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->FoodObjects().size(), 2u) << "the cutlet is no member of a stack group";
    EXPECT_FALSE(first->GetCollider()->Enabled());
    EXPECT_TRUE(second->GetCollider()->Enabled());
    // Taking out the second of two members leaves the first as the last one, which is what enables
    // its collider.
    group->RemoveFoodObject(*second);
    EXPECT_TRUE(first->GetCollider()->Enabled());
    EXPECT_TRUE(second->GetCollider()->Enabled()) << "the grabbed stack keeps its collider";
  }
}

TEST_F(StackedFoodTest, AStackHoldsEveryBodyBelowItsOwnBottomSliceLast) {
  ASSERT_EQ(LoadSceneJson(R"({"nodes": [{"template": "templates/salami_stack.json"}]})"), std::vector<std::string>{});
  Step(1);
  StackPreparedFoodObject* stack = Stack(0);
  // Stops here on a wrong count, since an empty list would let the loop below pass without
  // comparing anything; five slices give four neighbouring pairs.
  ASSERT_EQ(stack->preparedFoods_.size(), 5u);
  // The last one drops first: it is the lowest, so it falls clear of the others.
  for (std::size_t i = 1; i < stack->preparedFoods_.size(); ++i)
    EXPECT_LT(stack->preparedFoods_[i]->Node().LocalPosition().y,
              stack->preparedFoods_[i - 1]->Node().LocalPosition().y);
}

TEST_F(StackedFoodTest, AStackWithoutSlicesIsALoadErrorNamingTheStack) {
  const std::vector<std::string> errors = LoadSceneJson(R"({"nodes": [{"name": "Stack",
    "components": [{"type": "RigidBody"}, {"type": "BoxCollider"}, {"type": "StackPreparedFoodObject"}]}]})");
  // Exactly one error also makes errors[0] below valid to read.
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("<json>"), std::string::npos) << errors[0];
  EXPECT_NE(errors[0].find("at least one slice"), std::string::npos) << errors[0];
}

}  // namespace
}  // namespace rg::test

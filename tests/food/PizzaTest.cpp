#include <gmock/gmock.h>

#include <string>

#include "food/FoodRig.h"
#include "food/GratedObject.h"
#include "food/Pizza.h"
#include "food/ToastedFoodObject.h"
#include "platform/render/Material.h"

namespace rg::test {
namespace {

// A plate with a pizza base on it and loose toppings beside the base, all of them below the
// plate, the base registered for `FryPizza`.
class PizzaTest : public FoodRig {
 protected:
  // A toasted food below `parent` with a toasted base material and a raw top over it.
  static ToastedFoodObject& AddToasted(SceneNode& parent, const char* name, Vec3 at, bool kinematic) {
    SceneNode& n = parent.CreateChild(name);
    n.SetLocalPosition(at);
    RigidBody& body = n.AddComponent<RigidBody>();
    body.SetKinematic(kinematic);
    body.SetUseGravity(false);
    n.AddComponent<BoxCollider>().SetSize({0.03f, 0.01f, 0.03f});
    n.AddComponent<MeshFilter>().mesh.primitive = PrimitiveMesh::Cylinder;
    auto top = Material::Create("raw", {0.9f, 0.8f, 0.6f, 1.0f});
    top->transparent = true;
    n.AddComponent<MeshRenderer>().sharedMaterials = {Material::Create("toasted", {0.7f, 0.4f, 0.2f, 1}), top};
    auto& food = n.AddComponent<ToastedFoodObject>();
    food.numMaterial = 1;
    return food;
  }

  void MakePizza(int toppings, int shreds = 0) {
    auto plate = Detached("Plate");
    this->shreds.clear();
    for (int i = 0; i < shreds; ++i) {
      SceneNode& shred = plate->CreateChild("Shred" + std::to_string(i));
      shred.SetLocalPosition({-0.05f * (i + 1), 0.82f, 0});
      shred.AddComponent<RigidBody>().SetUseGravity(false);
      shred.AddComponent<BoxCollider>().SetSize({0.01f, 0.01f, 0.01f});
      this->shreds.push_back(&shred.AddComponent<GratedObject>());
    }
    base = &AddToasted(*plate, "Base", {0, 0.8f, 0}, true);
    base->Node().AddComponent<ChangeStateLevelListener>();
    pizza = &base->Node().AddComponent<Pizza>();
    this->toppings.clear();
    for (int i = 0; i < toppings; ++i)
      this->toppings.push_back(
          &AddToasted(*plate, ("Topping" + std::to_string(i)).c_str(), {0.05f * (i + 1), 0.81f, 0}, false));
    Wake(scene(), std::move(plate));
    Step(1, kDt);
    MakeRegistry([&](ControllerFoodObjects& r) { r.toastedPizza = {base}; });
    registry->OnChangeStateLevel(Stage::FryPizza, true);
  }

  // Enough steps to finish a food of ten degrees.
  static void Finish(ToastedFoodObject& food) {
    for (int i = 0; i < 11; ++i) food.Toast();
  }

  std::vector<std::string> CountLines() const {
    std::vector<std::string> out;
    for (const LogLine& l : log.Lines())
      if (l.text.find(" из ") != std::string::npos) out.push_back(l.text);
    return out;
  }

  ToastedFoodObject* base = nullptr;
  Pizza* pizza = nullptr;
  std::vector<ToastedFoodObject*> toppings;
  std::vector<GratedObject*> shreds;
};

TEST_F(PizzaTest, BakingGathersTheToppingsUnderTheBaseAndCountsEveryPart) {
  MakePizza(2);
  EXPECT_EQ(pizza->NumToastedFoodObjects(), 0) << "nothing is gathered before the baking stage";
  pizza->OnChangeStateLevel(Stage::FryPizza, true);
  EXPECT_EQ(pizza->NumToastedFoodObjects(), 3) << "the base counts like every topping";
  for (ToastedFoodObject* topping : toppings) {
    EXPECT_EQ(topping->Node().Parent(), &base->Node());
    EXPECT_NEAR(topping->Node().Position().y, 0.81f, 1e-5f) << "moved under the base where it lay";
  }
  pizza->OnChangeStateLevel(Stage::FryPizza, true);
  EXPECT_EQ(pizza->NumToastedFoodObjects(), 3) << "a second baking stage gathers nothing twice";
}

// Whichever part finishes last completes the stage, once, and only through the pizza: the
// toppings, which no registry knows, and the base's own completion report nothing.
TEST_F(PizzaTest, TheStageCompletesWhenTheLastPartIsToastedInEitherOrder) {
  for (bool baseFirst : {true, false}) {
    SCOPED_TRACE(baseFirst ? "the base finishes first" : "the toppings finish first");
    log.Clear();
    MakePizza(2);
    pizza->OnChangeStateLevel(Stage::FryPizza, true);
    std::vector<ToastedFoodObject*> order = toppings;
    order.insert(baseFirst ? order.begin() : order.end(), base);
    for (std::size_t i = 0; i < order.size(); ++i) {
      EXPECT_TRUE(recorder->completed.empty()) << "before part " << i;
      Finish(*order[i]);
    }
    EXPECT_EQ(recorder->completed, std::vector<Stage>{Stage::FryPizza});
    EXPECT_THAT(CountLines(), ::testing::ElementsAre("1 из 3", "2 из 3", "3 из 3"));
    Destroy(base->Node().Parent());
    Step(1, kDt);
  }
}

TEST_F(PizzaTest, AFinishedToppingIsHeldAndSinksALittleIntoTheBase) {
  MakePizza(1);
  pizza->OnChangeStateLevel(Stage::FryPizza, true);
  ToastedFoodObject& topping = *toppings[0];
  Finish(topping);
  EXPECT_TRUE(topping.Node().GetComponent<RigidBody>()->IsKinematic());
  StepSeconds(Pizza::kSinkSeconds + 0.1f);
  EXPECT_NEAR(topping.Node().Position().y, 0.81f - Pizza::kSink, 1e-4f);
  EXPECT_NEAR(base->Node().Position().y, 0.8f, 1e-4f) << "the base is still raw and stays";
}

// Every step of the base melts the grated cheese on the plate a step further toward its
// melted shape (flatter and wider than the shred): each shred is held, settles a little and
// reaches that shape at the base's last step, whatever the base's number of steps, so the
// cheese stays on the baked pizza instead of shrinking to nothing.
TEST_F(PizzaTest, EachStepOfTheBaseMeltsTheCheeseIntoALayerThatStays) {
  for (int degrees : {10, 14}) {
    SCOPED_TRACE(std::to_string(degrees) + " steps of the base");
    MakePizza(1, 2);
    base->numOfDegreesToasting = degrees;
    pizza->meltedScale = {1.5f, 0.4f, 1.5f};
    pizza->OnChangeStateLevel(Stage::FryPizza, true);
    ASSERT_EQ(pizza->GratedObjects().size(), 2u);
    const float first = 1.0f / static_cast<float>(degrees);
    base->Toast();
    StepSeconds(Pizza::kMeltSeconds + 0.04f);
    for (GratedObject* shred : shreds) {
      EXPECT_TRUE(shred->Rigidbody()->IsKinematic());
      EXPECT_NEAR(shred->Node().Position().y, 0.82f - Pizza::kMeltSink * first, 1e-5f);
      EXPECT_NEAR(shred->Node().LocalScale().x, 1.0f + 0.5f * first, 1e-4f);
      EXPECT_NEAR(shred->Node().LocalScale().y, 1.0f - 0.6f * first, 1e-4f);
    }
    for (int step = 1; step < degrees + 3; ++step) {  // steps past the last do not melt further
      base->Toast();
      StepSeconds(Pizza::kMeltSeconds + 0.04f);
    }
    for (GratedObject* shred : shreds) {
      const Vec3 scale = shred->Node().LocalScale();
      EXPECT_NEAR(scale.x, 1.5f, 1e-4f);
      EXPECT_NEAR(scale.y, 0.4f, 1e-4f);
      EXPECT_NEAR(scale.z, 1.5f, 1e-4f);
      EXPECT_NEAR(shred->Node().Position().y, 0.82f - Pizza::kMeltSink, 1e-5f);
    }
    Destroy(base->Node().Parent());
    Step(1, kDt);
  }
}

}  // namespace
}  // namespace rg::test

/*
 * Makes the food components, their enums and the gripper cases known to the platform's registries.
 * Each component is entered under a string name with its base, fields, ranges and checks, and the
 * base foods come before the foods built on them. The check functions look at a configured object
 * and return an empty string when it is usable, or a message naming the first problem they meet.
 * They cover faults across several nodes or fields that a range on one number cannot express.
 */
#include "food/FoodTypes.h"

#include <string>
#include <vector>

#include "food/ChangerMesh.h"
#include "food/ControllerCutting.h"
#include "food/ControllerFoodObjects.h"
#include "food/CuttingBoard.h"
#include "food/CuttingMarkers.h"
#include "food/Dish.h"
#include "food/DishMarkers.h"
#include "food/FoodGripperCase.h"
#include "food/GratingTypes.h"
#include "food/GroupPreparedFoods.h"
#include "food/GroupPreparedStackFoods.h"
#include "food/JarGripperCase.h"
#include "food/JarPlace.h"
#include "food/JarSeasonings.h"
#include "food/ParticleFromJar.h"
#include "food/Pizza.h"
#include "food/SliceFood.h"
#include "food/SliceableFoodObject.h"
#include "food/StackPreparedFoodObject.h"
#include "food/ToastedFoodObject.h"
#include "food/ToastingGripperCase.h"
#include "platform/assets/Template.h"
#include "platform/codec/EnumTable.h"
#include "platform/codec/TypeRegistry.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/MeshRenderer.h"

namespace rg {

namespace {

// The pre-cut copy needs a cut between every two pieces, so at least two pieces, and each
// piece falls and is taken on its own, so each carries its own body and collider.
std::string PieceProblem(const ControllerCutting& cutting) {
  const std::vector<MeshRenderer*> pieces = ControllerCutting::CollectPieces(cutting.Node());
  // The count is tested first because the loop below would find no fault in an empty list. Five
  // pieces give four cuts, two give one, and a single piece gives none.
  if (pieces.size() < 2)
    return "the pre-cut copy has " + std::to_string(pieces.size()) +
           " piece(s) (outermost mesh renderers on active nodes below the cutting controller); it needs at least 2";
  for (const MeshRenderer* piece : pieces) {
    const SceneNode& node = piece->Node();
    // Both parts are looked for on the piece's own node, so a body on a parent does not count. The
    // first piece lacking either is reported by its path, and later ones show up once it is
    // mended.
    if (node.GetComponent<RigidBody>() && node.GetComponent<Collider>()) continue;
    return "the piece '" + node.Path() + "' of the pre-cut copy needs its own rigid body and collider";
  }
  return {};
}

// The material a toasting step fades must be in the renderer's list.
std::string FadeProblem(const ToastedFoodObject& food) {
  // The reverse variant uses material 1 whatever numMaterial says.
  const int index = food.revers ? 1 : food.numMaterial;
  const MeshRenderer* renderer = food.Node().GetComponentInChildren<MeshRenderer>();
  // A food without a renderer counts as having 0 materials and so fails for index 0 too. With 2
  // materials, indices 0 and 1 pass and 2 is reported. A negative index would pass the comparison
  // below, which is why numMaterial is registered with a range starting at 0.
  const int count = renderer ? renderer->MaterialCount() : 0;
  if (index < count) return {};
  return "the toasting fades material " + std::to_string(index) + (food.revers ? " (reverse variant)" : "") +
         " but the food's first mesh renderer has " + std::to_string(count) + " material(s)";
}

// A pizza bakes its base and its toppings together; a base alone is a cutlet, not a pizza.
std::string PizzaProblem(const Pizza& pizza) {
  // The base may be named in the field or simply sit on the pizza's own node; the field wins when
  // both exist.
  const ToastedFoodObject* base =
      pizza.pizzaToastObject ? pizza.pizzaToastObject.get() : pizza.Node().GetComponent<ToastedFoodObject>();
  if (!base) return "a pizza needs its base: a ToastedFoodObject on the pizza's own node";
  // Parts may list the base itself, so a topping is any part that is a different object. One is
  // enough, and the search stops there.
  for (const ToastedFoodObject* part : pizza.Parts())
    if (part != base) return {};
  return "the pizza has no toppings: it needs at least one active ToastedFoodObject besides its base below the "
         "pizza's parent node";
}

// A stack drops its slices one per tap; without one it could never be let go.
std::string SliceProblem(const StackPreparedFoodObject& stack) {
  // The total includes the stack's own body, hence 2: one for the stack and one for its first
  // slice.
  if (stack.Node().GetComponentsInChildren<RigidBody>(true).size() >= 2) return {};
  return "a stack needs its own rigid body and at least one slice with a rigid body below it";
}

// A seed has to fall and land: its template's root carries the seed, a body and a mesh collider.
std::string SeedProblem(const JarSeasonings& jar) {
  // This has to come first, since the next line reads the template's root. The three tests after
  // it look at the root alone, so a component on a child of the seed does not satisfy them.
  if (!jar.seedPrefab) return "a jar needs its seed template";
  const SceneNode& seed = jar.seedPrefab->Root();
  if (!seed.GetComponent<ParticleFromJar>()) return "the seed template's root carries no ParticleFromJar";
  if (!seed.GetComponent<RigidBody>()) return "the seed template's root needs a rigid body";
  if (!seed.GetComponent<MeshCollider>()) return "the seed template's root needs a mesh collider";
  return {};
}

}  // namespace

void RegisterFoodTypes() {
  // The strings stand for the enum values in the registry, so an enumerator added to one of these
  // types needs its pair here as well. Side is entered ahead of the SliceFood field that uses it.
  EnumTable::Register<SliceFood::Side>(
      {{"Right", SliceFood::Side::Right}, {"Up", SliceFood::Side::Up}, {"Forward", SliceFood::Side::Forward}});
  EnumTable::Register<SliceableFoodObject::State>(
      {{"Raise", SliceableFoodObject::State::Raise},
       {"LookAtObject", SliceableFoodObject::State::LookAtObject},
       {"Slicing", SliceableFoodObject::State::Slicing},
       {"WaitSlicingFinish", SliceableFoodObject::State::WaitSlicingFinish}});
  EnumTable::Register<ControllerCutting::State>(
      {{"Up", ControllerCutting::State::Up}, {"Down", ControllerCutting::State::Down}});
  EnumTable::Register<ControllerCutting::StateMove>({{"FirstToLast", ControllerCutting::StateMove::FirstToLast},
                                                     {"LastToFirst", ControllerCutting::StateMove::LastToFirst}});

  // FoodGripperCase gives no verdict on an object that is neither a whole nor a prepared food: its
  // MarksRelease returns nullopt and its RefusesRelease returns false.
  GripperCases::Register<FoodGripperCase>();
  GripperCases::Register<ToastingGripperCase>();
  GripperCases::Register<JarGripperCase>();

  auto& registry = TypeRegistry::Instance();
  // isRandomRotate is private, and FoodObject names this function as a friend so that its address
  // can be taken here. Moving the registration into another function would need that friend line
  // changed too.
  registry.Component<FoodObject>("FoodObject").Base<MovedObject>().Field("isRandomRotate", &FoodObject::isRandomRotate);
  registry.Component<PreparedFoodObject>("PreparedFoodObject")
      .Base<FoodObject>()
      .Field("placeOffset", &PreparedFoodObject::placeOffset);
  // A range belongs to the field named just before it: 0 to 1 limits distance, not side. A field
  // slipped in between would take the range over.
  registry.Component<SliceFood>("SliceFood")
      .Base<PreparedFoodObject>()
      .Field("distance", &SliceFood::distance)
      .Range(0, 1)
      .Field("side", &SliceFood::side);
  registry.Component<SliceableFoodObject>("SliceableFoodObject")
      .Base<FoodObject>()
      .Field("slicedObjectPrefab", &SliceableFoodObject::slicedObjectPrefab)
      .Check(Required(&SliceableFoodObject::slicedObjectPrefab,
                      "a sliceable food needs its pre-cut copy: a template whose root carries a ControllerCutting"));
  registry.Component<ControllerCutting>("ControllerCutting")
      .Field("effect", &ControllerCutting::effect)
      .Field("pointForward", &ControllerCutting::pointForward)
      .Check(Required(&ControllerCutting::pointForward, "the marker at one end of the food is missing"))
      .Field("pointForward1", &ControllerCutting::pointForward1)
      .Check([](const ControllerCutting& c) {
        // This marker and the pieces share one check, so a missing marker is reported before the
        // pieces are looked at.
        if (!c.pointForward1) return std::string("the marker at the other end of the food is missing");
        return PieceProblem(c);
      });
  registry.Component<PointStartCutting>("PointStartCutting");
  registry.Component<PointTopPositionCutting>("PointTopPositionCutting");
  registry.Component<CuttingBoard>("CuttingBoard").Base<MovedObject>();
  // FoodGripperCase recognises the board by this type: as a PointRelease it can become the
  // gripper's current release point, and a cast back to CuttingBoardRelease tells it from other
  // points.
  registry.Component<CuttingBoardRelease>("CuttingBoardRelease").Base<PointRelease>();

  // The three markers hold no data. Code finds the place by the component's type, so there are no
  // fields to register.
  registry.Component<BasisOfDish>("BasisOfDish");
  registry.Component<DishAreaForCamera>("DishAreaForCamera");
  registry.Component<PointReleaseJarSeasonings>("PointReleaseJarSeasonings");
  // The radius also sets how far from the axis a food may rest, twice its value: the default 0.1
  // gives 0.2, and the smallest allowed, 0.005, gives 0.01. The lower bound keeps that rim above
  // zero.
  registry.Component<Dish>("Dish")
      .Field("prefabAreaForReleaseFood", &Dish::prefabAreaForReleaseFood)
      .Check(Required(&Dish::prefabAreaForReleaseFood, "a dish needs its release-area marker template"))
      .Field("radius", &Dish::radius)
      .Range(0.005, 2);
  registry.Component<GroupPreparedFoods>("GroupPreparedFoods");
  // This name and the next differ only in the leading underscore, and each leads to its own class,
  // so neither string can stand in for the other.
  registry.Component<Scripts::PackObjects::Food::GroupPreparedStackFoods>(
      "Scripts.PackObjects.Food.GroupPreparedStackFoods");
  registry.Component<UnderscoreScripts::PackObjects::Food::GroupPreparedStackFoods>(
      "_Scripts.PackObjects.Food.GroupPreparedStackFoods");
  registry.Component<StackPreparedFoodObject>("StackPreparedFoodObject").Base<PreparedFoodObject>().Check(SliceProblem);
  // The range on numMaterial is only a coarse limit; FadeProblem compares the index with the
  // materials the renderer really has.
  registry.Component<ToastedFoodObject>("ToastedFoodObject")
      .Base<FoodObject>()
      .Field("numMaterial", &ToastedFoodObject::numMaterial)
      .Range(0, 63)
      .Field("revers", &ToastedFoodObject::revers)
      .Field("numOfDegreesToasting", &ToastedFoodObject::numOfDegreesToasting)
      .Range(1, 1000)
      .Check(FadeProblem);
  registry.Component<Pizza>("Pizza")
      .Field("pizzaToastObject", &Pizza::pizzaToastObject)
      .Check(PizzaProblem)
      .Field("meltedScale", &Pizza::meltedScale)
      .Check([](const Pizza& pizza) {
        const Vec3 s = pizza.meltedScale;
        // Zero on one axis would flatten a shred, so (1, 1, 0) is refused while (10, 10, 10) still
        // passes. A NaN fails the comparisons and is refused as well.
        const bool sensible = s.x > 0 && s.y > 0 && s.z > 0 && s.x <= 10 && s.y <= 10 && s.z <= 10;
        return sensible ? std::string() : std::string("each axis of a melted shred's scale lies above 0, up to 10");
      });
  registry.Component<ChangerMesh>("ChangerMesh");
  EnumTable::Register<JarSeasonings::State>(
      {{"None", JarSeasonings::State::None}, {"Shake", JarSeasonings::State::Shake}});
  EnumTable::Register<JarSeasonings::JarShakeController::State>(
      {{"Up", JarSeasonings::JarShakeController::State::Up}, {"Down", JarSeasonings::JarShakeController::State::Down}});
  registry.Component<ParticleFromJar>("ParticleFromJar");
  // SeedProblem tests for a missing template itself, so seedPrefab has no separate Required check,
  // unlike pointSpawnSeed.
  registry.Component<JarSeasonings>("JarSeasonings")
      .Base<FoodObject>()
      .Field("seedPrefab", &JarSeasonings::seedPrefab)
      .Check(SeedProblem)
      .Field("pointSpawnSeed", &JarSeasonings::pointSpawnSeed)
      .Check(Required(&JarSeasonings::pointSpawnSeed, "a jar needs its mouth, the node its seeds are made at"))
      .Field("seedSpread", &JarSeasonings::seedSpread)
      .Range(0, 1);
  registry.Component<JarPlace>("JarPlace");

  // No field here has a check or a range, so an empty list or an unset bun raises no message from
  // this registration. The strings must keep their spelling, as in sliceTomatos, for data written
  // with them to be matched.
  registry.Component<ControllerFoodObjects>("ControllerFoodObjects")
      .Field("tomatoes", &ControllerFoodObjects::tomatoes)
      .Field("onions", &ControllerFoodObjects::onions)
      .Field("seeds", &ControllerFoodObjects::seeds)
      .Field("downBun", &ControllerFoodObjects::downBun)
      .Field("middleBun", &ControllerFoodObjects::middleBun)
      .Field("topBun", &ControllerFoodObjects::topBun)
      .Field("cutlets", &ControllerFoodObjects::cutlets)
      .Field("cheese", &ControllerFoodObjects::cheese)
      .Field("cheeseBig", &ControllerFoodObjects::cheeseBig)
      .Field("salami", &ControllerFoodObjects::salami)
      .Field("sliceOnions", &ControllerFoodObjects::sliceOnions)
      .Field("sliceTomatos", &ControllerFoodObjects::sliceTomatos)
      .Field("sliceSalami", &ControllerFoodObjects::sliceSalami)
      .Field("stackSliceSalami", &ControllerFoodObjects::stackSliceSalami)
      .Field("toastedCutlets", &ControllerFoodObjects::toastedCutlets)
      .Field("toastedPizza", &ControllerFoodObjects::toastedPizza);

  // The grating types are entered through their own function, called from here, so a caller of
  // RegisterFoodTypes gets them too.
  RegisterGratingTypes();
}

}  // namespace rg

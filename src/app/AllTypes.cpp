#include "app/AllTypes.h"

#include "autoplay/AutoplayGoal.h"
#include "camera/CameraTypes.h"
#include "common/CommonTypes.h"
#include "food/FoodTypes.h"
#include "food/bot/FoodStagePlans.h"
#include "food/bot/FryAndStackPlans.h"
#include "food/bot/GratingPlans.h"
#include "food/bot/JarPlans.h"
#include "hand/HandTypes.h"
#include "level_flow/LevelFlowTypes.h"
#include "movable/MovableTypes.h"
#include "packing/PackingTypes.h"
#include "packing/bot/PackingPlans.h"
#include "platform/anim/AnimTypes.h"
#include "platform/audio/AudioTypes.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/render/RenderTypes.h"
#include "platform/solvers/SolverTypes.h"
#include "platform/widgets/WidgetsTypes.h"
#include "ui/UiTypes.h"
#include "utils/UtilsTypes.h"

namespace rg::app {

void RegisterAllTypes() {
  // Engine facilities first: game types may name them as bases.
  RegisterPhysicsTypes();
  RegisterRenderTypes();
  RegisterAudioTypes();
  RegisterAnimTypes();
  RegisterWidgetsTypes();
  RegisterSolverTypes();
  // Game subsystems, bases before the types that extend them.
  RegisterCommonTypes();
  RegisterLevelFlowTypes();
  RegisterCameraTypes();
  RegisterUtilsTypes();
  RegisterMovableTypes();
  RegisterHandTypes();
  RegisterPackingTypes();
  RegisterFoodTypes();
  RegisterUiTypes();
  // The bot: its goal lists for level files and its plan for each stage, which live in the
  // bot/ folders beside the subsystems they play.
  RegisterAutoplayTypes();
  RegisterPackingPlans();
  RegisterFoodStagePlans();
  RegisterFryAndStackPlans();
  RegisterGratingPlans();
  RegisterJarPlans();
}

}  // namespace rg::app

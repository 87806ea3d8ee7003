#include "app/AllTypes.h"

#include "common/CommonTypes.h"
#include "platform/anim/AnimTypes.h"
#include "platform/audio/AudioTypes.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/render/RenderTypes.h"
#include "platform/solvers/SolverTypes.h"
#include "platform/widgets/WidgetsTypes.h"

namespace rg::app {

void RegisterAllTypes() {
  // Engine facilities first: game types may name them as bases.
  RegisterPhysicsTypes();
  RegisterRenderTypes();
  RegisterAudioTypes();
  RegisterAnimTypes();
  RegisterWidgetsTypes();
  RegisterSolverTypes();
  // Game subsystems.
  RegisterCommonTypes();
}

}  // namespace rg::app

#include "common/CommonTypes.h"

#include "common/TransformStart.h"
#include "platform/codec/TypeRegistry.h"

namespace rg {

void RegisterCommonTypes() {
  // Its pose is taken when it wakes, never set from level data.
  TypeRegistry::Instance().Component<TransformStart>("TransformStart");
}

}  // namespace rg

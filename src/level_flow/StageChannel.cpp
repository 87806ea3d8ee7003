/*
 * Finds the stage channel in an engine's run state, looked up by type.
 */
#include "level_flow/StageChannel.h"

#include "platform/runtime/Engine.h"

namespace rg {

StageChannel& StageChannel::Of(Engine& engine) { return engine.RunState<StageChannel>(); }

StageChannel& StageChannel::Current() { return Engine::CurrentRunState<StageChannel>(); }

}  // namespace rg

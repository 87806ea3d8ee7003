#pragma once

namespace rg {

/// Registers the grating components (the block, its shreds, the cheese release point and its
/// path), the gripper's grating case and the bot's grating plan. Part of `RegisterFoodTypes`,
/// after the food base.
void RegisterGratingTypes();

}  // namespace rg

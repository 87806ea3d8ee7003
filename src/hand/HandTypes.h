#pragma once

namespace rg {

/// Registers the robot hand's components, their level-data fields and enums for level
/// files. Register the widgets first: the interact button takes the button's fields.
void RegisterHandTypes();

}  // namespace rg

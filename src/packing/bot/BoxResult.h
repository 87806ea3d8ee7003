#pragma once
#include <string>
#include <vector>

namespace rg {

class Bot;

/// The packing result: every item lies in the box; where the recipe closes the box, its
/// wings are shut; where it paints the box, a can's colour covers the share of its visible
/// faces the level tapes at (its paint controller's `coverageToTape`) and the seam is taped
/// end to end. Adds nothing in a level without a box.
void CheckBoxResult(Bot& bot, std::vector<std::string>& wrong);

}  // namespace rg

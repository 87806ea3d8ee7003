#include "platform/render/AdaptiveSamples.h"

namespace rg {

namespace {
// The level of a sample count: 1 is level 0, 2 level 1, 4 (and more) level 2.
int LevelOf(int samples) { return samples >= 4 ? 2 : samples >= 2 ? 1 : 0; }
}  // namespace

AdaptiveSamples::AdaptiveSamples(int chosen, double budgetSeconds) : steps_(LevelOf(chosen), budgetSeconds) {}

}  // namespace rg

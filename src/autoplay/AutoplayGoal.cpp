/*
 * Turns goal entries from level data into goals the bot can step. The registration ties kind names
 * and fields to the component, with checks and ranges on them; MakeGoal then builds the goal that
 * matches the kind, and Autoplayer collects the results into its list. A kind uses just the fields
 * its case passes on.
 */
#include "autoplay/AutoplayGoal.h"

#include "autoplay/Goals.h"
#include "platform/codec/EnumTable.h"
#include "platform/codec/TypeRegistry.h"

namespace rg {

std::unique_ptr<Goal> AutoplayGoal::MakeGoal() const {
  switch (goal) {
    case Kind::Reach:
      return std::make_unique<ReachNode>(object);
    case Kind::Grab:
      return std::make_unique<GrabObject>(object);
    case Kind::CarryTo:
      return std::make_unique<CarryTo>(object, place);
    case Kind::HoldStill:
      return std::make_unique<HoldStill>(seconds, place);
    case Kind::TapEvery:
      return std::make_unique<TapEvery>(seconds, count);
    // Shares its class with TapEvery; the button argument alone turns the taps into swipes.
    case Kind::TouchEvery:
      return std::make_unique<TapEvery>(seconds, count, TapEvery::Button::Swipe);
    case Kind::ShakeStick:
      return std::make_unique<ShakeStick>(count);
    case Kind::DragSwipe:
      return std::make_unique<DragSwipe>(from, to, seconds, count);
    case Kind::PressButton:
      return std::make_unique<PressButton>(object);
  }
  // Reached when the kind has no case above. Autoplayer::LoadList skips a null goal, so such an
  // entry drops out of the list.
  return nullptr;
}

namespace {
using Kind = AutoplayGoal::Kind;

// Mirrors the cases of MakeGoal that pass on the object; a new kind that does so has to be added
// here too, or the check below won't cover it.
bool NeedsObject(Kind k) { return k == Kind::Reach || k == Kind::Grab || k == Kind::CarryTo || k == Kind::PressButton; }
}  // namespace

void RegisterAutoplayTypes() {
  EnumTable::Register<Kind>({{"Reach", Kind::Reach},
                             {"Grab", Kind::Grab},
                             {"CarryTo", Kind::CarryTo},
                             {"HoldStill", Kind::HoldStill},
                             {"TapEvery", Kind::TapEvery},
                             {"TouchEvery", Kind::TouchEvery},
                             {"ShakeStick", Kind::ShakeStick},
                             {"DragSwipe", Kind::DragSwipe},
                             {"PressButton", Kind::PressButton}});
  TypeRegistry::Instance()
      .Component<AutoplayGoal>("AutoplayGoal")
      .Field("goal", &AutoplayGoal::goal)
      .Field("object", &AutoplayGoal::object)
      .Check([](const AutoplayGoal& g) {
        return NeedsObject(g.goal) && !g.object
                   ? std::string("this goal needs the node it works on: set \"object\" to \"@id\"")
                   : std::string();
      })
      .Field("place", &AutoplayGoal::place)
      .Check([](const AutoplayGoal& g) {
        // HoldStill takes a place as well but may go without one, so it is not tested here.
        return g.goal == Kind::CarryTo && !g.place
                   ? std::string("a CarryTo goal needs the place to carry to: set \"place\" to \"@id\"")
                   : std::string();
      })
      .Field("seconds", &AutoplayGoal::seconds)
      .Range(0, 3600)
      .Field("count", &AutoplayGoal::count)
      .Range(1, 100000)
      .Field("from", &AutoplayGoal::from)
      .Field("to", &AutoplayGoal::to);
}

}  // namespace rg

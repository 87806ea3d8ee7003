#pragma once
#include "food/GroupPreparedFoods.h"

namespace rg {

/// The stack groups: prepared-food groups whose members are only the salami stacks below
/// them. Levels name the group by either of two type names, kept apart by their namespaces;
/// both behave alike.
namespace Scripts::PackObjects::Food {

/// A group of stacks: only the last stack can be touched; each grab uncovers the one before.
class GroupPreparedStackFoods : public GroupPreparedFoods {
 protected:
  /// Takes every stack on an active node at or below the group, in hierarchy order.
  void OnAwake() override;
};

}  // namespace Scripts::PackObjects::Food

// The same group under the second type name of level files ("_Scripts...": a leading
// underscore before a capital is reserved in C++, so the namespace spells it out).
namespace UnderscoreScripts::PackObjects::Food {

/// A group of stacks: only the last stack can be touched; each grab uncovers the one before.
class GroupPreparedStackFoods : public GroupPreparedFoods {
 protected:
  /// Takes every stack on an active node at or below the group, in hierarchy order.
  void OnAwake() override;
};

}  // namespace UnderscoreScripts::PackObjects::Food

}  // namespace rg

#pragma once
#include <vector>

#include "level_flow/IChangeStateLevelListener.h"
#include "platform/core/Ref.h"
#include "platform/scene/Component.h"
#include "platform/scene/SceneSingleton.h"

namespace rg {

class ContainerSoftBalls;
class ContainerSoftBallsObject;
class MovedObject;
class ScotchObject;
class SprayObject;

/// The registry of a packing level's movable objects, everything below its node: at the
/// start of filling it brings every item into view and lowers the soft-ball rig; at the
/// start of closing it shrinks away the items that were never packed and raises the rig; on
/// every stage it resets the spray cans and passes the stage on to the tape rolls; at the
/// level's end it checks the packed box.
class ControllerPackObjects : public Component, public IChangeStateLevelListener {
 public:
  using Stage = ControllerScene::Stage;

  /// Becomes the level's registry, registers for stages and gathers the objects below.
  void Awake() override;
  void OnChangeStateLevel(Stage stage, bool isStrictRecipe) override;

  /// The soft-ball bag: the one given in the level data, else the first among the objects
  /// (whose ball count it then copies); null when there is none.
  ContainerSoftBalls* GetContainerSoftBalls();
  /// Every movable object below (items, the bag, the cans and the rolls), in hierarchy
  /// order, inactive ones included.
  const std::vector<Ref<MovedObject>>& PackObjects() const { return packObjects; }
  const std::vector<Ref<SprayObject>>& GetSprayObjects() const { return sprayObjects; }
  const std::vector<Ref<ScotchObject>>& GetScotchObjects() const { return scotchObjects; }
  /// Whether `movedObject` is one of the items to be packed (not the bag, a can or a roll).
  static bool IsPackObject(const MovedObject& movedObject);
  int NumberSoftBalls() const { return numberSoftBalls; }

  /// The registry of the running level, or null.
  static ControllerPackObjects* Instance() { return SceneSingleton<ControllerPackObjects>::Current(); }

 private:
  friend void RegisterPackingTypes();
  void StartFilling();
  void StartClosing();
  /// At the end of the level: logs an error when the box is not what the level asks.
  void CheckPackedBox() const;

  int numberSoftBalls = 0;
  std::vector<Ref<MovedObject>> packObjects;
  std::vector<Ref<SprayObject>> sprayObjects;
  std::vector<Ref<ScotchObject>> scotchObjects;
  Ref<ContainerSoftBalls> containerSoftBalls;
  Ref<ContainerSoftBallsObject> containerSoftBallsObject;
};

}  // namespace rg

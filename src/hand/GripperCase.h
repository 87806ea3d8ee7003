#pragma once
#include <memory>
#include <optional>
#include <typeindex>
#include <vector>

namespace rg {

class GripPoint;
class IMovedObject;
class PointRelease;
class SceneNode;

/// What an interact tap does with a carried object, as the interact button names it.
enum class CarriedTap { Drop, Grate, Tape, PutBack };

/// A carried object's tap and whether a tap would do it now (the button is dim otherwise).
struct TapOnCarried {
  CarriedTap tap = CarriedTap::Drop;
  bool armed = false;
};

/// The gripper's special cases for one subsystem's objects and places (spray cans, tape
/// rolls and box wings for packing; foods, the jar and the dish for food). The gripper runs
/// its own rules and asks the registered cases at fixed points of them; every hook answers
/// "not this case" by default, so a case overrides only the hooks it needs. A hook that
/// returns true has handled the event and the gripper stops there.
///
/// To add a case: derive from `GripperCase` in your subsystem's folder, recognise your
/// classes inside the hooks (`dynamic_cast` to them, `GetComponent` for places), change the
/// gripper through its public operations (`SetState`, `ReadyToRelease`, `ReadyToGrab`,
/// `DropOffer`, `SetCurrentPointRelease`, `GetTarget`, `controllerMoveCamera`), and call
/// `GripperCases::Register<YourCase>()` from your subsystem's `Register...Types()`.
class GripperCase {
 public:
  virtual ~GripperCase() = default;

  /// Whether the gripper may take `object` although it is not a `MovedObject` (box wings).
  virtual bool TakesObject(const IMovedObject& object) const;
  /// Whether an offer of another object while the gripper is busy (past `Raise`) with
  /// `current` writes "Maybe SPRAY" to the log (a spray can).
  virtual bool NotesOfferWhileBusy(const IMovedObject& current) const;

  /// Contact rule, first step: `other` touched while `current` is held, before the release
  /// point rule (a sliceable food on the cutting board's release point). True stops.
  virtual bool OnContactCarrying(GripPoint& gripPoint, IMovedObject& current, SceneNode& other);
  /// Contact rule, release point rule: whether the held movable object `current` may not be
  /// let go at `release` (spray cans and tape rolls nowhere, a prepared food not on the
  /// board). True stops with nothing changed; the case writes its own log line.
  virtual bool RefusesRelease(GripPoint& gripPoint, IMovedObject& current, PointRelease& release);
  /// Whether the release marker shows on `release` while `current` is carried: the answer
  /// when this case knows `current`, empty to leave it to the next case. Without an answer
  /// a movable object marks every release point. Asked every frame: no side effects.
  virtual std::optional<bool> MarksRelease(const IMovedObject& current, const PointRelease& release) const;
  /// What a tap does with `current` held now (past the grab): the answer when this case
  /// knows `current`, empty to leave it to the next case. Without an answer the button says
  /// "drop". Asked every frame by the HUD: no side effects.
  virtual std::optional<TapOnCarried> TapWhileCarrying(const GripPoint& gripPoint, const IMovedObject& current) const;
  /// Contact rule, before the gripper offers itself a movable object found on `other`
  /// (a box wing during `ClosingBox`). True stops, whether or not the case offered anything.
  virtual bool OnContactOffer(GripPoint& gripPoint, SceneNode& other);

  /// Entry of `other` into the trigger volume while `current` is held, first of all (a
  /// spray can into its spray group, a tape roll at its start point, the jar at its place,
  /// a prepared food into the dish's camera area). True stops.
  virtual bool OnEnterCarrying(GripPoint& gripPoint, IMovedObject& current, SceneNode& other);
  /// Entry of `other`, with or without an object held, after the carrying cases (the dish).
  /// True stops; otherwise the contact rule runs.
  virtual bool OnEnter(GripPoint& gripPoint, SceneNode& other);

  /// `other` left the trigger volume, after the gripper dropped an untaken object (the
  /// dish's camera area, the dish). True stops.
  virtual bool OnExit(GripPoint& gripPoint, SceneNode& other);
  /// In `ReadyToRelease`, whether `other` leaving means `current` left its own place (the
  /// jar leaving its jar place); the gripper then goes back to `Raise`.
  virtual bool LeavesPlace(const GripPoint& gripPoint, const IMovedObject& current, SceneNode& other) const;

  /// `released` has been let go, before the gripper forgets it (a prepared food restores
  /// the target's speed and the camera).
  virtual void AfterRelease(GripPoint& gripPoint, IMovedObject& released);
  /// The burner's sphere cast hit a collider on `node` (toasts a toasted food).
  virtual void OnBurnerHit(GripPoint& gripPoint, SceneNode& node);
};

/// The registered gripper cases, asked in order of registration.
class GripperCases {
 public:
  /// Registers one `Case` (default-constructed); registering the same type again does nothing.
  template <class Case>
  static void Register() {
    Add(typeid(Case), [] { return std::unique_ptr<GripperCase>(new Case()); });
  }
  /// Removes the `Case` registered before, if any (tests that register a case of their own).
  template <class Case>
  static void Unregister() {
    Remove(typeid(Case));
  }
  /// The cases, in order of registration.
  static const std::vector<std::unique_ptr<GripperCase>>& All();

 private:
  static void Add(std::type_index type, std::unique_ptr<GripperCase> (*make)());
  static void Remove(std::type_index type);
};

}  // namespace rg

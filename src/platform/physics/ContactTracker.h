#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "platform/physics/Collision.h"
#include "platform/physics/PhysicsSlots.h"

namespace rg {
class Scene;
}

namespace rg::detail {

/// Turns the touching pairs of each step into enter, stay and exit events and delivers them.
/// Pairs are named by the serials of their two colliders, so a collider that leaves the world
/// (and any later one that reuses its memory) can never be mistaken for one still in it.
class ContactTracker {
 public:
  explicit ContactTracker(const Scene& scene) : scene_(scene) {}

  /// How far apart two solid colliders may be and still count as touching.
  static constexpr float kContactOffset = 0.01f;

  /// Reads the touching pairs from the manifolds of the step just taken and compares them
  /// with those of the last collection. Pairs that no component listens to on either side
  /// are left out.
  void Collect(btDispatcher& dispatcher);
  /// A collider left the world: its pairs end without any event, now and in pending events.
  void Forget(std::uint32_t serial);
  /// Delivers the events of the last `Collect`: triggers, then contacts; in each, exits,
  /// then enters, then stays; pairs in the order of their serials.
  void Dispatch();
  bool Dispatching() const { return dispatching_; }

 private:
  // Kept small for sorting; the contact data lies beside it in `Contacts`.
  struct Pair {
    std::uint64_t key = 0;  // low serial, high serial, trigger bit
    std::uint32_t serialA = 0, serialB = 0;
    ColliderSlot* a = nullptr;  // the collider with the lower serial
    ColliderSlot* b = nullptr;
    std::uint32_t contacts = 0;  // index into the contact list of the same step
    bool trigger = false;
  };
  struct Contacts {
    int count = 0;
    std::array<ContactPoint, Collision::kMaxContacts> points{};  // as `a` sees them
    Vec3 relativeVelocity;                                       // b's minus a's
  };
  enum class Phase { Exit, Enter, Stay };  // the order of delivery
  struct Event {
    Phase phase;
    const Pair* pair;
    const Contacts* contacts;
  };

  /// Whether the manifold's pair touches; fills `k` with a solid pair's points.
  static bool ReadPoints(const btPersistentManifold& m, bool trigger, bool zeroFirst, Contacts& k);
  const std::vector<Component*>& Listeners(ColliderSlot& c);
  const std::vector<Component*>& FindListeners(ColliderSlot& c);
  bool Forgotten(std::uint32_t serial) const;
  bool Gone(const Pair& pair) const;
  void Deliver(const Event& event);
  bool DeliverSide(const Event& event, bool sideA);

  std::vector<Pair> previous_, current_;
  std::vector<Contacts> previousContacts_, currentContacts_;
  std::vector<Event> events_;
  std::array<std::vector<Event>, 6> buckets_;  // trigger exit, enter, stay; contact the same
  std::vector<std::uint32_t> forgotten_;       // since the last Collect
  const Scene& scene_;
  bool dispatching_ = false;
};

}  // namespace rg::detail

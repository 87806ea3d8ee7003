#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/scene/Component.h"
#include "platform/scene/SceneNode.h"

namespace rg::test {

/// Records the physics events its node receives as "Kind:other" in call order, keeps the
/// last collision, and can run a reaction inside a callback.
class PhysicsRecorder : public Component {
 public:
  std::vector<std::string> events;
  Collision lastCollision;
  std::function<void(const std::string& kind, Collider& other)> react;

  void OnTriggerEnter(Collider& o) override { Note("TriggerEnter", o); }
  void OnTriggerStay(Collider& o) override { Note("TriggerStay", o); }
  void OnTriggerExit(Collider& o) override { Note("TriggerExit", o); }
  void OnCollisionEnter(const Collision& c) override { NoteCollision("CollisionEnter", c); }
  void OnCollisionStay(const Collision& c) override { NoteCollision("CollisionStay", c); }
  void OnCollisionExit(const Collision& c) override { NoteCollision("CollisionExit", c); }

  /// The events with runs of the same entry folded into one.
  std::vector<std::string> Runs() const {
    std::vector<std::string> out;
    for (const auto& e : events)
      if (out.empty() || out.back() != e) out.push_back(e);
    return out;
  }
  int Count(const std::string& entry) const {
    int n = 0;
    for (const auto& e : events) n += e == entry;
    return n;
  }

 private:
  void Note(const char* kind, Collider& other) {
    events.push_back(std::string(kind) + ":" + other.Node().Name());
    if (react) react(kind, other);
  }
  void NoteCollision(const char* kind, const Collision& c) {
    lastCollision = c;
    Note(kind, *c.collider);
  }
};

}  // namespace rg::test

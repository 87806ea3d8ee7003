#pragma once
#include <vector>

#include "platform/math/Rgba.h"
#include "platform/math/Vec3.h"
#include "platform/scene/Component.h"

namespace rg {

/// A burst of particles thrown from the node in random directions; they fly, fall and fade
/// out after their lifetime. The particle store is kept between bursts, so a warmed-up system
/// allocates nothing per frame.
class ParticleSystem : public Component {
 public:
  struct Particle {
    Vec3 position;
    Vec3 velocity;
    float age = 0;
  };

  /// The most particles a system holds at once, and so the largest burst level data may
  /// ask for: enough for any effect, bounded for memory.
  static constexpr int kMaxParticles = 10000;

  int burstCount = 10;
  float lifetime = 1.0f;  // seconds
  float speed = 1.0f;
  float gravity = 0.0f;  // multiplier of the physics gravity
  Rgba color = Rgba::White();
  float size = 0.1f;  // world units across
  bool playOnAwake = false;
  /// Particles a second emitted for as long as the system is active, besides bursts (a
  /// spray, a trail); 0 emits bursts only.
  float emissionRate = 0.0f;
  /// Particles leave within this angle (degrees) of the node's forward axis; 180 sends them
  /// every way.
  float coneAngle = 180.0f;

  /// Emits a burst here and on every particle system below this node.
  void Play();
  /// Removes every live particle here and below.
  void Stop();
  /// True while any particle of this system is alive.
  bool IsPlaying() const { return !particles_.empty(); }
  const std::vector<Particle>& Particles() const { return particles_; }

  void Awake() override;
  void Update() override;

 private:
  void Emit();
  void EmitCount(int count);
  /// A unit direction within `coneAngle` of the node's forward axis.
  Vec3 RandomDirection() const;

  std::vector<Particle> particles_;
  float emissionOwed_ = 0;  // fraction of a particle not yet emitted
};

}  // namespace rg

/*
 * Emits particles at the node's world position, in bursts or at a steady rate, and moves them in
 * world space until they reach their lifetime. Both ways of emitting go through `EmitCount`, which
 * enforces the cap. `Update` emits before it moves, so particles due this frame already age and
 * travel by its time step.
 */
#include "platform/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Random.h"
#include "platform/physics/Physics.h"
#include "platform/scene/SceneNode.h"
#include "platform/scene/Time.h"

namespace rg {

void ParticleSystem::Awake() {
  if (playOnAwake) Emit();
}

void ParticleSystem::Play() {
  for (ParticleSystem* system : Node().GetComponentsInChildren<ParticleSystem>()) system->Emit();
}

void ParticleSystem::Stop() {
  for (ParticleSystem* system : Node().GetComponentsInChildren<ParticleSystem>(true)) system->particles_.clear();
}

void ParticleSystem::Emit() { EmitCount(burstCount); }

void ParticleSystem::EmitCount(int wanted) {
  // Only this method adds particles, so the room left is never negative and the clamp's range
  // stays valid.
  const Vec3 origin = Node().Position();
  // Bursts played faster than their particles die would otherwise grow the store without end.
  const int count = std::clamp(wanted, 0, kMaxParticles - static_cast<int>(particles_.size()));
  for (int i = 0; i < count; ++i) particles_.push_back({origin, RandomDirection() * speed, 0.0f});
}

Vec3 ParticleSystem::RandomDirection() const {
  if (coneAngle >= 180.0f) return Random::OnUnitSphere();
  // Uniform over the cap of the unit sphere around the forward axis.
  const float cosMax = std::cos(std::max(0.0f, coneAngle) * Mathf::Deg2Rad);
  // Equal steps in the cosine cover equal areas of the sphere, so directions don't crowd around
  // the axis as evenly drawn angles would.
  const float cosTheta = Random::Range(cosMax, 1.0f);
  const float sinTheta = std::sqrt(std::max(0.0f, 1.0f - cosTheta * cosTheta));
  const float phi = Random::Range(0.0f, 2.0f * Mathf::Pi);
  return Node().Rotation() * Vec3{sinTheta * std::cos(phi), sinTheta * std::sin(phi), cosTheta};
}

void ParticleSystem::Update() {
  const float dt = Time::DeltaTime();
  if (emissionRate > 0) {
    emissionOwed_ += emissionRate * dt;
    // When 2.5 particles are owed, 2 are emitted and 0.5 carries over. Whole particles refused by
    // the cap are not owed again.
    const int due = static_cast<int>(emissionOwed_);
    emissionOwed_ -= static_cast<float>(due);
    EmitCount(due);
  }
  const Vec3 fall = Physics::Gravity() * (gravity * dt);
  for (Particle& p : particles_) {
    p.age += dt;
    p.velocity = p.velocity + fall;
    p.position = p.position + p.velocity * dt;
  }
  const float life = lifetime;
  particles_.erase(
      std::remove_if(particles_.begin(), particles_.end(), [life](const Particle& p) { return p.age >= life; }),
      particles_.end());
}

}  // namespace rg

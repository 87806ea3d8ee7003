#include "platform/render/ParticleSystem.h"

#include <algorithm>

#include "platform/core/Random.h"
#include "platform/physics/Physics.h"
#include "platform/runtime/Time.h"
#include "platform/scene/SceneNode.h"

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

void ParticleSystem::Emit() {
  const Vec3 origin = Node().Position();
  // Bursts played faster than their particles die would otherwise grow the store without end.
  const int count = std::clamp(burstCount, 0, kMaxParticles - static_cast<int>(particles_.size()));
  for (int i = 0; i < count; ++i) particles_.push_back({origin, Random::OnUnitSphere() * speed, 0.0f});
}

void ParticleSystem::Update() {
  const float dt = Time::DeltaTime();
  const Vec3 fall = Physics::gravity * (gravity * dt);
  for (Particle& p : particles_) {
    p.age += dt;
    p.velocity = p.velocity + fall;
    p.position = p.position + p.velocity * dt;
  }
  const float life = lifetime;
  particles_.erase(std::remove_if(particles_.begin(), particles_.end(),
                                  [life](const Particle& p) { return p.age >= life; }),
                   particles_.end());
}

}  // namespace rg

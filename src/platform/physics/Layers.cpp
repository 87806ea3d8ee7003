/*
 * Keeps one table of layer names and collision masks for the whole process. Configure and Reset
 * replace its contents and raise the version, while the lookups read it on each call and so see a
 * change at once. A caller that caches anything derived from the table compares versions to learn
 * that it is stale.
 */
#include "platform/physics/Layers.h"

#include "platform/core/Log.h"

namespace rg {

namespace {

struct LayerState {
  std::array<std::string, Layers::kCount> names;
  std::array<std::uint32_t, Layers::kCount> masks;
  std::uint32_t version = 0;

  LayerState() { SetDefaults(); }
  void SetDefaults() {
    names = {};
    names[0] = "Default";
    masks.fill(Layers::kAll);
  }
};

// The table is built on the first call, so even code that runs during static initialization finds
// the defaults.
LayerState& State() {
  static LayerState state;
  return state;
}

bool InRange(int layer) { return layer >= 0 && layer < Layers::kCount; }

}  // namespace

void Layers::Configure(const std::array<std::string, kCount>& names,
                       const std::array<std::uint32_t, kCount>& collisionMasks) {
  LayerState& s = State();
  s.names = names;
  // Keep only the pairs that both sides allow.
  for (int i = 0; i < kCount; ++i) {
    // If layer 3 allows 5 but 5 does not allow 3, the bit is left out of both masks.
    std::uint32_t mask = 0;
    for (int j = 0; j < kCount; ++j)
      if (((collisionMasks[static_cast<std::size_t>(i)] >> j) & 1u) &&
          ((collisionMasks[static_cast<std::size_t>(j)] >> i) & 1u))
        mask |= 1u << j;
    s.masks[static_cast<std::size_t>(i)] = mask;
  }
  ++s.version;
}

void Layers::Reset() {
  LayerState& s = State();
  s.SetDefaults();
  ++s.version;
}

int Layers::NameToLayer(std::string_view name) {
  // Unnamed layers hold empty strings, so without this test an empty name would match the first of
  // them.
  if (name.empty()) return -1;
  const LayerState& s = State();
  // When two layers share a name, the lower index wins.
  for (int i = 0; i < kCount; ++i)
    if (s.names[static_cast<std::size_t>(i)] == name) return i;
  return -1;
}

std::string Layers::LayerToName(int layer) {
  return InRange(layer) ? State().names[static_cast<std::size_t>(layer)] : std::string();
}

std::uint32_t Layers::GetMask(std::initializer_list<std::string_view> names) {
  std::uint32_t mask = 0;
  for (std::string_view name : names) {
    int layer = NameToLayer(name);
    if (layer < 0) {
      Log::Error(
          Log::Cat("Layers::GetMask: no physics layer is named '", name, "'; name one in the project's layer list"));
      continue;
    }
    mask |= 1u << layer;
  }
  return mask;
}

bool Layers::Collide(int a, int b) {
  return InRange(a) && InRange(b) && ((State().masks[static_cast<std::size_t>(a)] >> b) & 1u);
}

std::uint32_t Layers::CollisionMask(int layer) {
  return InRange(layer) ? State().masks[static_cast<std::size_t>(layer)] : 0u;
}

std::uint32_t Layers::Version() { return State().version; }

}  // namespace rg

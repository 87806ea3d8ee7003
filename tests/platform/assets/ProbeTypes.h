/*
 * Supplies the component, asset and interface types that loading tests fill from JSON, along with
 * one function that makes them known to the engine. A test must call RegisterProbeTypes before it
 * loads a scene naming these types, since the JSON keys are tied to the members only there.
 */
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "fixtures/Recorder.h"
#include "platform/assets/Template.h"
#include "platform/codec/Asset.h"
#include "platform/codec/EnumTable.h"
#include "platform/codec/TypeRegistry.h"
#include "platform/core/Ref.h"
#include "platform/math/Rgba.h"
#include "platform/math/Vec2.h"
#include "platform/scene/Component.h"

namespace rg::test {

// Scene files give these by name; the names are tied to the values in RegisterProbeTypes, so a new
// value needs an entry there too.
enum class Flavour { Sweet, Sour, Bitter };

/// An interface that components implement, for interface references.
class IPing {
 public:
  virtual ~IPing() = default;
  virtual int Ping() const = 0;
};

/// A data asset read from JSON.
struct ProbeAsset : Asset {
  std::string title;
  int value = 0;
};

/// One field of every kind the level files support.
struct Probe : Component {
  bool flag = false;
  int count = 0;
  float speed = 0;
  std::string label;
  Vec2 size;
  Vec3 offset;
  Quat turn;
  Rgba tint, shade;
  Flavour flavour = Flavour::Sweet;
  Ref<SceneNode> node;
  Ref<Probe> other;
  // IPing is not a Component, so the target has to be found by the interface it implements.
  Ref<IPing> ping;
  std::shared_ptr<Template> prefab;
  std::shared_ptr<ProbeAsset> data;
  std::vector<int> counts;
  // The standard library packs this vector into bits, so its elements cannot be bound to a bool&
  // as those of counts can to an int&.
  std::vector<bool> flags;
  std::vector<Ref<SceneNode>> nodes;
};

struct Pinger : Component, IPing {
  // A fixed number that tests can recognise, to prove that a reference reached this component.
  int Ping() const override { return 7; }
};

/// Registers the probe types (and the recorder, with its tag as a field).
inline void RegisterProbeTypes() {
  EnumTable::Register<Flavour>({{"Sweet", Flavour::Sweet}, {"Sour", Flavour::Sour}, {"Bitter", Flavour::Bitter}});
  auto& r = TypeRegistry::Instance();
  r.Asset<ProbeAsset>("ProbeAsset").Field("title", &ProbeAsset::title).Field("value", &ProbeAsset::value);
  // The check placed after "speed" passes by returning an empty string: a speed of 0 is accepted,
  // and -1 yields "must be at least 0".
  r.Component<Probe>("Probe")
      .Field("flag", &Probe::flag)
      .Field("count", &Probe::count)
      .Field("speed", &Probe::speed)
      .Check([](const Probe& p) { return p.speed < 0 ? std::string("must be at least 0") : std::string(); })
      .Field("label", &Probe::label)
      .Field("size", &Probe::size)
      .Field("offset", &Probe::offset)
      .Field("turn", &Probe::turn)
      .Field("tint", &Probe::tint)
      .Field("shade", &Probe::shade)
      .Field("flavour", &Probe::flavour)
      .Field("node", &Probe::node)
      .Field("other", &Probe::other)
      .Field("ping", &Probe::ping)
      .Field("prefab", &Probe::prefab)
      .Field("data", &Probe::data)
      .Field("counts", &Probe::counts)
      .Field("flags", &Probe::flags)
      .Field("nodes", &Probe::nodes);
  r.Component<Pinger>("Pinger");
  r.Component<Recorder>("Recorder").Field("tag", &Recorder::tag);
}

}  // namespace rg::test

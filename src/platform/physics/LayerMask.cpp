/*
 * Converts a set of physics layers to and from a JSON list. Load turns each entry, a name or a
 * number, into one bit; Dump walks the bits upward and writes the project's name for a layer, or
 * its number when it has none.
 */
#include "platform/physics/LayerMask.h"

#include "platform/codec/FieldCodecs.h"
#include "platform/codec/LayerTable.h"

namespace rg {

namespace {

// "Default, PackObject, ..." for messages.
std::string NamedLayers() {
  std::string list;
  for (int i = 0; i < Layers::kCount; ++i) {
    std::string name = Layers::LayerToName(i);
    if (!name.empty()) list += (list.empty() ? "" : ", ") + name;
  }
  return list;
}

}  // namespace

bool FieldCodec<LayerMask>::Load(LayerMask& out, const Json& j, LoadContext& ctx, const std::string& path) {
  // Only a value that is not a list fails the load. A bad entry is reported under its own index
  // and skipped, and the rest still count.
  if (!j.is_array()) return false;
  std::uint32_t bits = 0;
  for (std::size_t i = 0; i < j.size(); ++i) {
    const Json& e = j[i];
    const std::string at = path + "/" + std::to_string(i);
    int layer = -1;
    if (e.is_string()) {
      // The content's own layer names first: `check` reads levels with no game running.
      const LayerTable* table = ctx.Layers();
      const std::string name = e.get<std::string>();
      layer = table ? table->NameToLayer(name) : -1;
      if (layer < 0) layer = Layers::NameToLayer(name);
      if (layer < 0) {
        ctx.Error(at, "no physics layer is named '" + name +
                          "' (named layers: " + (table ? table->NameList() : NamedLayers()) + ")");
        continue;
      }
    } else if (e.is_number_integer() && e.get<long long>() >= 0 && e.get<long long>() < Layers::kCount) {
      layer = static_cast<int>(e.get<long long>());
    } else {
      ctx.Error(at, "expected a physics layer name or a layer number 0..31, got " + codec::Describe(e));
      continue;
    }
    // With "Default" at layer 0, ["Default", 8] gives 1 | 256 = 257. A repeated layer sets the
    // same bit again.
    bits |= 1u << layer;
  }
  // An empty list gives 0, which selects no layer, unlike the default mask of all layers.
  out.value = bits;
  return true;
}

Json FieldCodec<LayerMask>::Dump(const LayerMask& m) {
  Json out = Json::array();
  for (int i = 0; i < Layers::kCount; ++i) {
    if (!m.Contains(i)) continue;
    std::string name = Layers::LayerToName(i);
    if (name.empty())
      out.push_back(i);
    else
      out.push_back(name);
  }
  return out;
}

}  // namespace rg

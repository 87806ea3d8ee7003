#include "utils/UtilsTypes.h"

#include "platform/assets/TypeRegistry.h"
#include "utils/PhysicImpulse.h"
#include "utils/SphereColliderSimplified.h"

namespace rg {

namespace {

// The sphere's material as {"friction": f, "bounciness": b}, both optional.
FieldInfo MaterialField() {
  FieldInfo f;
  f.name = "material";
  f.expected = "a physics material {\"friction\": number, \"bounciness\": number}";
  f.load = [expected = f.expected](Object& o, const Json& j, LoadContext& ctx, const std::string& path) {
    auto& m = static_cast<SphereColliderSimplified&>(o).material;
    if (!j.is_object()) {
      ctx.Error(path, "expected " + expected + ", got " + codec::Describe(j));
      return;
    }
    for (const auto& [key, value] : j.items()) {
      float* slot = key == "friction" ? &m.friction : key == "bounciness" ? &m.bounciness : nullptr;
      if (!slot)
        ctx.Error(path + "/" + key, "unknown key '" + key + "' in a physics material (expected friction, bounciness)");
      else
        codec::LoadValue(*slot, value, ctx, path + "/" + key);
    }
  };
  f.copy = [](const Object& src, Object& dst, const CopyContext&) {
    static_cast<SphereColliderSimplified&>(dst).material = static_cast<const SphereColliderSimplified&>(src).material;
  };
  f.dump = [](const Object& o) {
    const auto& m = static_cast<const SphereColliderSimplified&>(o).material;
    return Json{{"friction", m.friction}, {"bounciness", m.bounciness}};
  };
  return f;
}

}  // namespace

void RegisterUtilsTypes() {
  auto& registry = TypeRegistry::Instance();
  registry.Component<PhysicImpulse>("PhysicImpulse").Field("isOne", &PhysicImpulse::isOne);

  TypeInfo sphere;
  sphere.name = "SphereColliderSimplified";
  sphere.type = std::type_index(typeid(SphereColliderSimplified));
  sphere.create = [] { return std::make_unique<SphereColliderSimplified>(); };
  sphere.isInstance = [](const Object& o) { return dynamic_cast<const SphereColliderSimplified*>(&o) != nullptr; };
  TypeInfo& added = registry.Add(std::move(sphere));
  TypeBuilder<SphereColliderSimplified>(added)
      .Field("isTrigger", &SphereColliderSimplified::isTrigger)
      .Field("center", &SphereColliderSimplified::center)
      .Field("radius", &SphereColliderSimplified::radius);
  added.fields.push_back(MaterialField());
}

}  // namespace rg

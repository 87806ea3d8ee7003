/*
 * Describes to the codec and the type registry how physics data is read, written and checked.
 * Constraints travel as a list of flag names, materials as a small record, and
 * RegisterPhysicsTypes adds the enum names and the fields of the body and collider components. The
 * constraint codec looks its names up in the enum table filled there, so registration has to run
 * before constraints are loaded or dumped. A check answers with an empty string when the value is
 * fine and with the message to show when it is not.
 */
#include "platform/physics/PhysicsTypes.h"

#include <cmath>

#include "platform/codec/RecordFields.h"
#include "platform/codec/TypeRegistry.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"

namespace rg {

// Stores constraint flags as a list of names rather than one number. The specialization has to
// stay above any use that would instantiate the codec for this type, as the language requires.
template <>
struct FieldCodec<RigidbodyConstraints, void> {
  static std::string Expected() {
    return "a list of constraints (" + EnumTable::Of<RigidbodyConstraints>().NameList() + ")";
  }
  static bool Load(RigidbodyConstraints& out, const Json& j, LoadContext& ctx, const std::string& path) {
    if (!j.is_array()) return false;
    std::uint32_t bits = 0;
    for (std::size_t i = 0; i < j.size(); ++i) {
      long long v = 0;
      // The string test must come first, since get<std::string>() throws on other JSON types. An
      // unknown name is reported with its index and skipped, and the remaining names still apply.
      if (!j[i].is_string() || !EnumTable::Of<RigidbodyConstraints>().ValueOf(j[i].get<std::string>(), v)) {
        ctx.Error(
            path + "/" + std::to_string(i),
            "expected one of " + EnumTable::Of<RigidbodyConstraints>().NameList() + ", got " + codec::Describe(j[i]));
        continue;
      }
      // Names combine by OR, so repeating one, or listing a combined name along with one of its
      // parts, changes nothing. An empty list gives 0.
      bits |= static_cast<std::uint32_t>(v);
    }
    out = static_cast<RigidbodyConstraints>(bits);
    return true;
  }
  static Json Dump(const RigidbodyConstraints& c) {
    Json out = Json::array();
    // Tests the single flags at bits 1 to 6, that is the values 2 to 64. A value of 6 has bits 1
    // and 2 set and is written as two names, so a combination comes out as its parts. A new flag
    // outside these bits would not be written until the loop is widened.
    for (int bit = 1; bit <= 6; ++bit) {
      const auto flag = static_cast<RigidbodyConstraints>(1u << bit);
      if (HasAny(c, flag)) out.push_back(EnumTable::Of<RigidbodyConstraints>().NameOf(static_cast<long long>(flag)));
    }
    return out;
  }
};

namespace {

const RecordFields<PhysicMaterial>& MaterialFields() {
  // Load and Dump share this one list, built on first use, so a field added here is both read and
  // written.
  static const RecordFields<PhysicMaterial> fields = RecordFields<PhysicMaterial>("a physics material")
                                                         .Field("friction", &PhysicMaterial::friction)
                                                         .Field("bounciness", &PhysicMaterial::bounciness);
  return fields;
}

}  // namespace

bool FieldCodec<PhysicMaterial>::Load(PhysicMaterial& out, const Json& j, LoadContext& ctx, const std::string& path) {
  return MaterialFields().Load(out, j, ctx, path);
}

Json FieldCodec<PhysicMaterial>::Dump(const PhysicMaterial& m) { return MaterialFields().Dump(m); }

namespace {

std::string FiniteVec(Vec3 v) { return v.IsFinite() ? "" : "must be finite"; }
// The comparison with 0 already turns NaN away; isfinite is needed for infinity. A flat box such
// as (1, 1, 0) is refused as well.
std::string SizeAbove0(Vec3 v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z) && v.x > 0 && v.y > 0 && v.z > 0
             ? ""
             : "every edge length must be a finite number above 0";
}

}  // namespace

void RegisterPhysicsTypes() {
  EnumTable::Register<Axis>({{"X", Axis::X}, {"Y", Axis::Y}, {"Z", Axis::Z}});
  // These strings are what level files contain, so renaming one makes existing files fail to load
  // that constraint.
  EnumTable::Register<RigidbodyConstraints>({
      {"None", RigidbodyConstraints::None},
      {"FreezePositionX", RigidbodyConstraints::FreezePositionX},
      {"FreezePositionY", RigidbodyConstraints::FreezePositionY},
      {"FreezePositionZ", RigidbodyConstraints::FreezePositionZ},
      {"FreezeRotationX", RigidbodyConstraints::FreezeRotationX},
      {"FreezeRotationY", RigidbodyConstraints::FreezeRotationY},
      {"FreezeRotationZ", RigidbodyConstraints::FreezeRotationZ},
      {"FreezePosition", RigidbodyConstraints::FreezePosition},
      {"FreezeRotation", RigidbodyConstraints::FreezeRotation},
      {"FreezeAll", RigidbodyConstraints::FreezeAll},
  });

  TypeRegistry& registry = TypeRegistry::Instance();
  registry.Component<RigidBody>("RigidBody")
      .Field("mass", &RigidBody::mass_)
      .Range(1e-4, 1e4)
      .Field("drag", &RigidBody::drag_)
      .Range(0, 1000)
      .Field("angularDrag", &RigidBody::angularDrag_)
      .Range(0, 1000)
      .Field("useGravity", &RigidBody::useGravity_)
      .Field("isKinematic", &RigidBody::isKinematic_)
      .Field("constraints", &RigidBody::constraints_)
      .Field("continuousCollision", &RigidBody::continuousCollision_);

  // Every collider has these; registered per type since the base is abstract.
  auto colliderFields = []<class T>(TypeBuilder<T> builder) {
    // `template` is needed because the builder's type depends on T. The builder is returned so
    // that each collider type can go on chaining its own fields after the shared ones.
    return builder.template Field<bool>("isTrigger", &Collider::isTrigger_)
        .template Field<float>("friction", &Collider::friction_)
        .Range(0, 100)
        .template Field<float>("bounciness", &Collider::bounciness_)
        .Range(0, 1);
  };

  colliderFields(registry.Component<BoxCollider>("BoxCollider"))
      .Field("center", &BoxCollider::center_)
      .Check([](const BoxCollider& c) { return FiniteVec(c.center_); })
      .Field("size", &BoxCollider::size_)
      .Check([](const BoxCollider& c) { return SizeAbove0(c.size_); });

  colliderFields(registry.Component<SphereCollider>("SphereCollider"))
      .Field("center", &SphereCollider::center_)
      .Check([](const SphereCollider& c) { return FiniteVec(c.center_); })
      .Field("radius", &SphereCollider::radius_)
      .Range(1e-4, 1000);

  // The height may be 0 while the radius may not: the smallest radius is 1e-4.
  colliderFields(registry.Component<CapsuleCollider>("CapsuleCollider"))
      .Field("center", &CapsuleCollider::center_)
      .Check([](const CapsuleCollider& c) { return FiniteVec(c.center_); })
      .Field("radius", &CapsuleCollider::radius_)
      .Range(1e-4, 1000)
      .Field("height", &CapsuleCollider::height_)
      .Range(0, 1000)
      .Field("direction", &CapsuleCollider::direction_);

  // The points come either from `mesh` or from `vertices`, and the hull check is attached to both
  // with opposite conditions. With a mesh set, HullProblem is reported at "mesh"; without one, at
  // "vertices". The same problem is thus reported once, at the field that supplies the points.
  colliderFields(registry.Component<MeshCollider>("MeshCollider"))
      .Field("convex", &MeshCollider::convex_)
      .Check([](const MeshCollider& c) {
        // This rule spans two fields: isTrigger true with convex false is refused, and the other
        // three combinations pass.
        return c.isTrigger_ && !c.convex_ ? std::string("a trigger mesh must be convex") : std::string();
      })
      .Field("hullVertices", &MeshCollider::hullVertices_)
      .Check([](const MeshCollider& c) { return MeshCollider::HullVerticesProblem(c.hullVertices_); })
      .Field("mesh", &MeshCollider::mesh_)
      .Check([](const MeshCollider& c) { return c.mesh_.Empty() ? std::string() : c.HullProblem(); })
      .Field("vertices", &MeshCollider::vertices_)
      .Check([](const MeshCollider& c) { return c.mesh_.Empty() ? c.HullProblem() : std::string(); })
      .Field("indices", &MeshCollider::indices_)
      .Check([](const MeshCollider& c) { return c.MeshProblem(); });
}

}  // namespace rg

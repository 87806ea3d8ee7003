/*
 * Copies node trees, and instantiates templates or live subtrees by placing such a copy in a
 * scene. Each Instantiate overload copies the tree while it is still outside any scene, adjusts
 * its pose where needed, and hands it to Place, which chooses the scene and attaches it. That
 * order matters because attaching wakes the copy, so its fields and pose must be final by then.
 * The map from originals to copies lives only as long as one copy run.
 */
#include "platform/assets/Template.h"

#include <unordered_map>
#include <vector>

#include "platform/codec/TypeRegistry.h"
#include "platform/core/Log.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneHost.h"

namespace rg {

Template::Template(std::string source, std::unique_ptr<SceneNode> root)
    : source_(std::move(source)), root_(std::move(root)) {}

// A template is written as its source string, not as its tree; a null pointer becomes a
// default-constructed Json.
Json FieldCodec<std::shared_ptr<Template>>::Dump(const std::shared_ptr<Template>& t) {
  return t ? Json(t->Source()) : Json();
}

namespace {

// Two passes: first every node and component, so that the field pass can remap a reference
// to any object of the copied tree, whatever its place.
class TreeCopy final : public CopyContext {
 public:
  // An object outside the copied tree is not in the map and comes back unchanged, and so does
  // null.
  Object* Remap(Object* original) const override {
    auto it = map_.find(original);
    return it == map_.end() ? original : it->second;
  }

  void Run(const SceneNode& original, SceneNode& target) {
    CopyStructure(original, target);
    // Each registered field copies itself and receives this context, through which it can call
    // Remap.
    for (const auto& p : components_)
      for (const auto& f : p.type->fields) f.copy(*p.original, *p.copy, *this);
  }

 private:
  struct ComponentPair {
    const Component* original;
    Component* copy;
    const TypeInfo* type;
  };

  void CopyStructure(const SceneNode& src, SceneNode& dst) {
    // The root is entered too, so a reference to the original root resolves to the target node.
    // The const_cast only produces the map's key type; nothing is written through it here.
    map_.emplace(const_cast<SceneNode*>(&src), &dst);
    dst.SetName(src.Name());
    dst.SetLayer(src.Layer());
    dst.SetActive(src.ActiveSelf());
    dst.SetLocalPosition(src.LocalPosition());
    dst.SetLocalRotation(src.LocalRotation());
    dst.SetLocalScale(src.LocalScale());
    const TypeRegistry& registry = TypeRegistry::Instance();
    for (const auto& c : src.Components()) {
      const TypeInfo* type = registry.TypeOf(*c);
      // The isComponent test is also what makes the downcast of the created object below valid.
      if (!type || !type->isComponent) {
        Log::Error(Log::Cat("Cannot copy component ", c->TypeName(), " of node '", src.Path(),
                            "': its type is not registered; the copy goes without it"));
        continue;
      }
      std::unique_ptr<Component> copy(static_cast<Component*>(type->create().release()));
      copy->SetEnabled(c->Enabled());
      // The node takes ownership on attach, so the raw pointer is kept for the map and the field
      // pass.
      Component* raw = copy.get();
      dst.AttachComponent(std::move(copy));
      map_.emplace(const_cast<Component*>(c.get()), raw);
      components_.push_back({c.get(), raw, type});
    }
    // Recursion goes parent first, so each child is created under a node that already exists.
    for (const auto& child : src.Children()) CopyStructure(*child, dst.CreateChild(child->Name()));
  }

  std::unordered_map<Object*, Object*> map_;
  std::vector<ComponentPair> components_;
};

// Puts a finished copy into `scene` under `parent` (or as a root); that wakes it.
SceneNode* Place(std::unique_ptr<SceneNode> copy, SceneNode* parent, Scene* scene) {
  // A parent's scene overrides the one passed in, so the copy cannot land in a different scene
  // from its parent.
  if (parent) scene = parent->GetScene();
  if (!scene) {
    Log::Error(Log::Cat(
        "Cannot instantiate '", copy->Name(), "': ",
        parent ? "the parent '" + parent->Path() + "' is not in a scene" : std::string("there is no active scene")));
    // The copy is still owned by the parameter, so it is destroyed on this return.
    return nullptr;
  }
  return &scene->AddRoot(std::move(copy), parent);
}

// Works out the local pose that will give the wanted world pose once the copy is under `parent`,
// which it is not yet. With a parent turned 90 degrees about Y and a wanted rotation of the same
// 90 degrees, the local rotation becomes identity. Scale is left alone.
void SetWorldPose(SceneNode& copy, Vec3 position, Quat rotation, const SceneNode* parent) {
  if (parent) {
    copy.SetLocalPosition(parent->InverseTransformPoint(position));
    copy.SetLocalRotation(Quat::Inverse(parent->Rotation()) * rotation);
  } else {
    copy.SetLocalPosition(position);
    copy.SetLocalRotation(rotation);
  }
}

}  // namespace

void CopyTreeOnto(const SceneNode& original, SceneNode& target) {
  TreeCopy copy;
  copy.Run(original, target);
}

std::unique_ptr<SceneNode> CopyTree(const SceneNode& original) {
  auto root = std::make_unique<SceneNode>(original.Name());
  CopyTreeOnto(original, *root);
  return root;
}

SceneNode* Instantiate(const Template& original, SceneNode* parent) {
  return Place(CopyTree(original.Root()), parent, SceneHost::CurrentScene());
}

SceneNode* Instantiate(const Template& original, Vec3 position, Quat rotation, SceneNode* parent) {
  auto copy = CopyTree(original.Root());
  // Set before Place, so that components wake at their final position.
  SetWorldPose(*copy, position, rotation, parent);
  return Place(std::move(copy), parent, SceneHost::CurrentScene());
}

SceneNode* Instantiate(const SceneNode& original, SceneNode* parent) {
  auto copy = CopyTree(original);
  // A root's local pose is its world pose, so the original's world pose is written as local. An
  // original at local x = 2 under an unrotated, unscaled parent at x = 10 gives a copy at x = 12.
  if (!parent) SetWorldPose(*copy, original.Position(), original.Rotation(), nullptr);
  // An original that is itself outside any scene falls back to the current scene.
  Scene* scene = original.GetScene() ? original.GetScene() : SceneHost::CurrentScene();
  return Place(std::move(copy), parent, scene);
}

SceneNode* Instantiate(const SceneNode& original, Vec3 position, Quat rotation, SceneNode* parent) {
  auto copy = CopyTree(original);
  SetWorldPose(*copy, position, rotation, parent);
  Scene* scene = original.GetScene() ? original.GetScene() : SceneHost::CurrentScene();
  return Place(std::move(copy), parent, scene);
}

}  // namespace rg

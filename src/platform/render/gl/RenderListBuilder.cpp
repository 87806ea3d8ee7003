/*
 * Turns a scene into one frame's draw list: view, lights, mesh draws, particles, then widgets.
 * `Build` resets the list first, so between frames only the mesh library and the set of reported
 * failures persist. Without a main camera the mesh and particle passes are skipped, while lights
 * and widgets are still gathered. Mesh draws hold bare pointers to library meshes and to the
 * renderers' paint, so both must outlive the use of the list.
 */
#include "platform/render/gl/RenderListBuilder.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneNode.h"

namespace rg {

Mat4 RenderListBuilder::WorldMatrix(const SceneNode& node) {
  Mat4 local = Mat4::TRS(node.LocalPosition(), node.LocalRotation(), node.LocalScale());
  // The parent goes on the left so that the local transform applies first: under an unrotated
  // parent at x 2 with scale 3, a child at local x 1 lands at 2 + 3 * 1 = 5.
  return node.Parent() ? WorldMatrix(*node.Parent()) * local : local;
}

void RenderListBuilder::ReportOnce(const std::string& key, const std::string& message) {
  // `insert` reports true only for a new key, so a file that fails on every frame logs once.
  if (reported_.insert(key).second) Log::Error(message);
}

std::string RenderListBuilder::TexturePath(const std::string& contentPath) {
  if (!content_) return contentPath;
  std::filesystem::path file;
  std::string failure;
  if (content_->Locate(contentPath, file, failure)) return file.string();
  // The key's prefix keeps a texture apart from a mesh with the same path.
  ReportOnce("texture:" + contentPath, "texture load error: " + content_->Display(contentPath) + ": " + failure);
  return {};
}

void RenderListBuilder::Build(const Scene& scene, int width, int height, RenderList& out) {
  out = RenderList{};
  out.width = width;
  out.height = height;

  Camera* camera = Camera::Main(scene);
  out.hasCamera = camera != nullptr;
  if (camera) {
    out.camera.position = camera->Node().Position();
    out.camera.rotation = camera->Node().Rotation();
    out.camera.fieldOfView =
        camera->VerticalFieldOfView(height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 1.0f);
    out.camera.nearClip = camera->nearClipPlane;
    out.camera.farClip = camera->farClipPlane;
  }

  bool anyLight = false, directional = false, ambient = false;
  for (Light* light : scene.FindObjectsOfType<Light>()) {
    if (!light->IsActiveAndEnabled()) continue;
    anyLight = true;
    // The first enabled directional light wins; later ones are ignored.
    if (light->type == LightType::Directional && !directional) {
      directional = true;
      out.lighting.direction = light->Node().Forward();
      out.lighting.color = light->color;
      out.lighting.intensity = light->intensity;
    } else if (light->type == LightType::Ambient) {
      Rgba add{light->color.r * light->intensity, light->color.g * light->intensity, light->color.b * light->intensity,
               1};
      // The first ambient light replaces the default and later ones add to it: two of red 0.2 at
      // intensity 1 give 0.4, not 0.78.
      out.lighting.ambient = ambient ? Rgba{out.lighting.ambient.r + add.r, out.lighting.ambient.g + add.g,
                                            out.lighting.ambient.b + add.b, 1}
                                     : add;
      ambient = true;
    }
  }
  // With only other lights in the scene, the default directional light would still shine, so it is
  // turned off here.
  if (anyLight && !directional) out.lighting.intensity = 0;

  if (camera) {
    for (MeshRenderer* renderer : scene.FindObjectsOfType<MeshRenderer>()) {
      if (!renderer->IsActiveAndEnabled()) continue;
      auto* filter = renderer->Node().GetComponent<MeshFilter>();
      if (!filter || filter->mesh.Empty()) continue;
      std::string error;
      const Mesh* mesh = meshes_.Get(filter->mesh, error);
      if (!mesh) {
        if (!error.empty()) ReportOnce("mesh:" + filter->mesh.path, "mesh load error: " + error);
        continue;
      }
      Mat4 model = WorldMatrix(renderer->Node());
      const int subMeshes = mesh->SubMeshCount();
      for (std::size_t i = 0; i < renderer->sharedMaterials.size(); ++i) {
        const Material* m = renderer->sharedMaterials[i].get();
        // An empty slot still uses up its index, so later materials keep their sub-meshes.
        if (!m) continue;
        MeshDraw d;
        d.mesh = mesh;
        // With 2 sub-meshes, three ordinary materials get 0, 1 and -1; an outline material gets -1
        // even in slot 0.
        d.subMesh = static_cast<int>(i) < subMeshes && !m->IsOutlinePass() ? static_cast<int>(i) : -1;
        d.model = model;
        d.color = m->color;
        d.shader = m->shader;
        d.transparent = m->transparent;
        d.outlineWidth = m->outlineWidth;
        d.outlineMode = m->outlineMode;
        d.castShadows = renderer->castShadows;
        d.receiveShadows = renderer->receiveShadows;
        d.paint = renderer->paint.get();
        out.meshes.push_back(std::move(d));
      }
    }
  }

  if (camera) {
    for (ParticleSystem* system : scene.FindObjectsOfType<ParticleSystem>()) {
      if (!system->IsActiveAndEnabled()) continue;
      for (const ParticleSystem::Particle& p : system->Particles())
        out.particles.push_back({p.position, system->size, system->color});
    }
  }

  // Sources in sort order, then hierarchy order.
  std::vector<IUiDrawSource*> sources = scene.FindObjectsOfType<IUiDrawSource>();
  std::stable_sort(sources.begin(), sources.end(),
                   [](const IUiDrawSource* a, const IUiDrawSource* b) { return a->SortOrder() < b->SortOrder(); });
  for (const IUiDrawSource* source : sources) source->AppendUiDraws(out.ui);
  // Runs after every source has appended; a texture that fails becomes an empty path, which draws
  // as a flat colour.
  for (UiDraw& d : out.ui)
    if (!d.texture.empty()) d.texture = TexturePath(d.texture);
}

}  // namespace rg

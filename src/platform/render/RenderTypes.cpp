/*
 * Makes the render module's types known to the level loader by binding text names to enum values,
 * a mesh loader to its file extensions, and field names to component members with their permitted
 * ranges. RegisterRenderTypes fills three shared registries in that order: enum names, asset
 * loaders, then types and fields. The mesh loader passed to AssetLoaders reports failures by
 * appending to the caller's error list and returning null, while mere warnings go to the log.
 */
#include "platform/render/RenderTypes.h"

#include "platform/codec/AssetLoaders.h"
#include "platform/codec/TypeRegistry.h"
#include "platform/core/Log.h"
#include "platform/mesh/GltfLoader.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshPaint.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Outline.h"
#include "platform/render/ParticleSystem.h"

namespace rg {

namespace {

// Meshes named by level files load with the level, so that every command refuses a level
// whose mesh is broken. Buffers and images stay below the mesh's own folder, which the
// database has already checked to be inside the content folder.
std::shared_ptr<Mesh> LoadMeshAsset(const std::filesystem::path& file, std::vector<std::string>& errors) {
  // The extension is compared exactly as written, so "rock.glb" is accepted and "rock.GLB" is
  // refused. A refusal returns before the file is opened.
  const std::string ext = file.extension().string();
  if (ext != ".gltf" && ext != ".glb") {
    errors.push_back("mesh files must be glTF 2.0 (.gltf or .glb)");
    return nullptr;
  }
  const std::string name = file.string();
  MeshLoadResult r = LoadGltfMesh(name, name);
  for (const auto& w : r.warnings) Log::Warning(w);
  // The loader is given the path as the mesh name too, and its error may start with that path. The
  // prefix is dropped only when it stands at the very start: "a.gltf: no positions" becomes "no
  // positions", because name.size() + 2 also skips the colon and the space, and any other text is
  // kept whole.
  if (!r.mesh) errors.push_back(r.error.substr(r.error.rfind(name + ": ", 0) == 0 ? name.size() + 2 : 0));
  return std::shared_ptr<Mesh>(std::move(r.mesh));
}

}  // namespace

void RegisterRenderTypes() {
  EnumTable::Register<MaterialShader>({{"Lit", MaterialShader::Lit},
                                       {"Unlit", MaterialShader::Unlit},
                                       {"OutlineMask", MaterialShader::OutlineMask},
                                       {"OutlineFill", MaterialShader::OutlineFill}});
  EnumTable::Register<OutlineMode>(
      {{"All", OutlineMode::All}, {"VisibleOnly", OutlineMode::VisibleOnly}, {"HiddenOnly", OutlineMode::HiddenOnly}});
  EnumTable::Register<LightType>({{"Directional", LightType::Directional}, {"Ambient", LightType::Ambient}});

  AssetLoaders::Register<Mesh>(LoadMeshAsset, {".gltf", ".glb"});

  // Each chain ties the key in the string to a member pointer, and a Range follows the field it
  // bounds. Key and member may differ, as with "materials" and sharedMaterials, so renaming a
  // member leaves level files alone while changing a string does not.
  auto& reg = TypeRegistry::Instance();
  reg.Asset<Material>("Material")
      .Field("name", &Material::name)
      .Field("color", &Material::color)
      .Field("transparent", &Material::transparent)
      .Field("shader", &Material::shader);
  reg.Component<Camera>("Camera")
      .Field("fieldOfView", &Camera::fieldOfView)
      .Range(1, 179)
      .Field("referenceAspect", &Camera::referenceAspect)
      .Range(0.1, 10)
      .Field("nearClipPlane", &Camera::nearClipPlane)
      .Range(0.001, 1000)
      .Field("farClipPlane", &Camera::farClipPlane)
      .Range(0.01, 1e6)
      .Check([](const Camera& c) {
        // The two ranges overlap, so on their own they would admit a near plane of 10 with a far
        // plane of 1. An empty string means the camera passes. Equal planes are refused as well,
        // since the comparison is strict.
        return c.nearClipPlane < c.farClipPlane ? std::string()
                                                : std::string("must be beyond nearClipPlane: nothing would be drawn");
      })
      .Field("isMain", &Camera::isMain);
  reg.Component<MeshFilter>("MeshFilter").Field("mesh", &MeshFilter::mesh);
  reg.Component<MeshRenderer>("MeshRenderer")
      .Field("materials", &MeshRenderer::sharedMaterials)
      .Field("castShadows", &MeshRenderer::castShadows)
      .Field("receiveShadows", &MeshRenderer::receiveShadows);
  reg.Component<Outline>("Outline")
      .Field("color", &Outline::color_)
      .Field("width", &Outline::width_)
      .Range(0, 64)
      .Field("mode", &Outline::mode_);
  reg.Component<Light>("Light")
      .Field("lightType", &Light::type)  // "type" names the component in level files
      .Field("color", &Light::color)
      .Field("intensity", &Light::intensity)
      .Range(0, 100);
  reg.Component<ParticleSystem>("ParticleSystem")
      .Field("burstCount", &ParticleSystem::burstCount)
      .Range(0, ParticleSystem::kMaxParticles)
      .Field("lifetime", &ParticleSystem::lifetime)
      .Range(0.001, 60)
      .Field("speed", &ParticleSystem::speed)
      .Range(0, 100)
      .Field("gravity", &ParticleSystem::gravity)
      .Range(-100, 100)
      .Field("color", &ParticleSystem::color)
      .Field("size", &ParticleSystem::size)
      .Range(0.0001, 10)
      .Field("playOnAwake", &ParticleSystem::playOnAwake)
      .Field("emissionRate", &ParticleSystem::emissionRate)
      .Range(0, 1000)
      .Field("coneAngle", &ParticleSystem::coneAngle)
      .Range(0, 180);
  reg.Component<MeshPaintSphere>("MeshPaintSphere")
      .Field("color", &MeshPaintSphere::color)
      .Field("scale", &MeshPaintSphere::scale);
  reg.Component<MeshPaintRay>("MeshPaintRay")
      .Field("PointStartRay", &MeshPaintRay::PointStartRay)
      .Field("IsPaint", &MeshPaintRay::IsPaint)
      .Field("MaxRayDistance", &MeshPaintRay::MaxRayDistance)
      .Range(0, 1000)
      .Field("layers", &MeshPaintRay::layers);
}

}  // namespace rg

#pragma once
#include <string>
#include <vector>

#include "platform/math/Mat4.h"
#include "platform/math/Quat.h"
#include "platform/math/Rgba.h"
#include "platform/mesh/Mesh.h"
#include "platform/mesh/PaintVolume.h"
#include "platform/render/Material.h"
#include "platform/render/gl/Font.h"
#include "platform/render/gl/UiDraw.h"

namespace rg {

/// The view a frame is drawn from: a perspective camera looking along its rotation's +z.
struct RenderCamera {
  Vec3 position;
  Quat rotation;
  float fieldOfView = 60.0f;  // vertical, degrees
  float nearClip = 0.3f;
  float farClip = 1000.0f;
  Rgba clearColor{0.58f, 0.74f, 0.9f, 1.0f};  // the background at the top of the screen
  /// The background at the bottom of the screen, blended down from `clearColor`; alpha 0
  /// keeps the background one flat `clearColor`.
  Rgba gradientBottom{0.26f, 0.36f, 0.53f, 1.0f};

  /// The background's colour at `v`, 0 at the bottom of the screen and 1 at the top.
  Rgba BackgroundAt(float v) const {
    return gradientBottom.a > 0 ? Rgba::Lerp(gradientBottom, clearColor, v) : clearColor;
  }

  Mat4 View() const { return Mat4::View(position, rotation); }
  Mat4 Projection(float aspect) const { return Mat4::Perspective(fieldOfView, aspect, nearClip, farClip); }
};

/// One directional light plus even ambient light.
struct RenderLighting {
  Vec3 direction = Quat::Euler(50, -30, 0) * Vec3::Forward();  // the way the light travels
  Rgba color = Rgba::White();
  float intensity = 1.0f;
  Rgba ambient{0.38f, 0.38f, 0.42f, 1.0f};
  bool shadows = true;
};

/// One draw of a mesh (or one of its sub-meshes) with one material's values.
struct MeshDraw {
  const Mesh* mesh = nullptr;  // must live until `Render` returns
  int subMesh = -1;            // -1 draws every index
  Mat4 model;
  Rgba color = Rgba::White();
  MaterialShader shader = MaterialShader::Lit;
  bool transparent = false;  // blended by the colour's alpha, after every opaque draw
  float outlineWidth = 0;    // pixels, for the outline fill pass
  OutlineMode outlineMode = OutlineMode::All;
  bool castShadows = true;
  bool receiveShadows = true;
  const PaintVolume* paint = nullptr;  // paint on the surface, in the mesh's local space
  std::string texture;                 // file path of a texture, empty for none
};

/// One particle, drawn as a round soft dot facing the camera.
struct ParticleDraw {
  Vec3 position;
  float size = 0.1f;  // world units across
  Rgba color = Rgba::White();
};

/// Everything one frame draws: the 3D view and then the 2D widgets over it, in list order.
struct RenderList {
  int width = 540;
  int height = 960;
  bool hasCamera = true;  // without a camera only the clear colour and the widgets show
  RenderCamera camera;
  RenderLighting lighting;
  std::vector<MeshDraw> meshes;
  std::vector<ParticleDraw> particles;
  std::vector<UiDraw> ui;
};

}  // namespace rg

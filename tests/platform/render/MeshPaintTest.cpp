#include <gtest/gtest.h>

#include "fixtures/EngineFixture.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshPaint.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/gl/RenderListBuilder.h"
#include "platform/render/gl/SharedOffscreen.h"  // tests/

namespace rg::test {
namespace {

class MeshPaintTest : public EngineFixture {
 protected:
  MeshPaintTest() {
    box.AddComponent<BoxCollider>();
    box.AddComponent<MeshFilter>().mesh = {PrimitiveMesh::Cube, {}};
    renderer.sharedMaterials = {Material::Create("white")};
    nozzle.SetPosition({0.1f, 0.1f, -3});  // looking along +z at the box's near face
    sphere.color = kRed;
    sphere.scale = {0.4f, 0.4f, 0.4f};
    painter.PointStartRay = &nozzle;
  }
  static constexpr Rgba kRed{1, 0, 0, 1};
  SceneNode& box = Node("box");
  MeshRenderer& renderer = box.AddComponent<MeshRenderer>();
  SceneNode& nozzle = Node("nozzle");
  SceneNode& brush = Node("brush");
  MeshPaintSphere& sphere = brush.AddComponent<MeshPaintSphere>();
  MeshPaintRay& painter = brush.AddComponent<MeshPaintRay>();
};

TEST_F(MeshPaintTest, PaintsTheHitMeshAtTheHitPointOnlyWhileOnAndNearEnough) {
  struct Case {
    const char* what;
    bool isPaint;
    float maxDistance;
    bool paints;
  } cases[] = {
      {"on, in reach", true, 3.0f, true},
      {"off", false, 3.0f, false},
      {"on, surface beyond the reach", true, 2.0f, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    renderer.paint.reset();
    painter.IsPaint = c.isPaint;
    painter.MaxRayDistance = c.maxDistance;
    Step(2);
    if (!c.paints) {
      EXPECT_EQ(renderer.paint, nullptr);
      continue;
    }
    ASSERT_NE(renderer.paint, nullptr);
    Rgba hit = renderer.paint->Sample({0.1f, 0.1f, -0.5f});
    EXPECT_NEAR(hit.r, 1, 0.02f);
    EXPECT_NEAR(hit.g, 0, 0.02f);
    EXPECT_NEAR(hit.a, 1, 0.02f);
    EXPECT_EQ(renderer.paint->Sample({0.1f, 0.1f, 0.5f}).a, 0.0f);   // the far face
    EXPECT_EQ(renderer.paint->Sample({-0.45f, -0.45f, -0.5f}).a, 0.0f);  // outside the blob
  }
}

TEST_F(MeshPaintTest, StrokeIsDrawnOnTheMesh) {
  Input::Queue().SetScreenSize({200, 200});
  SceneNode& eye = Node("camera");
  eye.SetPosition({0, 0, -5});
  Camera& cam = eye.AddComponent<Camera>();
  cam.isMain = true;
  renderer.sharedMaterials = {Material::Create("white", Rgba::White(), MaterialShader::Unlit)};
  painter.IsPaint = true;
  painter.MaxRayDistance = 5;
  Step();
  RenderListBuilder builder;
  RenderList list;
  builder.Build(scene(), 200, 200, list);
  ASSERT_EQ(list.meshes.size(), 1u);
  ASSERT_NE(renderer.paint, nullptr);
  EXPECT_EQ(list.meshes[0].paint, renderer.paint.get());

  std::string error;
  OffscreenRenderer* gl = SharedOffscreen(error);
  if (!gl) GTEST_SKIP() << "no offscreen GLES 3 context on this machine: " << error;
  gl->Render(list);
  PixelImage img = gl->ReadPixels();
  auto at = [&](Vec3 world) {
    Vec3 p = cam.WorldToScreenPoint(world);
    return img.At(static_cast<int>(p.x), static_cast<int>(p.y));
  };
  Rgba stroke = at({0.1f, 0.1f, -0.5f}), bare = at({-0.4f, -0.4f, -0.5f});
  EXPECT_GT(stroke.r, 0.9f);
  EXPECT_LT(stroke.g, 0.1f);
  EXPECT_GT(bare.g, 0.9f);
}

}  // namespace
}  // namespace rg::test

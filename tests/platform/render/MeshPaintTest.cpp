/*
 * Aims a ray from a nozzle node at a mesh and checks the paint it leaves, by sampling the
 * renderer's paint volume in mesh space, by reading rendered pixels and by measuring the covered
 * area. The fixture wires box, nozzle and brush together; a test sets the painter's fields, steps
 * the engine and then looks at renderer.paint, which stays null until a hit creates it. A stroke
 * carries over from one step to the next, so where the nozzle was a frame ago can matter to what
 * gets painted.
 */
#include <gtest/gtest.h>

#include <functional>

#include "fixtures/EngineFixture.h"
#include "fixtures/FloorGltf.h"
#include "fixtures/TempDir.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshPaint.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/PaintCoverage.h"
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
  // Members are built in this order, so each node exists before the component added to it, and all
  // of them exist before the constructor body connects them.
  SceneNode& box = Node("box");
  MeshRenderer& renderer = box.AddComponent<MeshRenderer>();
  SceneNode& nozzle = Node("nozzle");
  SceneNode& brush = Node("brush");
  MeshPaintSphere& sphere = brush.AddComponent<MeshPaintSphere>();
  MeshPaintRay& painter = brush.AddComponent<MeshPaintRay>();
};

// The nozzle stands at z -3 and the near face at z -0.5, a distance of 2.5. A reach of 3 therefore
// hits and a reach of 2 falls short.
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
    // Dropping the volume makes null mean "nothing painted in this case"; otherwise the paint of
    // the first case would still be there for the others.
    renderer.paint.reset();
    painter.IsPaint = c.isPaint;
    painter.MaxRayDistance = c.maxDistance;
    Step(2);
    if (!c.paints) {
      EXPECT_EQ(renderer.paint, nullptr);
      continue;
    }
    ASSERT_NE(renderer.paint, nullptr);
    // Sample takes a point in the mesh's own space. The blob is 0.4 across, so it ends 0.2 from
    // the hit, while the bare corner sampled below is about 0.78 away.
    Rgba hit = renderer.paint->Sample({0.1f, 0.1f, -0.5f});
    EXPECT_NEAR(hit.r, 1, 0.02f);
    EXPECT_NEAR(hit.g, 0, 0.02f);
    EXPECT_NEAR(hit.a, 1, 0.02f);
    EXPECT_EQ(renderer.paint->Sample({0.1f, 0.1f, 0.5f}).a, 0.0f);       // the far face
    EXPECT_EQ(renderer.paint->Sample({-0.45f, -0.45f, -0.5f}).a, 0.0f);  // outside the blob
  }
}

TEST_F(MeshPaintTest, StrokeIsDrawnOnTheMesh) {
  // The same size goes to the render list builder, so that screen points computed by the camera
  // can be used directly as pixel positions in the image.
  Input::Queue().SetScreenSize({200, 200});
  SceneNode& eye = Node("camera");
  eye.SetPosition({0, 0, -5});
  Camera& cam = eye.AddComponent<Camera>();
  cam.isMain = true;
  // Unlit keeps shading out of the picture: the pixels can be compared with plain white and plain
  // red although the scene has no light.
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
  // The skip comes after the checks on the render list, so those still run on a machine without a
  // GL context.
  if (!gl) GTEST_SKIP() << "no offscreen GLES 3 context on this machine: " << error;
  gl->Render(list);
  PixelImage img = gl->ReadPixels();
  auto at = [&](Vec3 world) {
    Vec3 p = cam.WorldToScreenPoint(world);
    return img.At(static_cast<int>(p.x), static_cast<int>(p.y));
  };
  Rgba stroke = at({0.1f, 0.1f, -0.5f}), bare = at({-0.4f, -0.4f, -0.5f});
  EXPECT_GT(stroke.r, 0.9f);
  // Green tells paint from bare surface. White and red both have full red, so the red check alone
  // would pass on an unpainted box.
  EXPECT_LT(stroke.g, 0.1f);
  EXPECT_GT(bare.g, 0.9f);
}

TEST_F(MeshPaintTest, AFastSweepPaintsAnUnbrokenLine) {
  Input::Queue().SetScreenSize({400, 200});
  // The box now spans x from -2 to 2 in world space, while its mesh still spans -0.5 to 0.5.
  box.SetLocalScale({4, 1, 1});
  SceneNode& eye = Node("camera");
  eye.SetPosition({0, 0, -6});
  Camera& cam = eye.AddComponent<Camera>();
  cam.isMain = true;
  renderer.sharedMaterials = {Material::Create("white", Rgba::White(), MaterialShader::Unlit)};
  sphere.scale = {0.2f, 0.2f, 0.2f};  // a blob 0.2 across, swept 0.9 a frame
  painter.IsPaint = true;
  painter.MaxRayDistance = 5;
  // Five frames hit x = -1.8, -0.9, 0, 0.9 and 1.8; the bound of 1.81 keeps the last one despite
  // float rounding. Blobs at the hits alone would leave 0.7 bare between neighbours.
  for (float x = -1.8f; x <= 1.81f; x += 0.9f) {
    nozzle.SetPosition({x, 0.1f, -3});
    Step();
  }
  ASSERT_NE(renderer.paint, nullptr);
  for (float x = -1.8f; x <= 1.8f; x += 0.05f) {
    SCOPED_TRACE(x);
    // Dividing by the box's scale of 4 turns world x into mesh x, so 1.8 becomes 0.45.
    EXPECT_NEAR(renderer.paint->Sample({x / 4, 0.1f, -0.5f}).r, 1, 0.02f) << "painted between the frames' hits";
  }

  RenderListBuilder builder;
  RenderList list;
  builder.Build(scene(), 400, 200, list);
  std::string error;
  OffscreenRenderer* gl = SharedOffscreen(error);
  if (!gl) GTEST_SKIP() << "no offscreen GLES 3 context on this machine: " << error;
  gl->Render(list);
  PixelImage img = gl->ReadPixels();
  int bare = 0;
  for (float x = -1.8f; x <= 1.8f; x += 0.02f) {
    Vec3 p = cam.WorldToScreenPoint({x, 0.1f, -0.5f});
    Rgba c = img.At(static_cast<int>(p.x), static_cast<int>(p.y));
    // All three channels are tested because a bare white pixel also has full red.
    if (!(c.r > 0.9f && c.g < 0.1f && c.b < 0.1f)) ++bare;
  }
  EXPECT_EQ(bare, 0) << "pixels along the sweep not in the paint colour";
  // This point lies 0.5 below the line, far outside the blob's radius of 0.1.
  Vec3 off = cam.WorldToScreenPoint({0, -0.4f, -0.5f});
  EXPECT_GT(img.At(static_cast<int>(off.x), static_cast<int>(off.y)).g, 0.9f) << "below the line stays bare";
}

// The way between two frames' hits is filled for the nozzle's own travel: a hit that leaps
// while the nozzle stays (turned from one end of the box to the other) lays no line.
TEST_F(MeshPaintTest, AHitThatLeapsAheadOfAStillNozzleDrawsNoLine) {
  box.SetLocalScale({4, 1, 1});
  sphere.scale = {0.2f, 0.2f, 0.2f};
  painter.IsPaint = true;
  painter.MaxRayDistance = 5;
  nozzle.SetPosition({0, 0.1f, -3});
  for (float x : {-1.5f, 1.5f}) {
    // The face is 2.5 ahead of the nozzle, so the direction (x, 0, 2.5) meets it exactly at x. The
    // ray is then about 2.9 long, within the reach of 5.
    nozzle.SetRotation(Quat::LookRotation(Vec3{x, 0, 2.5f}));
    Step();
  }
  ASSERT_NE(renderer.paint, nullptr);
  EXPECT_GT(renderer.paint->Sample({-1.5f / 4, 0.1f, -0.5f}).a, 0.9f);
  EXPECT_GT(renderer.paint->Sample({1.5f / 4, 0.1f, -0.5f}).a, 0.9f);
  EXPECT_EQ(renderer.paint->Sample({0, 0.1f, -0.5f}).a, 0.0f);
}

TEST_F(MeshPaintTest, AStrokeEndsWhenTheRayMissesOrIsSwitchedOff) {
  sphere.scale = {0.2f, 0.2f, 0.2f};
  painter.IsPaint = true;
  painter.MaxRayDistance = 5;
  // Open interrupts the stroke and close undoes that. The first case has nothing to undo, since
  // the nozzle is moved back in front of the box after the gap anyway.
  struct Gap {
    const char* what;
    std::function<void()> open, close;
  } gaps[] = {
      {"the ray misses",
       [&] {
         // At y 3 the ray passes over the box, whose top is at 0.5.
         nozzle.SetPosition({0, 3, -3});
       },
       [] {}},
      {"painting off", [&] { painter.IsPaint = false; }, [&] { painter.IsPaint = true; }},
  };
  for (const Gap& g : gaps) {
    SCOPED_TRACE(g.what);
    painter.IsPaint = false;  // ends the last case's stroke
    Step();
    painter.IsPaint = true;
    renderer.paint.reset();
    // The hits on either side of the gap are at x -0.3 and 0.3 with blobs of radius 0.1, so the
    // sample at x 0 has paint only if the two were joined.
    nozzle.SetPosition({-0.3f, 0.1f, -3});
    Step();
    g.open();
    Step();
    EXPECT_FALSE(painter.InStroke());
    g.close();
    nozzle.SetPosition({0.3f, 0.1f, -3});
    Step();
    ASSERT_NE(renderer.paint, nullptr);
    EXPECT_EQ(renderer.paint->Sample({0, 0.1f, -0.5f}).a, 0.0f) << "nothing painted across the gap";
    EXPECT_GT(renderer.paint->Sample({0.3f, 0.1f, -0.5f}).a, 0.9f);
  }
}

TEST_F(MeshPaintTest, CoverageIsTheShareOfTheSurfaceInTheAskedColour) {
  // The radius of 0.75 exceeds the 0.71 from the face's centre to its corners but not the distance
  // of 1 to the far face. Each side face, 0.5 from the centre, is cut in half a circle of radius
  // 0.56, which makes the whole cube a little under half painted.
  sphere.scale = {1.5f, 1.5f, 1.5f};  // covers the whole near face, not the far one
  nozzle.SetPosition({0, 0, -3});
  painter.IsPaint = true;
  painter.MaxRayDistance = 5;
  EXPECT_EQ(PaintCoverage::OfNode(box, kRed).Fraction(), 0.0f) << "unpainted";
  Step();
  // The number is the least cosine allowed between a face's normal and the direction. For notDown
  // the top gives 1, the sides 0 and the bottom -1, so a limit of -0.5 drops only the bottom.
  const PaintFaces nearFace{{0, 0, -1}, 0.9f}, notDown{{0, 1, 0}, -0.5f};
  struct Case {
    const char* what;
    Rgba color;
    PaintFaces faces;
    float low, high;
  } cases[] = {
      {"the near face, red", kRed, nearFace, 0.99f, 1.0f},
      {"the near face, blue", {0, 0, 1, 1}, nearFace, 0.0f, 0.0f},
      {"the whole cube: the near face and bits of four sides", kRed, {}, 1.0f / 6, 0.5f},
      {"faces not turned down: five of six faces", kRed, notDown, 1.0f / 5, 0.6f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PaintCoverage cover = PaintCoverage::OfNode(box, c.color, c.faces);
    EXPECT_GE(cover.Fraction(), c.low);
    EXPECT_LE(cover.Fraction(), c.high);
  }
  EXPECT_NEAR(PaintCoverage::OfNode(box, kRed, nearFace).total, 1.0f, 1e-4f) << "areas in world units";
  // Turned away from a point before the near face: every face but the near one.
  const PaintCoverage away = PaintCoverage::OfNode(box, kRed, {{}, -1, Vec3{0, 0, -5}});
  // A zero direction with the limit -1 shuts out no face, so the point alone decides: six unit
  // faces less the near one leave an area of 5.
  EXPECT_NEAR(away.total, 5.0f, 1e-4f);
  EXPECT_NEAR(away.painted,
              PaintCoverage::OfNode(box, kRed).painted - PaintCoverage::OfNode(box, kRed, nearFace).painted, 1e-3f);
}

// A body built of a child collider and a sibling mesh (walls of a box, say) is one object:
// a hit on its collider paints its meshes.
TEST_F(MeshPaintTest, AHitOnABodysChildColliderPaintsTheBodysMeshes) {
  // The fixture's box stands between the nozzle and the body, so its collider has to go for the
  // ray to get through.
  box.GetComponent<BoxCollider>()->SetEnabled(false);
  SceneNode& body = Node("body");
  // A kinematic body is not moved by gravity, so it stays in the ray's path during the step.
  body.AddComponent<RigidBody>().SetKinematic(true);
  SceneNode& collider = Node("collider");
  // Collider and wall are siblings, so only the body above them both links a hit on one to the
  // mesh of the other.
  collider.SetParent(&body, false);
  collider.AddComponent<BoxCollider>();
  SceneNode& wall = Node("wall");
  wall.SetParent(&body, false);
  wall.AddComponent<MeshFilter>().mesh = {PrimitiveMesh::Cube, {}};
  MeshRenderer& wallRenderer = wall.AddComponent<MeshRenderer>();
  wallRenderer.sharedMaterials = {Material::Create("white")};
  // The near face is now at z 4.5, which is 7.5 from the nozzle. The test leaves MaxRayDistance at
  // its default and relies on it reaching that far.
  body.SetPosition({0, 0, 5});
  painter.IsPaint = true;
  Step();
  ASSERT_NE(wallRenderer.paint, nullptr);
  EXPECT_GT(wallRenderer.paint->Sample({0.1f, 0.1f, -0.5f}).a, 0.9f);
  EXPECT_EQ(renderer.paint, nullptr) << "the static box behind is not hit";
}

TEST_F(MeshPaintTest, AGltfMeshIsPaintedLikeAPrimitive) {
  TempDir content;
  content.Write("meshes/floor.gltf", FloorGltf());
  content.Write("materials/white.json", R"({"type": "Material", "name": "white", "color": [1, 1, 1, 1]})");
  // The content root has to be set before the scene loads, because the scene names its mesh and
  // material by paths relative to it.
  UseContent(content.Path());
  const auto errors = LoadSceneJson(R"({"nodes": [{"name": "Floor",
      "components": [{"type": "MeshFilter", "mesh": "meshes/floor.gltf"},
                     {"type": "MeshRenderer", "materials": ["materials/white.json"]},
                     {"type": "BoxCollider", "size": [2, 0.01, 2]}]}]})");
  ASSERT_TRUE(errors.empty()) << ::testing::PrintToString(errors);
  SceneNode* floor = scene().Find("Floor");
  ASSERT_NE(floor, nullptr);
  // The loaded scene replaced the fixture's: a nozzle and brush of its own.
  SceneNode& eye = Node("nozzle");
  eye.SetPosition({0.5f, 3, 0.5f});
  eye.SetRotation(Quat::Euler(90, 0, 0));  // looking down
  SceneNode& brush2 = Node("brush");
  brush2.AddComponent<MeshPaintSphere>().color = kRed;
  brush2.GetComponent<MeshPaintSphere>()->scale = {0.4f, 0.4f, 0.4f};
  auto& ray = brush2.AddComponent<MeshPaintRay>();
  ray.PointStartRay = &eye;
  ray.IsPaint = true;
  ray.MaxRayDistance = 5;
  Step();
  auto* floorRenderer = floor->GetComponent<MeshRenderer>();
  ASSERT_NE(floorRenderer, nullptr);
  ASSERT_NE(floorRenderer->paint, nullptr) << "the mesh file's geometry sized a paint volume";
  EXPECT_GT(floorRenderer->paint->Sample({0.5f, 0, 0.5f}).a, 0.9f);
  EXPECT_EQ(floorRenderer->paint->Sample({-0.5f, 0, -0.5f}).a, 0.0f);
  const float share = PaintCoverage::OfNode(*floor, kRed).Fraction();
  // The disc's area is pi * 0.2 * 0.2 = 0.126, and 0.126 / 4 is 0.031. The wide bounds leave room
  // for the coarseness of the volume and the samples.
  EXPECT_GT(share, 0.02f);
  EXPECT_LT(share, 0.1f);  // a disc 0.4 across on a 2 x 2 floor: about 3 %
}

}  // namespace
}  // namespace rg::test

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fixtures/EngineFixture.h"
#include "movable/MovedObject.h"
#include "movable/PointRelease.h"
#include "platform/input/Input.h"
#include "platform/mesh/Mesh.h"
#include "platform/mesh/Primitives.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/gl/RenderListBuilder.h"
#include "platform/services/Services.h"
#include "platform/widgets/Canvas.h"

namespace rg::test {
namespace {

struct Screen {
  const char* name;
  Vec2 pixels;
};
// From a tablet to the tallest phones.
const Screen kScreens[] = {
    {"3:4", {1536, 2048}},  {"9:16", {1080, 1920}}, {"9:19.5", {1080, 2340}},
    {"9:20", {1080, 2400}}, {"9:21", {1080, 2520}},
};

// The corners of the meshes shown at and below `object`, moved by `shift`.
void AddMeshCorners(const SceneNode& object, Vec3 shift, std::vector<std::pair<std::string, Vec3>>& points) {
  for (const MeshFilter* filter : object.GetComponentsInChildren<MeshFilter>()) {
    const Mesh* mesh = filter->mesh.loaded ? filter->mesh.loaded.get() : Primitives::Shared(filter->mesh.primitive);
    if (!mesh) continue;
    const Bounds bounds = mesh->ComputeBounds();
    for (float x : {bounds.min.x, bounds.max.x})
      for (float y : {bounds.min.y, bounds.max.y})
        for (float z : {bounds.min.z, bounds.max.z})
          points.emplace_back(object.Name() + "'s " + filter->Node().Name() + " corner",
                              filter->Node().TransformPoint({x, y, z}) + shift);
  }
}

// The places the player works with: each movable object as it is shown at its place (where
// it comes into play: spray cans and the tape roll wait out of sight until painting), whole,
// not just its middle, and each corner of each drop-off place's volume.
std::vector<std::pair<std::string, Vec3>> WorkingArea(const Scene& scene) {
  std::vector<std::pair<std::string, Vec3>> points;
  for (const MovedObject* object : scene.FindObjectsOfType<MovedObject>()) {
    const TransformStart* start = object->TransformStart();
    const Vec3 place = start ? start->Position() : object->Node().Position();
    points.emplace_back(object->Node().Name(), place);
    AddMeshCorners(object->Node(), place - object->Node().Position(), points);
  }
  for (const PointRelease* place : scene.FindObjectsOfType<PointRelease>()) {
    const SceneNode& node = place->Node();
    const auto* box = node.GetComponent<BoxCollider>();
    if (!box) {
      points.emplace_back(node.Name(), node.Position());
      continue;
    }
    const Vec3 half = box->Size() * 0.5f;
    for (float x : {-1.0f, 1.0f})
      for (float y : {-1.0f, 1.0f})
        for (float z : {-1.0f, 1.0f})
          points.emplace_back(node.Name() + " corner",
                              node.TransformPoint(box->Center() + Vec3{half.x * x, half.y * y, half.z * z}));
  }
  return points;
}

class LevelFramingTest : public EngineFixture {
 protected:
  LevelFramingTest() { Services::Reset(); }
  ~LevelFramingTest() override {
    Services::Reset();
    SetScreen({1080, 1920});
  }
  void SetScreen(Vec2 pixels) {
    Input::Queue().SetScreenSize(pixels);
    Canvas::SetScreenSize(pixels);
  }
};

TEST_F(LevelFramingTest, EveryShippedLevelKeepsItsWorkingAreaInViewFromTabletToTallPhone) {
  app::RegisterAllTypes();
  ContentErrors projectErrors;
  const Project project = Project::Read(ROBOGRIP_CONTENT_DIR, projectErrors);
  ASSERT_FALSE(project.BuildList().empty());
  for (std::size_t index = 0; index < project.BuildList().size(); ++index) {
    const std::string& file = project.BuildList()[index];
    SCOPED_TRACE(file);
    ContentErrors errors;
    LoadedScene loaded;
    ASSERT_TRUE(SceneLoader::LoadFile(Assets(), file, loaded, errors)) << errors.Texts()[0];
    engine().SetScene(SceneLoader::MakeScene(std::move(loaded), file, static_cast<int>(index)));
    // Into the first stage, once whatever comes into view for it (a soft-ball rig lowering
    // over 4 s) is in place.
    StepSeconds(6.0f);
    Camera* camera = Camera::Main(scene());
    ASSERT_NE(camera, nullptr);
    const auto area = WorkingArea(scene());
    if (area.empty()) continue;  // a level with nothing to take or put down (the sample) frames nothing
    for (const Screen& screen : kScreens) {
      SCOPED_TRACE(screen.name);
      SetScreen(screen.pixels);
      Step();  // the input model takes the new screen size at the frame's start
      // The picture is drawn with the field of view the camera reports.
      RenderListBuilder builder;
      RenderList list;
      builder.Build(scene(), static_cast<int>(screen.pixels.x), static_cast<int>(screen.pixels.y), list);
      EXPECT_FLOAT_EQ(list.camera.fieldOfView, camera->VerticalFieldOfView(camera->Aspect()));
      for (const auto& [what, point] : area) {
        const Vec3 v = camera->WorldToViewportPoint(point);
        EXPECT_TRUE(v.z > 0 && v.x >= 0 && v.x <= 1 && v.y >= 0 && v.y <= 1)
            << what << " at (" << point.x << ", " << point.y << ", " << point.z << ") shows at viewport (" << v.x
            << ", " << v.y << ")";
      }
    }
  }
}

}  // namespace
}  // namespace rg::test
